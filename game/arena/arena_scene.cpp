#include "game/arena/arena_scene.h"

#include <cmath>
#include <functional>

#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/arena/arena_props_scene.h"
#include "game/arena/ground_bomb.h"
#include "game/arena/level_manager.h"
#include "game/arena/levels_script.h"
#include "game/arena/player_controller.h"
#include "game/fighters/arena_camera.h"
#include "game/fighters/arena_theme.h"
#include "game/fighters/avatar_kit.h"
#include "game/fighters/dressing.h"
#include "game/fighters/fighter_anim.h"
#include "game/fighters/fighter_rules.h"
#include "game/fighters/templates.h"
#include "game/shell/game_manager.h"
#include "game/shell/toss_coin.h"

namespace sb::game {

namespace {

using fighters::ShapeBox;
using fighters::ShapeCylinder;
using fighters::ShapeSphere;

constexpr float kTile = 1.5f;

// Keeps the win confetti (a child of the arena camera) over the player's fighter: the camera
// glides in to the winner, and the bursts must rain round the winner, not far ahead of the lens.
class ConfettiOverFighter final : public ComponentOf<ConfettiOverFighter> {
 public:
  ObjRef fighter;
  float height = 2.6f;  // above the fighter's feet
  void OnEnable() override { Place(); }
  void LateUpdate() override { Place(); }

