#include "game/minigames/bumper/bumper_scene.h"

#include <cmath>

#include "engine/assets/assets.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "game/fighters/arena_camera.h"
#include "game/fighters/arena_theme.h"
#include "game/fighters/avatar_kit.h"
#include "game/fighters/dressing.h"
#include "game/minigames/bumper/level_manager_round_four.h"
#include "game/minigames/bumper/player_controller_round_four.h"
#include "game/minigames/common/round_two_scene.h"
#include "game/shell/game_manager.h"

namespace sb::game {

namespace {

// The rink: kTiles x kTiles square pieces of kTile units, so 12 x 12 in all.
constexpr int kTiles = 4;
constexpr float kTile = 3.0f;
constexpr float kHalf = kTiles * kTile * 0.5f;
constexpr Vec3 kPlayerStart{0, 0.05f, -4.5f};
constexpr float kBotRing = 4.5f;       // the bots start on this ring, facing the middle
constexpr float kWavepointRing = 3.5f;

// Car tuning. The ring of the car model is 0.96 wide each side, so the capsule that carries it is
// as wide; the cars drive at a steady pace the stick can still aim, and a ram sends the rammed
// car about four units.
constexpr float kCarRadius = 0.95f;
constexpr float kCarHeight = 1.9f;
constexpr float kPlayerSpeed = 5.0f;
constexpr float kBotSpeed = 1.0f;       // forward drive on top of the navigation agent's
constexpr float kBotAgentSpeed = 3.0f;
constexpr float kPlayerRamForce = 17.0f;
constexpr float kBotRamForce = 15.0f;

Object* ModelCar(Engine& e, Object* tmpl) {
  std::string path = Paths::Assets() + "/Models/Cars/BumperCar.glb";
  if (!Files::Exists(path)) return nullptr;
  auto bytes = Files::ReadAll(path, 8u << 20);
  std::string err;
  ModelPtr model = bytes ? ImportGlb(bytes->data(), bytes->size(), &err) : nullptr;
  Object* inst = model ? InstantiateModel(e, *model, tmpl, &err) : nullptr;
  if (!inst || !inst->FindDeep("Body")) {
    LogWarn("bumper", "the car model is unreadable (", err, "); a car of shapes stands in");
    if (inst) e.DestroyImmediate(inst);
    return nullptr;
  }
  return inst;
}

// The same car in simple shapes, stood up under a holder that lies on its back like the model.
void ShapedCar(Object* tmpl) {
  Object* upright = Create("Upright", tmpl);
  upright->SetLocalRotation(Quat::Euler(-90, 0, 0).Inverse());
  Object* body = Create("Body", upright);
  body->SetLocalPosition({0, 0.27f, 0});
  body->SetLocalScale({1.5f, 0.4f, 1.65f});
  auto* r = body->Add<MeshRenderer>();
  static std::shared_ptr<MeshData> shell = MakeRoundedBox(Vec3::One(), 0.3f, 3);
  r->mesh = shell;
  r->material = MakeMaterial(Color::Hex(0xdddddd));
  Object* ring = Create("Ring", upright);
  ring->SetLocalPosition({0, 0.2f, 0});
  ring->SetLocalScale({1, 1, 1.07f});
  auto* rr = ring->Add<MeshRenderer>();
  static std::shared_ptr<MeshData> torus = MakeTorus(0.86f, 0.1f, 28, 8);
  rr->mesh = torus;
  rr->material = MakeMaterial(Color::Hex(0x2a2b33));
  fighters::ShapeBox(upright, "Seat", {0, 0.6f, -0.44f}, {0.8f, 0.55f, 0.16f}, Color::Hex(0xd9cdb3), false);
  fighters::ShapeCylinder(upright, "Pole", {0, 1.1f, -0.68f}, 0.025f, 1.3f, Color::Hex(0xd3d8df), false);
}

PlayerControllerRoundFour* BuildCarFighter(Engine& e, Object* parent, const std::string& name, bool isAi, Vec3 pos,
                                           float yaw, LevelManagerRoundFour* lm, Object* stockAvatar) {
  fighters::FighterTuning t;
  t.radius = kCarRadius;
  t.height = kCarHeight;
  t.botAgentSpeed = kBotAgentSpeed;
  fighters::FighterBody body = fighters::BuildFighterBody(e, parent, name, isAi, pos, yaw, t);
  auto* pc = body.object->Add<PlayerControllerRoundFour>();
  pc->rb = body.rb;
  pc->isAi = isAi;
  pc->levelManager = lm;
  pc->moveSpeed = isAi ? kBotSpeed : kPlayerSpeed;
  pc->turnSpeed = t.turnSpeed;
  pc->punchForce = isAi ? kBotRamForce : kPlayerRamForce;

  fighters::FighterDressing d = fighters::DressFighter(e, body.object, isAi, t, stockAvatar,
                                                 isAi ? Color::Hex(0xffffff, 0.55f) : Color::Hex(0xffe14d));
  pc->avatarsGO = d.avatars;
  if (d.plane) pc->planeGO = d.plane;
  d.tag->roundTwo = true;
  pc->nameTextGO = d.nameText;
  // No punch effect in a car: the ram is the car's own bounce.
  if (d.punchFx) e.DestroyImmediate(d.punchFx);
  // The ring around a car, not a fighter.
  if (d.indicator) d.indicator->SetLocalScale({1.6f, 1, 1.6f});
  pc->camMovePosGO = d.closeUp;
  if (d.agent) pc->nav = d.agent;
  return pc;
}

}  // namespace

Object* BuildCarTemplate(Engine& e, bool useModels) {
  Object* tmpl = e.CreateTemplate("BumperCarTemplate");
  if (!useModels || !ModelCar(e, tmpl)) ShapedCar(tmpl);
  return tmpl;
}

std::vector<std::shared_ptr<const MaterialData>> CarPaints() {
  // Fairground paints that stand apart from every theme's floor (green, snow, candy pink).
  std::vector<std::shared_ptr<const MaterialData>> paints;
  for (uint32_t c : {0xe8483bu, 0x2f8cffu, 0xffc928u, 0xb45cf0u, 0xff8a2bu, 0x3b3f58u})
    paints.push_back(MakeMaterial(Color::Hex(c)));
  return paints;
}

LevelManagerRoundFour* BuildBumperArena(Engine& e, GameManager& gm, Object* root, const BumperOptions& options) {
  if (!gm.avatarHolder) gm.avatarHolder = fighters::BuildAvatarHolder(e, 8, options.useModels);

  Object* lmObj = Create("LevelManagerRoundFour", root);
  auto* lm = lmObj->Add<LevelManagerRoundFour>();
  lm->result.game = "bumper";
  if (gm.roundTwoDirectors.size() < 6) gm.roundTwoDirectors.resize(6);
  gm.roundTwoDirectors[size_t(GameType::bumper) - 1] = lm;

  // The rink: checkered pieces (the dressing darkens every piece whose name ends in an odd digit)
  // over a darker skirt that shows where the rink stands in the water.
  Object* rink = Create("Rink", root);
  static std::shared_ptr<MeshData> box = MakeBox();
  for (int i = 0; i < kTiles; ++i)
    for (int j = 0; j < kTiles; ++j) {
      Object* tile = Create("Ground_" + std::to_string(i) + "_" + std::to_string(j) + "_" + std::to_string((i + j) % 2), rink);
      tile->SetLayer(kWalkableLayer);
      tile->SetLocalPosition({(float(i) + 0.5f) * kTile - kHalf, -0.3f, (float(j) + 0.5f) * kTile - kHalf});
      tile->SetLocalScale({kTile, 0.6f, kTile});
      auto* r = tile->Add<MeshRenderer>();
      r->mesh = box;
      r->material = MakeMaterial(Color::Hex(0x7bd389));
      tile->Add<BoxCollider>();
      lm->groundPieces.push_back(tile);
    }
  fighters::ShapeBox(root, "Skirt", {0, -0.75f, 0}, {kHalf * 2 + 0.3f, 0.5f, kHalf * 2 + 0.3f}, Color::Hex(0x3a3f4b), false);
  auto* surface = rink->Add<NavSurface>();
  surface->settings.agentRadius = 0.6f;
  surface->settings.cellSize = 0.2f;
  lm->surface = rink;

  // Wavepoints: a ring of eight and the middle last (the last one is never a bot's target).
  Object* wps = Create("Wavepoints", root);
  for (int i = 0; i < 8; ++i) {
    float a = float(i) / 8.0f * 2 * kPi;
    Object* w = Create("Wavepoint" + std::to_string(i), wps);
    w->SetLocalPosition({std::sin(a) * kWavepointRing, 0.05f, std::cos(a) * kWavepointRing});
    lm->wavepoints.push_back(w);
  }
  Object* middle = Create("Wavepoint8", wps);
  middle->SetLocalPosition({0, 0.05f, 0});
  lm->wavepoints.push_back(middle);

  minigames::BuildArenaWater(root);

  lm->carPrefab = BuildCarTemplate(e, options.useModels);
  lm->carsMaterials = CarPaints();

  Object* stock = minigames::PlayerStockAvatar(gm);

  // Bots on a ring facing the middle, hidden until the arrival; the player at the front.
  minigames::BuildBotRing(root, *lm, options.bots, kBotRing, [&](Object* parent, const std::string& name, Vec3 p, float yaw) {
    return BuildCarFighter(e, parent, name, true, p, yaw, lm, nullptr)->GetObject();
  });
  PlayerControllerRoundFour* player = BuildCarFighter(e, root, "Player", false, kPlayerStart, 0, lm, stock);
  lm->playerObj = player->GetObject();

  lm->levelCam = minigames::BuildArenaCamera(root, player->GetObject(), {0, 16, -13.0f});
  return lm;
}

void BuildBumperRound(Engine& e, GameManager& gm, Object* root) { BuildBumperArena(e, gm, root); }

}  // namespace sb::game
