/*
 * Builds the arena as objects under one root and wires them to a single LevelManagerRoundFive,
 * which runs the round from the references left in its fields. The director comes first because
 * each fighter is given a pointer to it, and the camera comes last because it needs the finished
 * player. Bots and player share BuildFighter, where isAi picks speed, punch force and colour.
 * Nothing starts here: the director's Start builds the navigation and brings the bots on.
 */
#include "game/minigames/circle/circle_scene.h"

#include <cmath>

#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/fighters/arena_camera.h"
#include "game/fighters/arena_theme.h"
#include "game/fighters/avatar_kit.h"
#include "game/fighters/dressing.h"
#include "game/minigames/circle/level_manager_round_five.h"
#include "game/minigames/circle/player_controller_round_five.h"
#include "game/minigames/circle/score_increase_text_script.h"
#include "game/minigames/common/round_two_scene.h"
#include "game/shell/game_manager.h"

namespace sb::game {

namespace {

using namespace circle;

// At 6.5 from the middle the player starts 4.1 outside the circle's edge and 3.5 inside the
// island's; the bots' ring at 7 is half a unit further out.
constexpr Vec3 kPlayerStart{0, 0.05f, -6.5f};
constexpr float kBotRing = 7.0f;
constexpr float kCrownHeight = 3.2f;  // over the name tag, which stands 2.5 over the feet
const Color kGold = Color::Hex(0xffd23f);

PlayerControllerRoundFive* BuildFighter(Engine& e, Object* parent, const std::string& name, bool isAi, Vec3 pos,
                                        float yaw, LevelManagerRoundFive* lm, Object* stockAvatar) {
  fighters::FighterTuning t;
  fighters::FighterBody body = fighters::BuildFighterBody(e, parent, name, isAi, pos, yaw, t);
  auto* pc = body.object->Add<PlayerControllerRoundFive>();
  pc->rb = body.rb;
  pc->isAi = isAi;
  pc->levelManager = lm;
  pc->moveSpeed = isAi ? 1.5f : t.playerMoveSpeed;
  pc->turnSpeed = t.turnSpeed;
  pc->punchForce = isAi ? 20.0f : 18.0f;
  pc->incrementalFactor = 3;
  fighters::FighterDressing d = fighters::DressFighter(e, body.object, isAi, t, stockAvatar,
                                                       isAi ? Color::Hex(0xffffff, 0.55f) : Color::Hex(0xffe14d));
  pc->avatarsGO = d.avatars;
  if (d.plane) pc->planeGO = d.plane;
  d.tag->roundTwo = true;
  pc->punchFx = d.punchFx;
  pc->camMovePosGO = d.closeUp;
  // The plane and the agent are optional parts of the dressing, so the controller's fields keep
  // their defaults when one is absent.
  if (d.agent) pc->nav = d.agent;
  return pc;
}

// The immunity circle: a trigger tagged "Finish" (kept off the island so the navigation never
// sees it), drawn as a pale inlay in a glowing gold ring.
void BuildCircle(Object* root) {
  Object* zone = Create("ImmunityCircle", root);
  zone->SetTag("Finish");
  zone->SetLocalPosition({0, 1.0f, 0});
  // The mesh has radius 0.5, so scaling by twice kCircleRadius (4.8) gives a trigger of radius
  // 2.4, the same radius DecideSteer steers by.
  zone->SetLocalScale({kCircleRadius * 2, 2.0f, kCircleRadius * 2});
  static std::shared_ptr<MeshData> cyl = MakeCylinder(0.5f, 1.0f, 40);
  auto* mc = zone->Add<MeshCollider>();
  mc->SetMesh(cyl);
  mc->SetConvex(true);
  mc->SetTrigger(true);

  // The visuals hang from the root and not from the zone, whose scale would stretch them.
  Object* look = Create("CircleLook", root);
  fighters::ShapeCylinder(look, "Rim", {0, 0.01f, 0}, kCircleRadius + 0.18f, 0.04f, kGold, false);
  // The rim reaches radius 2.58 and the inlay 2.28, leaving a gold band 0.3 wide across the true
  // edge at 2.4. The inlay sits 0.01 higher so that the rim does not cover it.
  fighters::ShapeCylinder(look, "Inlay", {0, 0.02f, 0}, kCircleRadius - 0.12f, 0.04f, Color::Hex(0xfff3c4), false);
  auto* glow = Create("Glow", look)->Add<WorldSprite>();
  glow->GetObject()->SetLocalPosition({0, 0.06f, 0});
  glow->texture = BuiltinTextures::Ring().id;
  glow->size = {kCircleRadius * 2.3f, kCircleRadius * 2.3f};
  glow->color = Color::Hex(0xffe14d, 0.85f);
  glow->facing = SpriteFacing::Flat;
}

// The crown: a gold band with five points and a red stone, hidden until someone leads.
Object* BuildCrown(Object* root) {
  Object* crown = Create("Crown", root);
  fighters::ShapeCylinder(crown, "Band", {0, 0, 0}, 0.36f, 0.28f, kGold, false);
  for (int i = 0; i < 5; ++i) {
    // The points stand 72 degrees apart starting at +z, so the stone at -z (180 degrees) falls
    // between those at 144 and 216.
    float a = float(i) / 5 * 2 * kPi;
    fighters::ShapeSphere(crown, "Point" + std::to_string(i), {std::sin(a) * 0.33f, 0.22f, std::cos(a) * 0.33f},
                          0.09f, kGold);
  }
  fighters::ShapeSphere(crown, "Stone", {0, 0.02f, -0.36f}, 0.08f, Color::Hex(0xe8364f));
  crown->SetLocalScale({1.4f, 1.4f, 1.4f});
  crown->SetActive(false);
  return crown;
}

}  // namespace

LevelManagerRoundFive* BuildCircleOfImmunityArena(Engine& e, GameManager& gm, Object* root,
                                                  const CircleOptions& options) {
  // The holder is shared through the game manager, so useAvatarModels counts only when no holder
  // exists yet.
  if (!gm.avatarHolder) gm.avatarHolder = fighters::BuildAvatarHolder(e, 8, options.useAvatarModels);

  Object* lmObj = Create("LevelManagerRoundFive", root);
  auto* lm = lmObj->Add<LevelManagerRoundFive>();
  lm->result.game = "circleOfImmunity";
  const size_t slot = size_t(RoundTwoIndexOf(GameType::circleOfImmunity));
  // Grows the list without disturbing directors already in it; the slot must stay below 6 for the
  // write that follows.
  if (gm.roundTwoDirectors.size() <= slot) gm.roundTwoDirectors.resize(6);
  gm.roundTwoDirectors[slot] = lm;

  // The island, the circle's ground.
  Object* ground = minigames::BuildRoundIsland(root, kIslandRadius);
  // The first ground piece also serves as the circle's middle for DecideSteer.
  lm->groundPieces.push_back(ground);
  // The bots' navigation covers the island; the director builds it once when the arena starts.
  auto* surface = ground->Add<NavSurface>();
  // Start calls Rebuild itself, after it has dressed the ground.
  surface->buildOnEnable = false;
  surface->settings.agentRadius = 0.45f;
  surface->settings.cellSize = 0.2f;
  lm->navSurface = ground;

  BuildCircle(root);

  // Roaming points: four inside the circle, eight around the island.
  Object* wps = Create("Wavepoints", root);
  wps->SetLocalPosition({0, 0.05f, 0});
  int wi = 0;
  for (int ring = 0; ring < 2; ++ring) {
    int n = ring == 0 ? 4 : 8;
    float rad = ring == 0 ? 1.2f : 6.5f;
    for (int i = 0; i < n; ++i) {
      // The half step turns each ring off the axes: four points start at 45 degrees, eight at
      // 22.5. The radii 1.2 and 6.5 lie inside the circle (2.4) and the island (10).
      float a = (float(i) + 0.5f) / float(n) * 2 * kPi;
      Object* w = Create("Wavepoint" + std::to_string(wi++), wps);
      w->SetLocalPosition({std::sin(a) * rad, 0, std::cos(a) * rad});
      lm->wavepoints.push_back(w);
    }
  }

  // The water around and below.
  minigames::BuildArenaWater(root)->foam.push_back({0, 0, kIslandRadius});

  lm->crownGO = BuildCrown(root);
  // PlaceCrown uses this as the height over the leader; the field's default of 2.5 would put the
  // crown at the name tag.
  lm->yOffset = kCrownHeight;
  lm->scoreIncreaseTextGO = BuildScorePopUpTemplate(e);

  Object* stock = minigames::PlayerStockAvatar(gm);

  // Bots on a ring around the circle facing it, hidden until they arrive; the player at the front.
  minigames::BuildBotRing(root, *lm, options.bots, kBotRing, [&](Object* parent, const std::string& name, Vec3 p, float yaw) {
    // Bots get no stock avatar here; the arrival gives each one a random avatar.
    return BuildFighter(e, parent, name, true, p, yaw, lm, nullptr)->GetObject();
  });
  PlayerControllerRoundFive* player = BuildFighter(e, root, "Player", false, kPlayerStart, 0, lm, stock);
  lm->playerObj = player->GetObject();

  lm->levelCam = minigames::BuildArenaCamera(root, player->GetObject(), {0, 15, -12.5f});
  return lm;
}

// The returned director can be dropped because the game manager already holds it in its slot.
void BuildCircleOfImmunityRound(Engine& e, GameManager& gm, Object* root) { BuildCircleOfImmunityArena(e, gm, root); }

}  // namespace sb::game