 private:
  void Place() {
    if (!fighter) return;
    Obj().SetPosition(fighter->Position() + Vec3{0, height, 0});
    Obj().SetRotation(Quat::Identity());  // bursts go up, then fall round the fighter
  }
};

struct Shape {
  std::string name;
  std::function<bool(float x, float z)> inside;  // a tile centre on the floor
  float extent;                                   // half size of the tile grid
  std::vector<Vec3> wavepoints;
  std::vector<Vec3> bots;
  Vec3 playerStart;
  // The way the player's fighter faces when it is shown. It runs on by itself from the first
  // moment of play, so this must point down a long stretch of floor: a new player who has not
  // touched the screen yet should get seconds to react, not run straight into the water.
  float playerYaw = 0;
  std::vector<Vec3> fountains;
  bool balloonBomb = false;
};

Shape ShapeFor(int shape) {
  Shape s;
  switch (shape) {
    case 1:
      s.name = "Cross";
      s.inside = [](float x, float z) {
        return (std::fabs(x) < 2.3f && std::fabs(z) < 11.3f) || (std::fabs(z) < 2.3f && std::fabs(x) < 11.3f);
      };
      s.extent = 12;
      s.wavepoints = {{0, 0, 9}, {0, 0, -9}, {9, 0, 0}, {-9, 0, 0}, {0, 0, 5}, {5, 0, 0},
                      {-5, 0, 0}, {0, 0, -5}, {1.2f, 0, 1.2f}, {0, 0, 0}};
      s.bots = {{0, 0, 7}, {7, 0, 0}, {-7, 0, 0}, {0, 0, -7}, {1.5f, 0, 10}, {10, 0, -1.5f}, {-10, 0, 1.5f}};
      s.playerStart = {0, 0, -2};
      s.balloonBomb = true;
      break;
    case 2:
      s.name = "Square";
      s.inside = [](float x, float z) {
        bool square = std::fabs(x) < 9.1f && std::fabs(z) < 9.1f;
        bool hole = std::fabs(x) < 2.3f && std::fabs(z) < 2.3f;
        return square && !hole;
      };
      s.extent = 9.5f;
      s.wavepoints = {{-6, 0, -6}, {6, 0, -6}, {-6, 0, 6}, {6, 0, 6}, {0, 0, -6.5f}, {0, 0, 6.5f},
                      {-6.5f, 0, 0}, {6.5f, 0, 0}, {-4, 0, 3.5f}, {4, 0, -3.5f}};
      s.bots = {{-6, 0, 6}, {6, 0, 6}, {6, 0, -6}, {-6, 0, -2}, {0, 0, 7}, {7, 0, 0}, {-3.5f, 0, 4}};
      // The middle of the south side, facing east along it: ahead lies the full half side
      // rather than the pool in the middle, three units off.
      s.playerStart = {0, 0, -5.7f};
      s.playerYaw = 90;
      break;
    default:
      s.name = "Island";
      s.inside = [](float x, float z) { return x * x + z * z < 8.7f * 8.7f; };
      s.extent = 9.5f;
      s.wavepoints = {{0, 0, 5}, {4.5f, 0, 2.5f}, {4.5f, 0, -2.5f}, {0, 0, -5}, {-4.5f, 0, -2.5f},
                      {-4.5f, 0, 2.5f}, {2, 0, 0}, {-2, 0, 0}, {0, 0, 1.5f}};
      s.bots = {{0, 0, 6}, {4, 0, 2}, {5.5f, 0, -2}, {2.5f, 0, -5.5f}, {-3, 0, -5}, {-5.5f, 0, 0}, {-4, 0, 4.5f}};
      s.playerStart = {0, 0, -2};
      s.fountains = {{6.2f, 0, 4.2f}, {-6.2f, 0, -4.2f}};
      break;
  }
  return s;
}

// A round-one fighter (player when !isAi, else a bot) under `parent` at `pos` facing `yaw`: the
// kit's body and dressing with a PlayerController. The player wears `stockAvatar`.
PlayerController* BuildFighter(Engine& e, Object* parent, const std::string& name, bool isAi, Vec3 pos, float yaw,
                               LevelManager* lm, const fighters::FighterTuning& t, Object* stockAvatar) {
  fighters::FighterBody body = fighters::BuildFighterBody(e, parent, name, isAi, pos, yaw, t);
  auto* pc = body.object->Add<PlayerController>();
  pc->rb = body.rb;
  pc->isAi = isAi;
  pc->levelManager = lm;
  pc->moveSpeed = isAi ? t.botMoveSpeed : t.playerMoveSpeed;
  pc->turnSpeed = t.turnSpeed;
  pc->punchForce = isAi ? t.botPunchForce : t.playerPunchForce;
  pc->playerState = PlayersState::safe;

  fighters::FighterDressing d = fighters::DressFighter(e, body.object, isAi, t, stockAvatar, Color::Blue());
  pc->avatarsGO = d.avatars;
  if (d.plane) {
    pc->planeGO = d.plane;
    pc->Animation = d.plane->GetInChildren<Animator>(true);
  }
  pc->indicatorGO = d.indicator;
  pc->punchFx = d.punchFx;
  pc->camMovePosGO = d.closeUp;
  if (d.agent) pc->nav = d.agent;
  return pc;
}

// The ground bomb: a trigger the fighters run into, the flashing model (first child of the
// first child) and the spinning area marker.
Object* BombTemplate(Engine& e, GameManager& gm, bool balloon) {
  fighters::GroundBombLook look;
  look.balloon = balloon;
  return fighters::GroundBombTemplate<BomberScript>(e, balloon ? "GroundBalloon" : "GroundBomb", look, 0.9f,
                                                    gm.explosionFx.Get(), gm.waterExplosionFx.Get())
      ->GetObject();
}

// The coin toss (the same layout the game director expects of every arena): the coin with its
// body and its two faces as grandchildren, its own ground, the shine and the status texts.
Object* BuildToss(Object* arena, Vec3 at) {
  Object* toss = Create("Toss", arena);
  toss->SetActive(false);  // hidden until the director throws it
  toss->SetTraceName("tossGO");
  toss->SetLocalPosition(at);
  Object* ground = ShapeBox(toss, "TossGround", {0, -0.2f, 0}, {3, 0.4f, 3}, Color::White(), true);
  ground->SetTag("TossGround");
  Object* coin = Create("Coin", toss);
  coin->SetLocalPosition({0, 1.2f, 0});
  auto* body = coin->Add<RigidBody>();
  body->SetKinematic(true);
  body->SetFreezeRotation(true);
  auto* coinCollider = coin->Add<CapsuleCollider>();
  coinCollider->SetRadius(0.35f);
  coinCollider->SetHeight(0.7f);
  auto* tcs = coin->Add<TossCoinScript>();
  tcs->forcesListRed = {{7.0f, 6.0f}, {7.5f, 7.0f}, {8.0f, 5.0f}};
  tcs->forcesListBlue = {{7.0f, 5.5f}, {7.5f, 6.5f}, {8.0f, 7.5f}};
  Object* model = Create("CoinModel", coin);
  Object* red = ShapeCylinder(model, "RedFace", {0, 0.06f, 0}, 0.7f, 0.06f, Color::Hex(0xff3b3b), false);
  red->Add<CoinScript>()->thisColor = TossCoinScript::Clr::red;
  red->Add<BoxCollider>()->SetTrigger(true);
  Object* blue = ShapeCylinder(model, "BlueFace", {0, -0.06f, 0}, 0.7f, 0.06f, Color::Hex(0x2f8cff), false);
  blue->Add<CoinScript>()->thisColor = TossCoinScript::Clr::blue;
  blue->Add<BoxCollider>()->SetTrigger(true);
  Object* shine = Create("RadialShine", toss);
  shine->SetLocalPosition({0, 1.5f, 0.5f});
  tcs->radialShine = shine;
  tcs->tapToTossText = Create("TapToTossText", toss);
  tcs->safeText = Create("SafeText", toss);
  tcs->safeText->SetTraceName("safeText");
  tcs->bombedText = Create("BombedText", toss);
  tcs->bombedText->SetTraceName("bombedText");
  tcs->redP = Create("RedP", toss);
  tcs->blueP = Create("BlueP", toss);
  return toss;
}

}  // namespace

void BuildRoundOneTemplates(Engine& e, GameManager& gm, const RoundOneArenaOptions& options) {
  if (!gm.waterExplosionFx) gm.waterExplosionFx = fighters::EffectTemplate(e, "WaterExplosionFx", ParticlePresets::Splash, 3);
  if (!gm.explosionFx) gm.explosionFx = fighters::EffectTemplate(e, "ExplosionFx", ParticlePresets::Explosion, 3);
  if (!gm.playerStateChengeFx) gm.playerStateChengeFx = fighters::EffectTemplate(e, "StateChangeFx", ParticlePresets::Sparkles, 1);
  if (!gm.playerSizeUpEffectParticles)
    gm.playerSizeUpEffectParticles = fighters::EffectTemplate(e, "SizeUpFx", ParticlePresets::Sparkles, 1.5f);
  if (!gm.avatarHolder) gm.avatarHolder = fighters::BuildAvatarHolder(e, 8, options.useAvatarModels);
  if (!gm.hatManager && options.useAvatarModels) gm.hatManager = fighters::BuildHatManager(e);
  // Round one's exchange rule: the winner of the duel passes the bomb only from bombed to safe.
  gm.exchange = Exchanges::onlyBluePunchRedExchange;
}

namespace {

// The arena's root (traced as level<N>) with its level manager and round-one tuning.
LevelManager* CreateArenaRoot(Engine& e, Object* levels, int shapeIndex, const Shape& shape) {
  Object* arenaRoot = e.Create("Arena" + std::to_string(shapeIndex + 1) + " " + shape.name, levels);
  arenaRoot->SetTraceName("level" + std::to_string(shapeIndex));
  Object* lmObj = Create("LevelManager", arenaRoot);
  auto* lm = lmObj->Add<LevelManager>();
  lm->roundIndex = 0;
  lm->sizeFactor = 0.15f;
  lm->powerFactor = 1.0f;
  lm->speedFactor = 0.4f;
  lm->playerNames = fighters::BotNames();
  arenaRoot->Add<LevelsScript>()->levelManager = lm;
  return lm;
}

// The floor: tiles on the walkable layer. Each run of tiles along a row stands on one collider
// (the same ground to a ray or a body, a fraction of the colliders to step).
void BuildFloor(Object* arenaRoot, const Shape& shape, const fighters::ThemeLook& look, LevelManager* lm) {
  Object* floor = Create("Floor", arenaRoot);
  int n = int(std::ceil(shape.extent / kTile));
  int count = 0;
  for (int j = -n; j < n; ++j) {
    float z = (float(j) + 0.5f) * kTile;
    int runStart = 0;
    bool inRun = false;
    for (int i = -n; i <= n; ++i) {
      float x = (float(i) + 0.5f) * kTile;
      bool inside = i < n && shape.inside(x, z);
      if (inside) {
        Object* tile = ShapeBox(floor, "Tile" + std::to_string(count) + (((i + j) & 1) ? "1" : "0"),
                                {x, -0.3f, z}, {kTile, 0.6f, kTile}, ((i + j) & 1) ? look.floorAlt : look.floor, false);
        tile->SetLayer(kWalkableLayer);
        lm->groundPieces.push_back(tile);
        ++count;
        // The rim under each tile shows the floor's thickness above the water.
        ShapeBox(tile, "Rim", {0, -0.9f, 0}, {1.0f, 1.0f, 1.0f}, look.edge, false);
        if (!inRun) runStart = i;
        inRun = true;
      } else if (inRun) {
        inRun = false;
        float x0 = float(runStart) * kTile, x1 = float(i) * kTile;
        Object* strip = Create("Ground" + std::to_string(j) + "_" + std::to_string(runStart), floor);
        strip->SetLocalPosition({(x0 + x1) * 0.5f, -0.3f, z});
        strip->SetLayer(kWalkableLayer);
        strip->Add<BoxCollider>()->SetSize({x1 - x0, 0.6f, kTile});
      }
    }
  }
  auto* surface = floor->Add<NavSurface>();
  surface->settings.agentRadius = 1.0f;  // bots keep a step back from the edge
  surface->settings.cellSize = 0.2f;
}

// The water all around and below: a thin surface to look at and a trigger under it.
void BuildWater(Object* arenaRoot, int shapeIndex, const fighters::ThemeLook& look) {
  Object* water = Create("Water", arenaRoot);
  water->SetLocalPosition({0, -0.85f, 0});
  auto* ws = water->Add<WaterSurface>();
  ws->deepColor = look.water;
  ws->shallowColor = look.shallow;
  if (shapeIndex == 0) ws->foam.push_back({0, 0, 9.0f});
  Object* ocean = Create("OceanBed", arenaRoot);
  ocean->SetTag("OceanBed");
  ocean->SetLocalPosition({0, -2.6f, 0});
  auto* oceanBox = ocean->Add<BoxCollider>();
  oceanBox->SetSize({240, 2, 240});
  oceanBox->SetTrigger(true);
}

// Fountains throw a fighter up and out. The basin is solid (the bots' paths go round it); the
// jet's volume reaches a little past it, so whoever runs into the basin is thrown.
void BuildFountains(Object* arenaRoot, const Shape& shape) {
  for (size_t i = 0; i < shape.fountains.size(); ++i) {
    Object* f = Create("Fountain" + std::to_string(i), arenaRoot);
    f->SetTag("Fountain");
    f->SetLocalPosition(shape.fountains[i]);
    Object* basin = ShapeCylinder(f, "Basin", {0, 0.15f, 0}, 0.6f, 0.3f, Color::Hex(0xd8e6f0), false);
    basin->Add<BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
    ShapeCylinder(f, "Pool", {0, 0.31f, 0}, 0.5f, 0.02f, Color::Hex(0x9fe6ff), false);
    auto* jet = f->Add<BoxCollider>();
    jet->SetTrigger(true);
    jet->SetSize({1.7f, 6, 1.7f});
    jet->SetCenter({0, 3, 0});
    Object* spray = Create("Spray", f);
    spray->SetLocalPosition({0, 0.35f, 0});
    auto* ps = spray->Add<ParticleSystem>();
    ParticlePresets::Splash(*ps);
    ps->loop = true;
    ps->rate = 30;
    ps->spreadDegrees = 12;
  }
}

// Wavepoints (the last one stays clear of bombs and power-ups).
void BuildWavepoints(Object* arenaRoot, const Shape& shape, LevelManager* lm) {
  Object* wps = Create("Wavepoints", arenaRoot);
  for (size_t i = 0; i < shape.wavepoints.size(); ++i)
    Create("Wavepoint" + std::to_string(i), wps)->SetLocalPosition(shape.wavepoints[i] + Vec3{0, 0.05f, 0});
  lm->wavepoints = wps;
}

// The bomb template, the bots (hidden until the field set-up) and the player (shown by the coin
// toss), dressed as the stock avatar.
PlayerController* BuildFighters(Engine& e, GameManager& gm, Object* arenaRoot, const Shape& shape, LevelManager* lm) {
  Object* bombTmpl = BombTemplate(e, gm, shape.balloonBomb);
  lm->bombGO = bombTmpl;

  fighters::FighterTuning tuning;
  AvatarHolder* holder = gm.avatarHolder ? gm.avatarHolder->Get<AvatarHolder>() : nullptr;
  Object* stock = holder && !holder->avatarPrefabs.empty() ? holder->avatarPrefabs[0].Get() : nullptr;
  lm->normalPlayerBitmojiPrefab = stock;
  lm->lobbyAnimController = fighters::FighterController(stock ? &fighters::ClipsOf(stock) : nullptr);

  Object* bots = Create("AIBots", arenaRoot);
  lm->AIBots = bots;
  for (size_t i = 0; i < shape.bots.size(); ++i) {
    Vec3 p = shape.bots[i];
    float yaw = std::atan2(-p.x, -p.z) * kRad2Deg;  // facing the middle
    BuildFighter(e, bots, "Bot" + std::to_string(i + 1), true, p + Vec3{0, 0.05f, 0}, yaw, lm, tuning, nullptr);
  }
  PlayerController* player = BuildFighter(e, arenaRoot, "Player", false, shape.playerStart + Vec3{0, 0.05f, 0},
                                                 shape.playerYaw, lm, tuning, stock);
  player->GetObject()->SetActive(false);
  lm->playerObj = player->GetObject();
  return player;
}

// The lobby stand in front of the player's place.
void BuildLobbyStand(Object* arenaRoot, const Shape& shape, LevelManager* lm) {
  Object* stand = ShapeCylinder(arenaRoot, "LobbyStand", shape.playerStart + Vec3{0, 0.15f, 1.2f}, 0.9f, 0.3f,
                                Color::Hex(0xffd23f), false);
  Object* place = Create("PlayersPlace", arenaRoot);
  place->SetLocalPosition(shape.playerStart + Vec3{0, 0.3f, 1.2f});
  lm->playersPlace = place;
  stand->SetParent(place, true);
}

// The camera follows the player from behind and above; the confetti is its first child.
void BuildLevelCam(Object* arenaRoot, const Shape& shape, PlayerController* player, LevelManager* lm) {
  Object* cam = Create("LevelCam", arenaRoot);
  cam->SetLocalPosition(shape.playerStart + Vec3{0, 16.5f, -13.8f});
  cam->SetLocalEuler({50, 0, 0});
  Object* confetti = Create("Confetti", cam);
  confetti->SetLocalPosition({0, 2, 6});
  auto* cps = confetti->Add<ParticleSystem>();
  ParticlePresets::Confetti(*cps);
  cps->loop = true;
  cps->spreadDegrees = 65;  // a fountain round the winner rather than one column
  confetti->Add<ConfettiOverFighter>()->fighter = player->GetObject();
  confetti->SetActive(false);
  auto* camera = cam->Add<Camera>();
  camera->fieldOfView = 60;
  auto* cc = cam->Add<CameraController>();
  cc->target = player->GetObject();
  lm->levelCam = cam;
}

// The coin toss in front of the player's place (a caller may build its own).
void PlaceToss(Object* arenaRoot, const Shape& shape, const RoundOneArenaOptions& options, LevelManager* lm) {
  Vec3 tossAt = shape.playerStart + Vec3{0, 0, 3.0f};
  Object* toss = options.buildToss ? options.buildToss(arenaRoot) : BuildToss(arenaRoot, tossAt);
  if (toss) toss->SetLocalPosition(tossAt);
  lm->tossGO = toss;
}

}  // namespace

LevelManager* BuildRoundOneArena(Engine& e, GameManager& gm, Object* levels, int shapeIndex, const GroundData& theme,
                                 const RoundOneArenaOptions& options) {
  Shape shape = ShapeFor(shapeIndex);
  fighters::ThemeLook look = fighters::LookFor(theme.groundMaterialOne);
  LevelManager* lm = CreateArenaRoot(e, levels, shapeIndex, shape);
  Object* arenaRoot = lm->GetObject()->Parent();
  BuildFloor(arenaRoot, shape, look, lm);
  BuildWater(arenaRoot, shapeIndex, look);
  BuildFountains(arenaRoot, shape);
  // The arena's own props (cones, rails, spike blocks, punching machines and their scenery); their
  // solid parts go under the floor, whose navigation surface then routes the bots round them.
  if (options.props) BuildArenaProps(arenaRoot, arenaRoot->Find("Floor"), lm, shapeIndex, look);
  BuildWavepoints(arenaRoot, shape, lm);
  PlayerController* player = BuildFighters(e, gm, arenaRoot, shape, lm);
  BuildLobbyStand(arenaRoot, shape, lm);
  BuildLevelCam(arenaRoot, shape, player, lm);
  PlaceToss(arenaRoot, shape, options, lm);
  return lm;
}

Object* BuildRoundOneArenas(Engine& e, GameManager& gm, const std::vector<GroundData>& themes,
                            const RoundOneArenaOptions& options) {
  BuildRoundOneTemplates(e, gm, options);
  Object* levels = e.Create("Levels");
  levels->SetTraceName("levelsGO");
  std::vector<GroundData> fallback = themes.empty() ? DefaultGroundData() : themes;
  for (int i = 0; i < 3; ++i) BuildRoundOneArena(e, gm, levels, i, fallback[size_t(i) % fallback.size()], options);
  gm.levelsGO = levels;
  return levels;
}

}  // namespace sb::game
