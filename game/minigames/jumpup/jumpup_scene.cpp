#include "game/minigames/jumpup/jumpup_scene.h"

#include <cmath>

#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/fighters/arena_camera.h"
#include "game/fighters/arena_theme.h"
#include "game/fighters/avatar_kit.h"
#include "game/fighters/dressing.h"
#include "game/fighters/templates.h"
#include "game/minigames/common/round_two_scene.h"
#include "game/minigames/jumpup/ground_piece_round_six.h"
#include "game/minigames/jumpup/level_manager_round_six.h"
#include "game/minigames/jumpup/player_controller_round_six.h"
#include "game/powerups/powerup_scene.h"
#include "game/powerups/powerup_script.h"
#include "game/shell/game_manager.h"

namespace sb::game {

namespace {

using namespace jumpup;

const Color kSolidInlay = Color::Hex(0x8e9aaf);

// Where fighters start: tier, angle (degrees, 0 = south, towards the camera) and ring radius.
struct StartSpot {
  int tier;
  float angle;
};
// (Away from the springs: 45 + 90k on tier 0, 75 + 120k on tier 1, 90 + 120k on tier 2.)
constexpr StartSpot kBotStarts[] = {{0, 80}, {0, 260}, {1, 135}, {1, 255}, {2, 150}, {2, 270}, {3, 90}};
constexpr StartSpot kPlayerStart{2, 0};

// The middle of a tier's open ring (the part the tier above leaves uncovered).
float OpenRingRadius(int tier) {
  float outer = kTierRadius[tier];
  float inner = tier + 1 < kTiers ? kTierRadius[tier + 1] + kTileSize * 0.5f : 0.0f;
  return tier + 1 < kTiers ? (outer + inner) * 0.5f : outer * 0.45f;
}

Vec3 RingPoint(int tier, float angleDeg, float radius) {
  float a = angleDeg * kDeg2Rad;
  return {-std::sin(a) * radius, TierTop(tier) + 0.05f, -std::cos(a) * radius};
}

Object* BuildTier(Object* root, int tier, int& solidCount) {
  Object* t = Create("Tier" + std::to_string(tier), root);
  t->SetLocalPosition({0, TierTop(tier) + kBandAboveTop, 0});
  static std::shared_ptr<MeshData> box = MakeBox();
  float visible = kTileSize - kTileGap;
  int n = int(std::ceil(kTierRadius[tier] / kTileSize));
  int index = 0;
  // The solid tiles: a few spots on the open rings of the lower tiers. The top tier has none: a
  // bot roaming that small tier would otherwise stand on it for good, and the round would never
  // end.
  std::vector<Vec2> solid;
  if (tier + 1 < kTiers) {
    int count = kTiers - tier;  // 4, 3, 2 solid tiles from the bottom up
    float r = OpenRingRadius(tier);
    for (int i = 0; i < count; ++i) {
      float a = (45.0f + 360.0f * float(i) / float(count)) * kDeg2Rad;
      solid.push_back({std::sin(a) * r, std::cos(a) * r});
    }
  }
  std::vector<bool> used(solid.size(), false);
  for (int ix = -n; ix <= n; ++ix)
    for (int iz = -n; iz <= n; ++iz) {
      Vec2 c{float(ix) * kTileSize, float(iz) * kTileSize};
      if (c.Length() > kTierRadius[tier]) continue;
      Object* tile = Create("Tile" + std::to_string(tier) + "_" + std::to_string(index++) + std::to_string((ix + iz) & 1),
                            t);
      tile->SetLayer(kWalkableLayer);
      tile->SetLocalPosition({c.x, -kBandAboveTop - kTileThickness * 0.5f, c.y});
      tile->SetLocalScale({visible, kTileThickness, visible});
      auto* r = tile->Add<MeshRenderer>();
      r->mesh = box;
      r->material = MakeMaterial(Color::Hex(0x7cd65a));
      tile->Add<BoxCollider>();
      // A darker slab under the tile: the tiers' edges read as steps, the tiles as tiles.
      Object* base = Create("Base", tile);
      base->SetLocalPosition({0, -0.7f, 0});
      base->SetLocalScale({1.03f, 0.6f, 1.03f});
      auto* br = base->Add<MeshRenderer>();
      br->mesh = box;
      br->material = MakeMaterial(Color::Hex(0xc9a66b));
      auto* piece = tile->Add<GroundPieceRoundSix>();
      // The nearest tile to each solid spot stays.
      for (size_t s = 0; s < solid.size(); ++s)
        if (!used[s] && (c - solid[s]).Length() <= kTileSize * 0.75f) {
          used[s] = true;
          piece->canFall = false;
          ++solidCount;
          Object* inlay = Create("Inlay", tile);
          inlay->SetLocalPosition({0, 0.52f, 0});
          inlay->SetLocalScale({0.7f, 0.06f, 0.7f});
          auto* ir = inlay->Add<MeshRenderer>();
          ir->mesh = box;
          ir->material = MakeMaterial(kSolidInlay);
        }
    }
  return t;
}

PlayerControllerRoundSix* BuildFighter(Engine& e, Object* parent, const std::string& name, bool isAi, Vec3 pos,
                                       float yaw, LevelManagerRoundSix* lm, Object* stockAvatar) {
  fighters::FighterTuning t;
  t.botMoveSpeed = 0.6f;
  t.botAgentSpeed = 2.2f;
  return minigames::BuildSurvivalFighter<PlayerControllerRoundSix>(e, parent, name, isAi, pos, yaw, lm, stockAvatar, t,
                                                                   4.5f);
}

}  // namespace

LevelManagerRoundSix* BuildJumpUpArena(Engine& e, GameManager& gm, Object* root, const JumpUpOptions& options) {
  if (!gm.waterExplosionFx)
    gm.waterExplosionFx = fighters::EffectTemplate(e, "WaterExplosionFx", ParticlePresets::Splash, 3);
  if (!gm.avatarHolder) gm.avatarHolder = fighters::BuildAvatarHolder(e, 8, options.useAvatarModels);

  Object* lmObj = Create("LevelManagerRoundSix", root);
  auto* lm = lmObj->Add<LevelManagerRoundSix>();
  lm->result.game = "jumpUp";

  // The tiers, lowest first; the bots' navigation covers them all (a tier's tiles are walkable,
  // the space under the tier above is high enough to run through).
  int solid = 0;
  for (int tier = 0; tier < kTiers; ++tier) lm->groundPieces.push_back(BuildTier(root, tier, solid));
  auto* surface = root->Add<NavSurface>();
  surface->settings.agentRadius = 0.42f;
  surface->settings.cellSize = 0.25f;

  // Roaming points: on the lower tiers a third of the open ring each; on the top tier its four
  // outer tiles, so a bot there keeps stepping onto fresh ones (a tile only crumbles when a
  // fighter steps onto it).
  std::vector<ObjRef>* lists[kTiers] = {&lm->levelOneTransforms, &lm->levelTwoTransforms, &lm->levelThreeTransforms,
                                        &lm->levelFourTransforms};
  Object* points = Create("Wavepoints", root);
  for (int tier = 0; tier < kTiers; ++tier) {
    std::vector<Vec2> at;
    if (tier + 1 == kTiers) {
      at = {{kTileSize, 0}, {0, kTileSize}, {-kTileSize, 0}, {0, -kTileSize}};
    } else {
      // Five on a third of the open ring, a different third on every tier: the bots' paths on
      // one tier do not run over those on the tier below, so a bot that drops through a hole
      // lands on tiles nobody has worn yet (with the points all round the ring every path
      // crosses the middle, the middles of all tiers crumble together and the whole field
      // drops through them in seconds).
      float centre = 120.0f * float(tier);
      for (int i = 0; i < 5; ++i) {
        float a = (centre - 60.0f + 30.0f * float(i)) * kDeg2Rad;
        at.push_back(Vec2{-std::sin(a), -std::cos(a)} * OpenRingRadius(tier));
      }
    }
    for (size_t i = 0; i < at.size(); ++i) {
      Object* p = Create("Wavepoint" + std::to_string(tier) + "_" + std::to_string(i), points);
      p->SetLocalPosition({at[i].x, TierTop(tier) + 0.05f, at[i].y});
      lists[tier]->push_back(p);
      lm->wavepoints.push_back(p);
    }
  }

  // Springs on the lower three tiers, just outside the rim of the tier above.
  Object* spring = BuildPickupTemplate(e, Powerups::highJump, false);
  Object* springs = Create("Springs", root);
  for (int tier = 0; tier + 1 < kTiers; ++tier) {
    int count = tier == 0 ? 4 : 3;
    float r = kTierRadius[tier + 1] + kTileSize * 0.5f + 0.9f;
    for (int i = 0; i < count; ++i) {
      float a = 360.0f * (float(i) + 0.5f) / float(count) + 15.0f * float(tier);
      Vec3 p = RingPoint(tier, a, r) + Vec3{0, 0.5f, 0};
      Object* s = e.CloneAt(spring, p, Quat::Identity(), springs);
      if (auto* ps = s ? s->Get<PowerUpScript>() : nullptr) ps->roundOne = false;
    }
  }

  minigames::BuildArenaWater(root);

  Object* stock = minigames::PlayerStockAvatar(gm);

  Object* bots = Create("AIBots", root);
  for (int i = 0; i < options.bots; ++i) {
    const StartSpot& s = kBotStarts[size_t(i) % std::size(kBotStarts)];
    Vec3 p = RingPoint(s.tier, s.angle, OpenRingRadius(s.tier));
    float yaw = std::atan2(-p.x, -p.z) * kRad2Deg + 90.0f;  // along the ring
    PlayerControllerRoundSix* bot = BuildFighter(e, bots, "Bot" + std::to_string(i + 1), true, p, yaw, lm, nullptr);
    bot->GetObject()->SetActive(false);
    lm->allBots.push_back(bot->GetObject());
  }
  Vec3 playerStart = RingPoint(kPlayerStart.tier, kPlayerStart.angle, OpenRingRadius(kPlayerStart.tier));
  PlayerControllerRoundSix* player = BuildFighter(e, root, "Player", false, playerStart, 90, lm, stock);
  lm->playerObj = player->GetObject();

  lm->levelCam = minigames::BuildArenaCamera(root, player->GetObject(), {0, 17.5f, -14.5f});
  (void)solid;
  return lm;
}

void BuildJumpUpRound(Engine& e, GameManager& gm, Object* root) { BuildJumpUpArena(e, gm, root); }

}  // namespace sb::game
