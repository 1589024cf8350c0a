/*
 * Builds the whole arena in code and wires it to one director: shared effects first, then
 * platform, wavepoints, water, the templates for bombs and pickups, the fighters and the camera.
 * The order matters where a later step reads an earlier one: the bomb template takes its effects
 * from the game manager, and the foam follower and wavepoints need the ground. The platform's
 * scale doubles as its radius, so whatever hangs on it or reads that scale follows the shrinking
 * without further code.
 */
#include "game/minigames/punchall/punchall_scene.h"

#include <cmath>

#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/fighters/arena_camera.h"
#include "game/fighters/arena_theme.h"
#include "game/fighters/avatar_kit.h"
#include "game/fighters/dressing.h"
#include "game/fighters/templates.h"
#include "game/minigames/common/round_two_scene.h"
#include "game/minigames/punchall/bomber_script_round_two.h"
#include "game/minigames/punchall/ground_shrink.h"
#include "game/minigames/punchall/level_manager_round_two.h"
#include "game/minigames/punchall/player_controller_round_two.h"
#include "game/powerups/powerup_scene.h"
#include "game/shell/game_manager.h"

namespace sb::game {

namespace {

constexpr float kGroundScale = 10;  // the platform's radius at the start, in world units
constexpr Vec3 kPlayerStart{0, 0.05f, -7.5f};

// Keeps the water's foam ring on the platform's edge as the platform shrinks.
class PlatformFoam final : public ComponentOf<PlatformFoam> {
 public:
  ObjRef ground;
  void LateUpdate() override {
    auto* ws = Get<WaterSurface>();
    if (!ws || !ground || ws->foam.empty()) return;
    // LossyScale includes the parents' scale, which gives the foam the platform's radius in the
    // world, not just its local one.
    ws->foam[0].radius = ground->LossyScale().x;
  }
};

Object* BombTemplate(Engine& e, GameManager& gm, bool balloon) {
  fighters::GroundBombLook look;
  look.balloon = balloon;
  look.triggerRadius = 0.7f;
  if (balloon) look.model = Color::Hex(0x5ab0ff);
  Object* t = fighters::GroundBombTemplate<BomberScriptRoundTwo>(e, balloon ? "PunchAllBalloon" : "PunchAllBomb", look,
                                                                 0.35f, gm.explosionFx.Get(), gm.waterExplosionFx.Get())
                  ->GetObject();
  // BringBombCr copies the template's height to each clone, so this 0.05 decides how high the
  // bombs lie; x and z are replaced by the wavepoint's.
  t->SetLocalPosition({0, 0.05f, 0});
  return t;
}

// Player and bots get the same components and differ in tuning: a bot moves at 1.5 against the
// player's 5 and punches with 16 against 18. Bots are passed no stock avatar, since
// LoadRandomAvatar dresses them later.
PlayerControllerRoundTwo* BuildFighter(Engine& e, Object* parent, const std::string& name, bool isAi, Vec3 pos,
                                       float yaw, LevelManagerRoundTwo* lm, Object* stockAvatar) {
  fighters::FighterTuning t;
  fighters::FighterBody body = fighters::BuildFighterBody(e, parent, name, isAi, pos, yaw, t);
  auto* pc = body.object->Add<PlayerControllerRoundTwo>();
  pc->rb = body.rb;
  pc->isAi = isAi;
  pc->levelManager = lm;
  pc->moveSpeed = isAi ? 1.5f : 5.0f;
  pc->turnSpeed = t.turnSpeed;
  pc->punchForce = isAi ? 16.0f : 18.0f;

  fighters::FighterDressing d = fighters::DressFighter(e, body.object, isAi, t, stockAvatar,
                                                 isAi ? Color::Hex(0xffffff, 0.55f) : Color::Hex(0xffe14d));
  pc->avatarsGO = d.avatars;
  // The plane and the agent are optional parts of the dressing; when one is absent, the fighter's
  // reference stays unset.
  if (d.plane) pc->planeGO = d.plane;
  d.tag->roundTwo = true;
  pc->punchFx = d.punchFx;
  pc->camMovePosGO = d.closeUp;
  if (d.agent) pc->nav = d.agent;
  return pc;
}

}  // namespace

LevelManagerRoundTwo* BuildPunchAllArena(Engine& e, GameManager& gm, Object* root, const PunchAllOptions& options) {
  // Effects and avatars already on the game manager are kept, and only absent ones are built. This
  // has to come before BombTemplate, which reads both effects.
  if (!gm.explosionFx) gm.explosionFx = fighters::EffectTemplate(e, "ExplosionFx", ParticlePresets::Explosion, 3);
  if (!gm.waterExplosionFx) gm.waterExplosionFx = fighters::EffectTemplate(e, "WaterExplosionFx", ParticlePresets::Splash, 3);
  if (!gm.avatarHolder) gm.avatarHolder = fighters::BuildAvatarHolder(e, 8, options.useAvatarModels);

  Object* lmObj = Create("LevelManagerRoundTwo", root);
  auto* lm = lmObj->Add<LevelManagerRoundTwo>();
  lm->result.game = "punchall";
  // The list is sized only when empty, so directors that other arenas have registered stay in
  // place; this arena takes slot 0.
  if (gm.roundTwoDirectors.empty()) gm.roundTwoDirectors.resize(6);
  gm.roundTwoDirectors[0] = lm;

  // The platform: a flat cylinder whose scale is its radius; its collider follows the scale.
  Object* ground = minigames::BuildRoundIsland(root, kGroundScale);
  lm->groundPieces.push_back(ground);
  auto* surface = ground->Add<NavSurface>();
  surface->settings.agentRadius = 0.45f;
  surface->settings.cellSize = 0.2f;
  auto* shrink = ground->Add<GroundShrink>();
  shrink->type = GameType::punchall;
  shrink->surface = surface;
  // GroundShrink reads the reference that matches its type, so punchall needs levelManager and the
  // other five can stay unset.
  shrink->levelManager = lm;

  // Wavepoints ride on the platform (children of the ground), so they shrink in with it: two
  // rings and the middle last (the last one never receives a bomb or pickup).
  Object* wps = Create("Wavepoints", ground);
  wps->SetLocalPosition({0, 0.35f, 0});
  int wi = 0;
  for (int ring = 0; ring < 2; ++ring) {
    int n = ring == 0 ? 8 : 4;
    // These radii are fractions of the platform's scale: 0.6 and 0.3 lie 6 and 3 units out at
    // scale 10, and 1.8 and 0.9 units out once it has shrunk to 3.
    float rad = ring == 0 ? 0.6f : 0.3f;
    for (int i = 0; i < n; ++i) {
      // The half step turns only the second ring. The first has points every 45 degrees starting
      // at 0, the second every 90 degrees starting at 45.
      float a = (float(i) + 0.5f * float(ring)) / float(n) * 2 * kPi;
      Object* w = Create("Wavepoint" + std::to_string(wi++), wps);
      w->SetLocalPosition({std::sin(a) * rad, 0, std::cos(a) * rad});
      lm->wavepoints.push_back(w);
    }
  }
  Object* middle = Create("Wavepoint" + std::to_string(wi), wps);
  lm->wavepoints.push_back(middle);

  // The water around and below.
  WaterSurface* ws = minigames::BuildArenaWater(root);
  ws->foam.push_back({0, 0, kGroundScale});
  ws->Obj().Add<PlatformFoam>()->ground = ground;

  lm->bombGO = BombTemplate(e, gm, options.balloonBomb);
  lm->punchPowerupGO = BuildPickupTemplate(e, Powerups::megaPunch, false);

  Object* stock = minigames::PlayerStockAvatar(gm);

  // Bots on a ring facing the middle (between the wavepoints' rings, so no bomb lands on a bot
  // standing still), hidden until the arrival; the player at the front.
  Object* bots = Create("AIBots", root);
  for (int i = 0; i < options.bots; ++i) {
    // Dividing by bots + 1 and starting at 1 leaves the place at angle 0 free, which is the front,
    // where the player stands. Three bots get 90, 180 and 270 degrees, which puts them at about
    // (8, 0), (0, 8) and (-8, 0) in x and z.
    float a = (float(i) + 1) / float(options.bots + 1) * 2 * kPi;
    Vec3 p{std::sin(a) * 8.0f, 0.05f, -std::cos(a) * 8.0f};
    // The yaw is the direction from the bot back to the origin: a bot at x = 8, z = 0 gets -90
    // degrees and looks along negative x.
    float yaw = std::atan2(-p.x, -p.z) * kRad2Deg;
    PlayerControllerRoundTwo* bot = BuildFighter(e, bots, "Bot" + std::to_string(i + 1), true, p, yaw, lm, nullptr);
    bot->GetObject()->SetActive(false);
    // Hidden bots join the roster at once, so the director knows the full field before the first
    // one arrives.
    lm->allBots.push_back(bot->GetObject());
  }
  PlayerControllerRoundTwo* player = BuildFighter(e, root, "Player", false, kPlayerStart, 0, lm, stock);
  lm->playerObj = player->GetObject();

  Object* cam = minigames::BuildArenaCamera(root, player->GetObject(), {0, 15, -12.5f});
  // The director passes this camera to the winner's celebration, and the fighters use it when they
  // write their name tags.
  lm->levelCam = cam;
  return lm;
}

void BuildPunchAllRound(Engine& e, GameManager& gm, Object* root) { BuildPunchAllArena(e, gm, root); }

}  // namespace sb::game
