/*
 * Builds the just-survive arena under one root and returns its director with the references filled
 * in. The director is created early because the later steps hang their parts on it: ground,
 * middle, wavepoints, balloon template, marker, aim line and fighters. Small helpers make the
 * template, the marker and a fighter, and the same fighter helper serves bots and player. The bots
 * and the aim line are left inactive, to be switched on during the round.
 */
#include "game/minigames/survive/survive_scene.h"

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
#include "game/minigames/survive/balloon_controller_round_seven.h"
#include "game/minigames/survive/level_manager_round_seven.h"
#include "game/minigames/survive/line_renderer_round_seven.h"
#include "game/minigames/survive/player_controller_round_seven.h"
#include "game/shell/game_manager.h"

namespace sb::game {

namespace {

using namespace survive;

constexpr Vec3 kPlayerStart{0, 0.05f, -5.5f};

// The template's origin is the point where the ball touches the ground, so both colliders and the
// model are raised by the radius. The controller reads the model's height to find the middle of
// the ball.
Object* BalloonTemplate(Engine& e) {
  Object* t = e.CreateTemplate("Balloon");
  auto* rb = t->Add<RigidBody>();
  // RollCr moves the balloon by setting its position, so physics must not push it or pull it down.
  rb->SetKinematic(true);
  rb->SetUseGravity(false);
  auto* ball = t->Add<SphereCollider>();
  ball->SetRadius(kBalloonRadius);
  ball->SetCenter({0, kBalloonRadius + 0.02f, 0});
  auto* reach = t->Add<SphereCollider>();
  reach->SetTrigger(true);
  reach->SetRadius(kBalloonRadius * 1.15f);
  reach->SetCenter({0, kBalloonRadius + 0.02f, 0});
  auto* bc = t->Add<BalloonControllerRoundSeven>();
  // The coloured shapes hang under this one object so that tumbling turns them together, while the
  // colliders and the shadow keep their place.
  Object* model = Create("Model", t);
  model->SetLocalPosition({0, kBalloonRadius + 0.02f, 0});
  fighters::ShapeSphere(model, "Ball", {}, kBalloonRadius, Color::Hex(0xff3d5a));
  // The band is a sphere flattened to about a quarter of its width and 3 % wider than the ball, so
  // it shows only as a stripe round the ball's waist.
  fighters::ShapeSphere(model, "Band", {}, kBalloonRadius * 1.03f, Color::White())
      ->SetLocalScale(Vec3{2.06f, 0.55f, 2.06f} * kBalloonRadius);
  fighters::ShapeSphere(model, "Cap", {0, kBalloonRadius * 0.97f, 0}, kBalloonRadius * 0.22f, Color::Hex(0xffd23f));
  bc->model = model;
  Object* shadow = Create("Shadow", t);
  auto* blob = shadow->Add<BlobShadow>();
  blob->radius = kBalloonRadius * 1.1f;
  return t;
}

Object* TargetMarker(Object* root) {
  Object* m = Create("TargetSprite", root);
  auto* ring = m->Add<WorldSprite>();
  ring->texture = BuiltinTextures::Ring().id;
  ring->size = {2.4f, 2.4f};
  ring->color = Color::Hex(0xff3b3b, 0.95f);
  ring->facing = SpriteFacing::Flat;
  ring->sortOrder = 2;
  // The ticks sit a quarter turn apart and each is turned to point outwards: number 1 is at (1.45,
  // 0, 0) with yaw 90. As children of the marker they spin and pulse with it.
  for (int i = 0; i < 4; ++i) {
    float a = float(i) * 0.5f * kPi;
    Object* tick = Create("Tick" + std::to_string(i), m);
    tick->SetLocalPosition({std::sin(a) * 1.45f, 0, std::cos(a) * 1.45f});
    tick->SetLocalEuler({0, float(i) * 90.0f, 0});
    auto* ts = tick->Add<WorldSprite>();
    ts->texture = BuiltinTextures::Square().id;
    ts->size = {0.16f, 0.6f};
    ts->color = Color::Hex(0xff3b3b, 0.95f);
    ts->facing = SpriteFacing::Flat;
    ts->sortOrder = 2;
  }
  return m;
}

PlayerControllerRoundSeven* BuildFighter(Engine& e, Object* parent, const std::string& name, bool isAi, Vec3 pos,
                                         float yaw, LevelManagerRoundSeven* lm, Object* stockAvatar) {
  auto* pc = minigames::BuildSurvivalFighter<PlayerControllerRoundSeven>(e, parent, name, isAi, pos, yaw, lm,
                                                                         stockAvatar, fighters::FighterTuning{}, 5.0f);
  // Nobody punches here: the bots keep a little apart instead of huddling (a huddle in the
  // middle would meet every balloon as it comes out).
  if (pc->nav) pc->nav->avoidOthers = true;
  return pc;
}

}  // namespace

LevelManagerRoundSeven* BuildJustSurviveArena(Engine& e, GameManager& gm, Object* root,
                                              const JustSurviveOptions& options) {
  // The splash and the avatar holder belong to the game manager and are made only when it has
  // none, so existing ones are shared.
  if (!gm.waterExplosionFx)
    gm.waterExplosionFx = fighters::EffectTemplate(e, "WaterExplosionFx", ParticlePresets::Splash, 3);
  if (!gm.avatarHolder) gm.avatarHolder = fighters::BuildAvatarHolder(e, 8, options.useAvatarModels);

  Object* lmObj = Create("LevelManagerRoundSeven", root);
  auto* lm = lmObj->Add<LevelManagerRoundSeven>();
  lm->result.game = "justSurvive";
  lm->waterExplosionFx = gm.waterExplosionFx;

  // The island: a flat disc with a sandy rim.
  Object* ground = Create("Ground0", root);
  ground->SetLayer(kWalkableLayer);
  // The disc is 0.6 thick and centred on its origin, so lowering it by 0.3 puts the walking
  // surface at height 0, which the pad, the wavepoints and the fighters' starts count from.
  ground->SetLocalPosition({0, -0.3f, 0});
  // The mesh has radius 1 and is scaled only sideways, which sets the island's size without
  // changing its thickness. The static mesh is shared by every arena built.
  ground->SetLocalScale({kPlatformRadius, 1, kPlatformRadius});
  static std::shared_ptr<MeshData> disc = MakeCylinder(1.0f, 0.6f, 48);
  auto* r = ground->Add<MeshRenderer>();
  r->mesh = disc;
  r->material = MakeMaterial(Color::Hex(0x7bd389));
  auto* mc = ground->Add<MeshCollider>();
  mc->SetMesh(disc);
  mc->SetConvex(true);
  Object* rim = Create("Rim", ground);
  rim->SetLocalPosition({0, -0.55f, 0});
  rim->SetLocalScale({1.03f, 0.5f, 1.03f});
  auto* rr = rim->Add<MeshRenderer>();
  rr->mesh = disc;
  rr->material = MakeMaterial(Color::Hex(0xe3c27a));
  // Only the disc is listed, so the theme's material goes on the ground and the rim keeps its sand
  // colour.
  lm->groundPieces.push_back(ground);
  auto* surface = ground->Add<NavSurface>();
  surface->settings.agentRadius = 0.45f;
  surface->settings.cellSize = 0.2f;

  Object* middle = Create("Middle", root);
  middle->SetLocalPosition({0, 0.0f, 0});
  lm->middle = middle;
  // The launch pad the balloons roll out of: a low drum round the middle that fighters run
  // round (it is an obstacle to the bots' navigation), so a new balloon is not met by whoever
  // happens to cross the middle the moment it appears.
  Object* pad = Create("LaunchPad", root);
  pad->SetLocalPosition({0, 0.0f, 0});
  pad->SetLocalScale({kPadRadius, 1, kPadRadius});
  // The drum is 1.2 tall and centred at ground level, so half of it is sunk and 0.6 stands above
  // the ground.
  static std::shared_ptr<MeshData> drum = MakeCylinder(1.0f, 1.2f, 40);
  auto* pr = pad->Add<MeshRenderer>();
  pr->mesh = drum;
  pr->material = MakeMaterial(Color::Hex(0xfff1d0));
  auto* pc = pad->Add<MeshCollider>();
  pc->SetMesh(drum);
  pc->SetConvex(true);
  Object* stripe = Create("Stripe", pad);
  stripe->SetLocalPosition({0, 0.02f, 0});
  // The stripe uses the same drum at 0.8 of the width, raised by 0.02, so it shows as a disc on
  // the pad's lid instead of lying in the same plane.
  stripe->SetLocalScale({0.8f, 1.0f, 0.8f});
  auto* sr = stripe->Add<MeshRenderer>();
  sr->mesh = drum;
  sr->material = MakeMaterial(Color::Hex(0xff3d5a));

  // Wavepoints on one ring two thirds of the way out: bots that roam there keep away from the
  // middle, where every balloon comes out (with points near the middle the field crowds it and
  // each new balloon pops on the first bot it meets).
  Object* wps = Create("Wavepoints", root);
  for (int i = 0; i < 12; ++i) {
    float a = float(i) / 12.0f * 2 * kPi;
    Object* w = Create("Wavepoint" + std::to_string(i), wps);
    // With a platform radius of 8 the ring lies at 5.28 units, one point every 30 degrees.
    w->SetLocalPosition({std::sin(a) * kPlatformRadius * 0.66f, 0.05f, std::cos(a) * kPlatformRadius * 0.66f});
    lm->wavepoints.push_back(w);
  }

  // The foam ring uses the same 1.03 factor as the rim, so the two should be changed together.
  minigames::BuildArenaWater(root)->foam.push_back({0, 0, kPlatformRadius * 1.03f});

  lm->balloonPrefab = BalloonTemplate(e);
  lm->targetSprite = TargetMarker(root);
  Object* lineObj = Create("AimLine", root);
  auto* line = lineObj->Add<LineRenderer>();
  line->startColor = Color::Hex(0xff5a36, 0.8f);
  line->endColor = Color::Hex(0xff3b3b, 0.8f);
  auto* aim = lineObj->Add<LineRendererRoundSeven>();
  aim->line = line;
  aim->origin = Create("Origin", lineObj);
  aim->destination = Create("Destination", lineObj);
  aim->targetSprite = lm->targetSprite;
  lm->lineRenderer = aim;
  // The line stays off until PlaceMarker switches it on for a balloon's first run.
  lineObj->SetActive(false);

  Object* stock = minigames::PlayerStockAvatar(gm);

  // Bots on a ring facing the middle, hidden until the arrival; the player at the front.
  Object* bots = Create("AIBots", root);
  for (int i = 0; i < options.bots; ++i) {
    // The circle is split into one slot more than there are bots and slot 0 is skipped, because it
    // is the player's start at (0, -5.5). Seven bots stand at 45, 90 and so on up to 315 degrees.
    float a = (float(i) + 1) / float(options.bots + 1) * 2 * kPi;
    Vec3 p{std::sin(a) * 5.5f, 0.05f, -std::cos(a) * 5.5f};
    // The negated position points from the bot to the middle: a bot at x = 5.5, z = 0 gets a yaw
    // of -90 and looks along -x.
    float yaw = std::atan2(-p.x, -p.z) * kRad2Deg;
    PlayerControllerRoundSeven* bot = BuildFighter(e, bots, "Bot" + std::to_string(i + 1), true, p, yaw, lm, nullptr);
    bot->GetObject()->SetActive(false);
    lm->allBots.push_back(bot->GetObject());
  }
  // Only the player is given the stock avatar; the bots pass null here and have LoadRandomAvatar
  // called on them through the director's Start.
  PlayerControllerRoundSeven* player = BuildFighter(e, root, "Player", false, kPlayerStart, 90, lm, stock);
  lm->playerObj = player->GetObject();

  lm->levelCam = minigames::BuildArenaCamera(root, player->GetObject(), {0, 15, -12.5f});
  return lm;
}

// Builds with the default options and drops the returned director, for callers that need only the
// arena.
void BuildJustSurviveRound(Engine& e, GameManager& gm, Object* root) { BuildJustSurviveArena(e, gm, root); }

}  // namespace sb::game
