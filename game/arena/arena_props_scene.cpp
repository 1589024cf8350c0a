#include "game/arena/arena_props_scene.h"

#include <cmath>
#include <algorithm>
#include <memory>
#include <string>

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/arena/arena_props.h"
#include "game/arena/level_manager.h"
#include "game/shell/game_manager.h"

namespace sb::game {

namespace {

using fighters::ShapeBox;
using fighters::ShapeCylinder;
using fighters::ShapeSphere;

const Color kConeOrange = Color::Hex(0xff7a1a);
const Color kStripe = Color::Hex(0xf6f6f0);
const Color kRailRed = Color::Hex(0xe8373f);
const Color kSpikeCore = Color::Hex(0x4d5563);
const Color kSpikeTip = Color::Hex(0xd9dee6);
const Color kMachineYellow = Color::Hex(0xffc21a);
const Color kMachineDark = Color::Hex(0x2b2b33);
const Color kBagRed = Color::Hex(0xd7263d);
const Color kCrushedRed = Color::Hex(0xff4d4d);
const Color kCrushedBlue = Color::Hex(0x3d8bff);

Object* MeshObject(Object* parent, const std::string& name, Vec3 pos, Vec3 scale,
                   const std::shared_ptr<MeshData>& mesh, Color c) {
  Object* o = Create(name, parent);
  o->SetLocalPosition(pos);
  o->SetLocalScale(scale);
  auto* r = o->Add<MeshRenderer>();
  r->mesh = mesh;
  r->material = MakeMaterial(c);
  return o;
}

const std::shared_ptr<MeshData>& ConeMesh() {
  static std::shared_ptr<MeshData> cone = MakeCone(0.5f, 1.0f, 24);
  return cone;
}

float YawTowards(Vec3 from, Vec3 to) { return std::atan2(to.x - from.x, to.z - from.z) * kRad2Deg; }

// ---- the props ----

// A traffic cone that throws fighters back. Its root is at rest scale 1 (the bulge is 1.25).
Object* Cone(Object* floor, LevelManager* lm, const std::string& name, Vec3 at) {
  Object* root = Create(name, floor);
  root->SetTag(kBouncyConeTag);
  root->SetLocalPosition(at);
  auto* col = root->Add<CapsuleCollider>();
  col->SetRadius(0.55f);
  col->SetHeight(1.7f);
  col->SetCenter({0, 0.85f, 0});
  auto* script = root->Add<BounceConeScript>();
  script->levelManager = lm;
  script->defaultScale = 1;
  script->bulgeScale = 1.25f;
  ShapeBox(root, "Base", {0, 0.06f, 0}, {1.3f, 0.12f, 1.3f}, kConeOrange, false);
  MeshObject(root, "Body", {0, 0.12f, 0}, {1.1f, 1.6f, 1.1f}, ConeMesh(), kConeOrange);
  ShapeCylinder(root, "StripeLow", {0, 0.6f, 0}, 0.4f, 0.16f, kStripe, false);
  ShapeCylinder(root, "StripeHigh", {0, 1.05f, 0}, 0.24f, 0.14f, kStripe, false);
  return root;
}

// A bouncy rail segment along local z, `length` long.
Object* Rail(Object* floor, LevelManager* lm, const std::string& name, Vec3 at, float length) {
  Object* root = Create(name, floor);
  root->SetLocalPosition(at);
  auto* col = root->Add<BoxCollider>();
  col->SetSize({0.4f, 0.8f, length});
  col->SetCenter({0, 0.4f, 0});
  auto* script = root->Add<RailBulgeScript>();
  script->levelManager = lm;
  script->bulgeScale = 1.3f;  // a long rail bulging by half would swallow its neighbours
  ShapeBox(root, "Bar", {0, 0.55f, 0}, {0.34f, 0.3f, length}, kRailRed, false);
  ShapeBox(root, "BarLow", {0, 0.22f, 0}, {0.3f, 0.16f, length}, kStripe, false);
  for (float z : {-length * 0.5f + 0.1f, length * 0.5f - 0.1f})
    ShapeBox(root, "Post", {0, 0.35f, z}, {0.2f, 0.7f, 0.2f}, kStripe, false);
  return root;
}

// A spike block: a solid core inside a slightly larger deadly volume, spikes all round.
Object* SpikeBlock(Object* floor, const std::string& name, Vec3 at) {
  Object* root = Create(name, floor);
  root->SetTag(kHazardTag);
  root->SetLocalPosition(at + Vec3{0, 0.55f, 0});
  auto* volume = root->Add<BoxCollider>();
  volume->SetSize({1.5f, 1.3f, 1.5f});
  volume->SetTrigger(true);
  root->Add<SpikesCubeScript>();
  ShapeBox(root, "Core", {0, 0, 0}, {1.0f, 1.0f, 1.0f}, kSpikeCore, true);
  // Spikes on the four sides and the top.
  const Vec3 sides[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
  int n = 0;
  for (Vec3 d : sides)
    for (float off : {-0.25f, 0.25f}) {
      Vec3 side = d.x != 0 ? Vec3{0, 0, off} : Vec3{off, 0, 0};
      Object* s = MeshObject(root, "Spike" + std::to_string(n++), d * 0.5f + side, {0.22f, 0.35f, 0.22f}, ConeMesh(),
                             kSpikeTip);
      // The cone points along its own up: turn it outwards.
      s->SetLocalRotation(Quat::FromTo(Vec3::Up(), d));
    }
  for (float x : {-0.25f, 0.25f})
    for (float z : {-0.25f, 0.25f})
      MeshObject(root, "Spike" + std::to_string(n++), {x, 0.5f, z}, {0.22f, 0.35f, 0.22f}, ConeMesh(), kSpikeTip);
  return root;
}

// A punching machine on the shore facing `towards`: a yellow cabinet whose red bag shoots out
// across the floor in front of it, and the crushed figures it lays out beside itself.
Object* PunchingMachine(Object* floor, LevelManager* lm, const std::string& name, Vec3 at, Vec3 towards,
                        float firstDelay) {
  Object* root = Create(name, floor);
  root->SetLocalPosition(at);
  root->SetLocalEuler({0, YawTowards(at, towards), 0});
  auto* machine = root->Add<PunchingPrefabScript>();
  Object* cabinet = ShapeBox(root, "Cabinet", {0, 0.75f, 0}, {1.3f, 1.5f, 1.0f}, kMachineYellow, true);
  (void)cabinet;
  ShapeBox(root, "Stripe", {0, 1.2f, 0.51f}, {1.32f, 0.18f, 0.02f}, kMachineDark, false);
  ShapeBox(root, "Mouth", {0, 0.8f, 0.51f}, {0.8f, 0.7f, 0.02f}, kMachineDark, false);

  Object* bag = ShapeSphere(root, "PunchBag", {0, 0.8f, 0.9f}, 0.55f, kBagRed);
  ShapeBox(bag, "Rod", {0, 0, -0.9f}, {0.2f, 0.2f, 1.4f}, kMachineDark, false);
  auto* bagVolume = bag->Add<SphereCollider>();
  bagVolume->SetRadius(0.5f);
  bagVolume->SetTrigger(true);
  bagVolume->SetEnabled(false);  // deadly only while it swings
  bag->Add<PunchbagScript>()->pps = machine;
  auto* swing = root->Add<PunchArmSwing>();
  swing->bag = bag;
  swing->levelManager = lm;
  swing->firstDelay = firstDelay;

  Object* zone = Create("PunchZone", root);
  zone->SetTag(kHazardTag);
  zone->SetLocalPosition({0, 0, 0.9f + swing->reach * 0.5f + 0.3f});
  // The bots' paths keep out of the bag's reach: a box that only the navigation sees.
  Object* blocker = Create("NavBlocker", zone);
  blocker->SetLayer(kNavBlockerLayer);
  blocker->SetLocalPosition({0, 0.5f, 0});
  blocker->Add<BoxCollider>()->SetSize({0.8f, 1.0f, swing->reach + 0.8f});

  // Crushed figures: red ones to the machine's left, blue ones to its right, lying flat.
  for (int i = 0; i < 4; ++i) {
    for (bool red : {true, false}) {
      float x = (red ? -1.0f : 1.0f) * (1.05f + 0.45f * float(i));
      Object* fig = Create(std::string(red ? "RedCrushed" : "BlueCrushed") + std::to_string(i), root);
      fig->SetLocalPosition({x, 0.08f, -0.15f});
      Color c = red ? kCrushedRed : kCrushedBlue;
      ShapeBox(fig, "Body", {0, 0, 0}, {0.3f, 0.1f, 0.55f}, c, false);
      ShapeSphere(fig, "Head", {0, 0.02f, 0.38f}, 0.14f, c);
      (red ? machine->redCrushed : machine->blueCrushed).push_back(fig);
    }
  }
  return root;
}

// A pipe standing out of the water, bobbing.
void Pipe(Object* parent, const std::string& name, Vec3 at, float speed, const fighters::ThemeLook& look) {
  Object* pipe = Create(name, parent);
  pipe->SetLocalPosition(at);
  ShapeCylinder(pipe, "Tube", {0, 0, 0}, 0.4f, 2.0f, look.prop, false);
  ShapeCylinder(pipe, "Lip", {0, 1.0f, 0}, 0.48f, 0.16f, look.propAlt, false);
  auto* t = pipe->Add<TubesController>();
  t->speed = speed;
  t->amount = 0.35f;
}

// A balloon on a post: post > string > balloon, the balloon lifted up to the set's root at start
// so its wiggle is its own and not the post's.
void Balloon(Object* set, const std::string& name, Vec3 at, Color c, float phase) {
  Object* post = Create(name, set);
  post->SetLocalPosition(at);
  ShapeBox(post, "Pole", {0, 0.5f, 0}, {0.12f, 1.0f, 0.12f}, kStripe, false);
  Object* string = Create("String", post);
  string->SetLocalPosition({0, 1.0f, 0});
  ShapeBox(string, "Line", {0, 0.35f, 0}, {0.03f, 0.7f, 0.03f}, kStripe, false);
  Object* balloon = ShapeSphere(string, "Balloon", {0, 1.0f, 0}, 0.45f, c);
  balloon->Add<UnparentGroundObjects>();
  auto* wiggle = balloon->Add<BalloonAnimation>();
  wiggle->wiggleSpeed = 3.0f;
  wiggle->scaleMultiplier = 0.08f;
  wiggle->angle = phase;
}

// A pinwheel or windmill: blades spinning about an axis that faces the arena camera.
void Spinner(Object* parent, const std::string& name, Vec3 at, float height, float size, float speed, Color blades,
             Color hub) {
  Object* root = Create(name, parent);
  root->SetLocalPosition(at);
  ShapeCylinder(root, "Mast", {0, height * 0.5f, 0}, 0.08f + size * 0.05f, height, kStripe, false);
  Object* head = Create("Head", root);
  head->SetLocalPosition({0, height, -0.15f});
  head->SetLocalEuler({-90, 0, 0});  // the head's up axis points at the camera behind the arena
  head->Add<Rotator>()->speed = speed;
  for (int i = 0; i < 4; ++i) {
    Object* blade = Create("Blade" + std::to_string(i), head);
    blade->SetLocalEuler({0, 90.0f * float(i), 0});
    ShapeBox(blade, "Sail", {size * 0.5f, 0, 0.1f}, {size, 0.05f, size * 0.3f}, (i & 1) ? blades : kStripe, false);
  }
  ShapeSphere(head, "Hub", {0, 0, 0}, 0.12f + size * 0.05f, hub);
}

void IslandProps(Object* props, Object* solids, LevelManager* lm, const fighters::ThemeLook& look) {
  // Two stretches of the shore, north and south, guarded by cones: a fighter knocked that way
  // bounces back in. The fountains' sides stay open.
  int n = 0;
  for (float deg : {-16.0f, 0.0f, 16.0f, 164.0f, 180.0f, 196.0f}) {
    float a = deg * kDeg2Rad;
    Cone(solids, lm, "BounceCone" + std::to_string(n++), {7.9f * std::sin(a), 0, 7.9f * std::cos(a)});
  }
  const Vec3 pipes[] = {{10.6f, -1.6f, -1.5f}, {-10.4f, -1.6f, -3.0f}, {-8.0f, -1.6f, 7.6f}, {7.4f, -1.6f, -8.0f}};
  for (size_t i = 0; i < std::size(pipes); ++i) Pipe(props, "Pipe" + std::to_string(i), pipes[i], 1.2f + 0.3f * float(i), look);
  Object* balloons = Create("Balloons", props);
  const Vec3 posts[] = {{7.6f, 0, -3.0f}, {-7.6f, 0, 3.6f}, {5.8f, 0, 6.2f}, {-5.9f, 0, -6.4f}};
  const Color colours[] = {Color::Hex(0xff5c8a), Color::Hex(0x5cc8ff), Color::Hex(0xffd23f), Color::Hex(0x8aff5c)};
  for (size_t i = 0; i < std::size(posts); ++i)
    Balloon(balloons, "BalloonPost" + std::to_string(i), posts[i], colours[i], float(i) * 0.8f);
  Spinner(props, "Windmill", {0, -0.85f, 12.5f}, 4.5f, 1.8f, 60, look.propAlt, kMachineDark);
}

void CrossProps(Object* props, Object* solids, LevelManager* lm, const fighters::ThemeLook& look) {
  int n = 0;
  for (float side : {-3.15f, 3.15f})
    for (float dir : {-1.0f, 1.0f})
      for (float z : {5.2f, 7.4f, 9.6f}) Rail(solids, lm, "BounceRail" + std::to_string(n++), {side, 0, dir * z}, 2.0f);
  SpikeBlock(solids, "SpikeBlockEast", {9.6f, 0, 1.4f});
  SpikeBlock(solids, "SpikeBlockWest", {-9.6f, 0, -1.4f});
  int s = 0;
  for (float side : {-3.5f, 3.5f})
    for (float dir : {-1.0f, 1.0f})
      Spinner(props, "Pinwheel" + std::to_string(s++), {side, 0, dir * 11.6f}, 1.6f, 0.5f, 140, look.prop, kRailRed);
  const Vec3 pipes[] = {{7.0f, -1.6f, 7.0f}, {-7.0f, -1.6f, 7.0f}, {7.0f, -1.6f, -7.0f}, {-7.0f, -1.6f, -7.0f}};
  for (size_t i = 0; i < std::size(pipes); ++i) Pipe(props, "Pipe" + std::to_string(i), pipes[i], 1.3f + 0.25f * float(i), look);
}

void SquareProps(Object* props, Object* solids, LevelManager* lm, const fighters::ThemeLook& look) {
  // Clear of the wavepoints (bombs and power-ups never lie in a machine's reach or on a spike).
  PunchingMachine(solids, lm, "PunchingMachineEast", {9.35f, 0, 3.2f}, {0, 0, 3.2f}, 1.5f);
  PunchingMachine(solids, lm, "PunchingMachineNorth", {-3.2f, 0, 9.35f}, {-3.2f, 0, 0}, 3.0f);
  SpikeBlock(solids, "SpikeBlock", {3.7f, 0, 3.7f});
  Object* balloons = Create("Balloons", props);
  const Vec3 posts[] = {{8.6f, 0, 8.6f}, {-8.6f, 0, 8.6f}, {8.6f, 0, -8.6f}, {-8.6f, 0, -8.6f}};
  const Color colours[] = {Color::Hex(0xff5c8a), Color::Hex(0x5cc8ff), Color::Hex(0xffd23f), Color::Hex(0xb07cff)};
  for (size_t i = 0; i < std::size(posts); ++i)
    Balloon(balloons, "BalloonPost" + std::to_string(i), posts[i], colours[i], float(i) * 1.1f);
  Spinner(props, "Windmill", {0, -0.85f, 12.0f}, 4.0f, 1.6f, 50, look.propAlt, kMachineDark);
}

}  // namespace

Object* BuildArenaProps(Object* arenaRoot, Object* floor, LevelManager* lm, int shape,
                        const fighters::ThemeLook& look) {
  PhysicsWorld& world = PhysicsWorld::Install(arenaRoot->GetEngine());
  for (int layer = 0; layer < 32; ++layer) world.SetLayerCollision(kNavBlockerLayer, layer, false);
  Object* props = Create("Props", arenaRoot);
  Object* solids = Create("PropSolids", floor);
  switch (shape) {
    case 1: CrossProps(props, solids, lm, look); break;
    case 2: SquareProps(props, solids, lm, look); break;
    default: IslandProps(props, solids, lm, look); break;
  }
  return props;
}

// ---- the punching machine's swing ----

// Started whenever the machine shows (hiding an arena ends its tasks), from the bag's rest.
void PunchArmSwing::OnEnable() {
  Object* b = bag.Get();
  if (!b) return;
  if (!restKnown_) {
    rest_ = b->LocalPosition();
    restKnown_ = true;
  }
  Tweens::KillAll(b);
  b->SetLocalPosition(rest_);
  if (auto* volume = b->Get<SphereCollider>()) volume->SetEnabled(false);
  swinging = false;
  StartTask(SwingCr());
}

Task PunchArmSwing::SwingCr() {
  co_await WaitUntil{[] {
    GameManager* gm = GameManager::Instance();
    return gm && gm->gameStarted;
  }};
  co_await Wait{firstDelay};
  Object* b = bag.Get();
  if (!b) co_return;
  Vec3 rest = rest_;
  auto* volume = b->Get<SphereCollider>();
  for (;;) {
    if (!levelManager || levelManager->completed || levelManager->playerLost) break;
    // Wind up (a clear warning), shoot out, hold, come back.
    swinging = true;
    Tweens::MoveLocal(b, rest + Vec3{0, 0, -0.35f}, 0.45f).SetEase(Ease::InOutQuad);
    co_await Wait{0.45f};
    if (volume) volume->SetEnabled(true);
    Tweens::MoveLocal(b, rest + Vec3{0, 0, reach}, 0.14f).SetEase(Ease::OutQuad);
    co_await Wait{0.4f};
    if (volume) volume->SetEnabled(false);
    Tweens::MoveLocal(b, rest, 0.55f).SetEase(Ease::InOutQuad);
    co_await Wait{0.55f};
    swinging = false;
    co_await Wait{std::max(0.2f, period - 1.4f)};
  }
  if (volume) volume->SetEnabled(false);
  swinging = false;
}

}  // namespace sb::game
