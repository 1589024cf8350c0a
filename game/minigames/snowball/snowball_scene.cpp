#include "game/minigames/snowball/snowball_scene.h"

#include <cmath>

#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/fighters/arena_theme.h"
#include "game/fighters/avatar_kit.h"
#include "game/fighters/dressing.h"
#include "game/fighters/templates.h"
#include "game/minigames/common/round_two_scene.h"
#include "game/minigames/snowball/bomb_controller_round_three.h"
#include "game/minigames/snowball/level_manager_round_three.h"
#include "game/minigames/snowball/player_controller_round_three.h"
#include "game/shell/game_manager.h"

namespace sb::game {

namespace {

using namespace snowball;

constexpr float kPieceHeight = 0.6f;
constexpr int kPlayerPiece = 22;  // the near row's middle
// Where the bots stand at the start (grid indices), facing the middle.
constexpr int kBotPieces[] = {2, 6, 8, 10, 14, 16, 18, 1, 3, 5, 9};

bool OnGrid(int index) {
  int r = index / kGrid, c = index % kGrid;
  bool corner = (r == 0 || r == kGrid - 1) && (c == 0 || c == kGrid - 1);
  return index >= 0 && index < kGrid * kGrid && !corner;
}

Vec3 PieceCentre(int index) {
  int r = index / kGrid, c = index % kGrid;
  float half = float(kGrid - 1) / 2;
  return {(float(c) - half) * kPitch, -kPieceHeight / 2, (half - float(r)) * kPitch};
}

// Drop orders over the grid (row-major indices, far row first). Each ends with a different
// two pieces standing, so a round cannot stall on a crowded last patch: side by side in the
// middle, near the front, at one side, or two islands far apart.
const std::vector<std::vector<int>>& FallOrders() {
  static const std::vector<std::vector<int>> orders = {
      {1, 2, 3, 9, 14, 19, 23, 22, 21, 15, 10, 5, 6, 8, 18, 16, 7, 17, 11},   // the rim, then inwards
      {1, 2, 3, 5, 6, 7, 8, 9, 10, 15, 14, 19, 11, 13, 21, 23, 16, 18, 22},   // from the far side
      {6, 8, 16, 18, 1, 3, 5, 9, 15, 19, 21, 23, 2, 22, 7, 17, 14, 10, 13},   // holes first
      {5, 10, 15, 1, 21, 6, 11, 16, 2, 22, 7, 17, 3, 23, 19, 9, 12, 8, 18},   // from the left
      {1, 5, 2, 6, 10, 3, 15, 23, 19, 18, 22, 14, 21, 9, 16, 8, 13, 17, 11},  // two corners in
      {12, 7, 11, 13, 17, 6, 8, 16, 18, 2, 22, 10, 14, 1, 3, 5, 21, 23, 9},   // from the middle out
  };
  return orders;
}

Object* SnowballTemplate(Engine& e) {
  Object* t = e.CreateTemplate("Snowball");
  t->SetTag("Bomb");
  t->SetLocalScale(Vec3::One() * kBombStartScale);
  t->Add<BombControllerRoundThree>();
  auto* rb = t->Add<RigidBody>();
  rb->SetKinematic(true);
  rb->SetUseGravity(false);
  rb->SetFreezeRotation(true);
  rb->SetDrag(0.2f);
  // A held snowball sits at its fighter's snowball point turned by (-45, 180, 0); the holder
  // turns back, so the ball stands upright in front of the fighter with its pivot at the ground
  // and its back to the fighter, and grows up and forward from there.
  Quat held = Quat::Euler(-45, 180, 0);
  Quat upright = held.Inverse();
  Vec3 centre = upright * Vec3{0, 0.5f, 0.5f};
  auto* sphere = t->Add<SphereCollider>();
  sphere->SetTrigger(true);
  sphere->SetRadius(0.5f);
  sphere->SetCenter(centre);
  Object* holder = Create("Holder", t);
  holder->SetLocalPosition(centre);
  holder->SetLocalRotation(upright);
  Object* shade = Create("Shade", holder);  // a soft contact shadow under the ball
  shade->SetLocalPosition({0, -0.48f, 0});
  auto* ws = shade->Add<WorldSprite>();
  ws->texture = BuiltinTextures::Disc().id;
  ws->size = {0.9f, 0.9f};
  ws->color = Color::Hex(0x1b2a44, 0.25f);
  ws->facing = SpriteFacing::Flat;
  // The visual part: its local z lies along the fighter's x, so its spin rolls it forward.
  Object* model = Create("Model", holder);
  model->SetLocalEuler({0, 90, 0});
  static std::shared_ptr<MeshData> ball = MakeSphere(0.5f, 18, 12);
  auto* r = model->Add<MeshRenderer>();
  r->mesh = ball;
  r->material = MakeMaterial(Color::Hex(0xf7fbff), Color::Hex(0x1a2230));
  // Two grey flecks so the roll shows.
  fighters::ShapeSphere(model, "Fleck", {0.0f, 0.32f, 0.33f}, 0.08f, Color::Hex(0xb9c8dc));
  fighters::ShapeSphere(model, "Fleck", {0.0f, -0.3f, -0.36f}, 0.07f, Color::Hex(0xb9c8dc));
  return t;
}

PlayerControllerRoundThree* BuildFighter(Engine& e, Object* parent, const std::string& name, bool isAi, Vec3 pos,
                                         float yaw, LevelManagerRoundThree* lm, Object* stockAvatar) {
  fighters::FighterTuning t;
  fighters::FighterBody body = fighters::BuildFighterBody(e, parent, name, isAi, pos, yaw, t);
  auto* pc = body.object->Add<PlayerControllerRoundThree>();
  pc->rb = body.rb;
  pc->isAi = isAi;
  pc->levelManager = lm;
  pc->moveSpeed = isAi ? 1.0f : 4.5f;
  pc->turnSpeed = t.turnSpeed;
  fighters::FighterDressing d = fighters::DressFighter(e, body.object, isAi, t, stockAvatar,
                                                 isAi ? Color::Hex(0xffffff, 0.55f) : Color::Hex(0xffe14d));
  pc->avatarsGO = d.avatars;
  if (d.plane) pc->planeGO = d.plane;
  d.tag->roundTwo = true;
  if (d.punchFx) e.Destroy(d.punchFx);  // nobody punches here
  pc->camMovePosGO = d.closeUp;
  if (d.agent) {
    pc->nav = d.agent;
    d.agent->speed = 3.0f;
  }
  // The snowball point: just in front of the fighter's feet.
  Object* point = Create("BombPos", body.object);
  point->SetLocalPosition({0, 0.02f, 0.45f});
  pc->bombPos = point;
  return pc;
}

}  // namespace

LevelManagerRoundThree* BuildSnowballArena(Engine& e, GameManager& gm, Object* root, const SnowballOptions& options) {
  if (!gm.explosionFx) gm.explosionFx = fighters::EffectTemplate(e, "ExplosionFx", ParticlePresets::Explosion, 3);
  if (!gm.waterExplosionFx) gm.waterExplosionFx = fighters::EffectTemplate(e, "WaterExplosionFx", ParticlePresets::Splash, 3);
  if (!gm.playerSizeUpEffectParticles)
    gm.playerSizeUpEffectParticles = fighters::EffectTemplate(e, "SizeUpFx", ParticlePresets::Sparkles, 1.5f);
  if (!gm.avatarHolder) gm.avatarHolder = fighters::BuildAvatarHolder(e, 8, options.useAvatarModels);

  Object* lmObj = Create("LevelManagerRoundThree", root);
  auto* lm = lmObj->Add<LevelManagerRoundThree>();
  lm->result.game = "snowball";
  lm->result.setsToAnimate = false;
  // Tuning (the folder header says why): a snowball starts 0.4 across, grows 0.3 a second and
  // stops at four times its start; a kill grows a fighter by the same 0.3. Thrown snowballs fly
  // at 11 units a second; a full-size hit sends a fighter about four units.
  lm->scaleFactor = 0.3f;
  lm->speedFactor = 11.0f;
  lm->rotationFactor = 240.0f;
  lm->recoilPower = 10.0f;
  lm->maxBombScale = kBombMaxScale;
  lm->groundAlertMat = MakeMaterial(Color::Hex(0xff4a3d), Color::Hex(0x5a0d08));
  if (gm.roundTwoDirectors.size() < 6) gm.roundTwoDirectors.resize(6);
  gm.roundTwoDirectors[1] = lm;

  // The ground: separate pieces, each on the walkable layer with its wavepoint as its child.
  // A piece's collider spans the full pitch (no gaps for feet or navigation); its look is a
  // little smaller, so the cracks between pieces show where the ground will break.
  Object* ground = Create("Ground", root);
  static std::shared_ptr<MeshData> slab = MakeRoundedBox({kPieceSide, kPieceHeight, kPieceSide}, 0.12f, 2);
  static std::shared_ptr<MeshData> slabCollider = MakeBox({kPitch, kPieceHeight, kPitch});
  static std::shared_ptr<MeshData> underside = MakeBox({kPieceSide * 0.96f, kPieceHeight, kPieceSide * 0.96f});
  std::vector<Object*> pieceAt(size_t(kGrid * kGrid), nullptr);
  for (int i = 0; i < kGrid * kGrid; ++i) {
    if (!OnGrid(i)) continue;
    Object* piece = Create("Ground" + std::to_string(i), ground);
    piece->SetLayer(kWalkableLayer);
    piece->SetLocalPosition(PieceCentre(i));
    auto* r = piece->Add<MeshRenderer>();
    r->mesh = slab;
    r->material = MakeMaterial(Color::Hex(0xeaf6ff));
    auto* mc = piece->Add<MeshCollider>();
    mc->SetMesh(slabCollider);
    Object* under = Create("Underside", piece);
    under->SetLocalPosition({0, -kPieceHeight * 0.7f, 0});
    auto* ur = under->Add<MeshRenderer>();
    ur->mesh = underside;
    ur->material = MakeMaterial(Color::Hex(0x8a9bb0));
    Object* w = Create("Wavepoint" + std::to_string(i), piece);
    w->SetLocalPosition({0, kPieceHeight / 2 + 0.05f, 0});
    lm->wavepoints.push_back(w);
    lm->groundPieces.push_back(piece);
    pieceAt[size_t(i)] = piece;
  }
  for (const std::vector<int>& order : FallOrders()) {
    LevelManagerRoundThree::Sequence seq;
    for (int i : order)
      if (pieceAt[size_t(i)]) seq.sequences.push_back(pieceAt[size_t(i)]);
    lm->fallSequence.push_back(seq);
  }
  auto* surface = ground->Add<NavSurface>();
  surface->buildOnEnable = false;  // the director builds it when the arena starts
  surface->settings.agentRadius = 0.45f;
  surface->settings.cellSize = 0.2f;
  lm->surface = surface;

  // The water around and below.
  minigames::BuildArenaWater(root);

  lm->bombGO = SnowballTemplate(e);

  Object* stock = minigames::PlayerStockAvatar(gm);

  // Bots on pieces round the middle, facing it, hidden until the arrival; the player at the
  // front.
  Object* bots = Create("AIBots", root);
  for (int i = 0; i < options.bots; ++i) {
    Vec3 p = PieceCentre(kBotPieces[size_t(i) % std::size(kBotPieces)]);
    p.y = 0.05f;
    float yaw = std::atan2(-p.x, -p.z) * kRad2Deg;
    PlayerControllerRoundThree* bot = BuildFighter(e, bots, "Bot" + std::to_string(i + 1), true, p, yaw, lm, nullptr);
    bot->GetObject()->SetActive(false);
    lm->allBots.push_back(bot->GetObject());
  }
  Vec3 start = PieceCentre(kPlayerPiece);
  start.y = 0.05f;
  PlayerControllerRoundThree* player = BuildFighter(e, root, "Player", false, start, 0, lm, stock);
  lm->playerObj = player->GetObject();

  Object* cam = minigames::BuildArenaCamera(root, player->GetObject(), {0, 16, -13});
  lm->levelCam = cam;
  return lm;
}

void BuildSnowballRound(Engine& e, GameManager& gm, Object* root) { BuildSnowballArena(e, gm, root); }

}  // namespace sb::game
