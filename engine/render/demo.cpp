// A small scene that shows off the renderer: a round island of tiles in moving water, toy-like
// fighters with rings under them, a few props, sparkles and a turning sky. The runner shows it
// until the game's own scenes exist, and the benchmark draws a bigger version of it.
#include <cmath>

#include "engine/render/render.h"

namespace sb {
namespace {

// Bobs and turns its object gently so the demo is alive.
class DemoBob : public ComponentOf<DemoBob> {
 public:
  float height = 0.15f, speed = 2.0f, spin = 0.0f, phase = 0.0f;
  Vec3 base;
  bool baseSet = false;
  void Update() override {
    if (!baseSet) { base = Obj().LocalPosition(); baseSet = true; }
    float t = float(GameTime().time) * speed + phase;
    Obj().SetLocalPosition(base + Vec3{0, std::fabs(std::sin(t)) * height, 0});
    if (spin != 0) Obj().Rotate({0, spin * GameTime().deltaTime, 0});
  }
};

MeshRenderer* Shape(Object* parent, const char* name, std::shared_ptr<MeshData> mesh, Color c, Vec3 pos,
                    Vec3 euler = {}, Vec3 scale = Vec3::One()) {
  Object* o = Create(name, parent);
  o->SetLocalPosition(pos);
  o->SetLocalEuler(euler);
  o->SetLocalScale(scale);
  auto* r = o->Add<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->material = MakeMaterial(c);
  return r;
}

}  // namespace

void BuildRenderDemo(Engine& engine) {
  (void)engine;
  Object* world = Create("RenderDemo");

  Object* sun = Create("Sun", world);
  sun->SetEuler({45, 65, 0});
  sun->Add<DirectionalLight>()->shadowStrength = 0.6f;
  auto* amb = Create("Ambient", world)->Add<SceneAmbient>();
  amb->fogStart = 35;
  amb->fogEnd = 140;
  Create("Sky", world)->Add<SkyDome>();

  Object* camObj = Create("Main Camera", world);
  camObj->SetPosition({0, 11.5f, -21.0f});
  camObj->LookAt({0, 0, 2.5f});
  camObj->Add<Camera>()->fieldOfView = 50;

  auto* water = Create("Water", world)->Add<WaterSurface>();
  water->GetObject()->SetPosition({0, -0.35f, 0});
  water->foam.push_back({0, 0, 7.9f});
  water->foam.push_back({-13, 9, 2.2f});

  // The island: a sandy base and a disc of chunky tiles in two greens.
  Object* island = Create("Island", world);
  Shape(island, "Sand", MakeCylinder(7.9f, 1.6f, 48), Color::Hex(0xf3d9a4), {0, -0.95f, 0});
  auto tile = MakeRoundedBox({1.9f, 0.5f, 1.9f}, 0.18f, 3);
  int n = 0;
  for (int z = -4; z < 4; ++z)
    for (int x = -4; x < 4; ++x) {
      float cx = x * 2.0f + 1.0f, cz = z * 2.0f + 1.0f;
      if (cx * cx + cz * cz > 7.0f * 7.0f) continue;
      Color c = ((x + z) & 1) ? Color::Hex(0x7ed957) : Color::Hex(0x5cc94a);
      Shape(island, "Tile", tile, c, {cx, -0.1f, cz});
      ++n;
    }

  // A little rock island with a palm-ish tree, off the coast.
  Shape(world, "Rock", MakeSphere(2.2f, 20, 12), Color::Hex(0xb8a48a), {-13, -1.2f, 9}, {}, {1, 0.6f, 1});
  Shape(world, "Trunk", MakeCylinder(0.18f, 2.6f, 10), Color::Hex(0x9a6b3f), {-13, 1.0f, 9}, {0, 0, 8});
  Shape(world, "Leaves", MakeCone(1.3f, 1.4f, 16), Color::Hex(0x3fbf5f), {-12.8f, 2.1f, 9});

  // Props on the island.
  const Color propColors[] = {Color::Hex(0xff7a59), Color::Hex(0xffc93c), Color::Hex(0x6fc3ff), Color::Hex(0xc18cff)};
  for (int i = 0; i < 6; ++i) {
    float a = i * kPi / 3.0f + 0.4f;
    Vec3 p{std::cos(a) * 5.6f, 0.15f, std::sin(a) * 5.6f};
    if (i % 2 == 0) {
      Shape(world, "Barrel", MakeCylinder(0.45f, 0.9f, 20), propColors[i % 4], p + Vec3{0, 0.45f, 0});
    } else {
      Shape(world, "Crate", MakeRoundedBox({0.9f, 0.9f, 0.9f}, 0.12f, 3), propColors[i % 4], p + Vec3{0, 0.45f, 0},
            {0, a * 40.0f, 0});
    }
  }
  auto* ring = Shape(world, "Donut", MakeTorus(0.9f, 0.3f, 36, 14), Color::Hex(0xff6fae), {0, 1.2f, 4.2f}, {70, 0, 0});
  ring->GetObject()->Add<DemoBob>()->spin = 40.0f;

  // Fighters: capsule bodies with round heads and eyes, a ring on the ground under each.
  const Color bodies[] = {Color::Hex(0xff4d4d), Color::Hex(0x4da6ff), Color::Hex(0xffd24d), Color::Hex(0x5ce65c),
                          Color::Hex(0xb36bff)};
  auto body = MakeCapsule(0.42f, 1.3f, 20, 6);
  auto head = MakeSphere(0.36f, 20, 14);
  auto eye = MakeSphere(0.07f, 10, 6);
  for (int i = 0; i < 5; ++i) {
    float a = i * 2.0f * kPi / 5.0f + 0.3f;
    Object* f = Create("Fighter", world);
    f->SetPosition({std::cos(a) * 3.0f, 0.15f, std::sin(a) * 3.0f - 0.5f});
    f->SetRotation(Quat::LookRotation(Vec3{0, 0, -1} + Vec3{std::cos(a), 0, 0} * 0.4f));
    auto* bob = f->Add<DemoBob>();
    bob->phase = float(i) * 1.3f;
    bob->height = 0.25f;
    bob->speed = 3.0f;
    Shape(f, "Body", body, bodies[i], {0, 0.65f, 0});
    Shape(f, "Head", head, Color::Hex(0xffd9b8), {0, 1.55f, 0});
    Shape(f, "EyeL", eye, Color::Hex(0x222222), {-0.13f, 1.6f, 0.31f});
    Shape(f, "EyeR", eye, Color::Hex(0x222222), {0.13f, 1.6f, 0.31f});
    Object* r = Create("Ring", world);
    r->SetPosition(f->Position() + Vec3{0, 0.17f, 0});
    auto* s = r->Add<WorldSprite>();
    s->texture = BuiltinTextures::Ring().id;
    s->size = {1.5f, 1.5f};
    s->color = i == 0 ? Color::Hex(0x4dff88, 0.9f) : Color::Hex(0xff5050, 0.75f);
  }

  // A sparkle fountain over the middle, a splash of confetti and a line between two fighters.
  Object* sparkle = Create("Sparkles", world);
  sparkle->SetPosition({0, 1.2f, 1.0f});
  auto* ps = sparkle->Add<ParticleSystem>();
  ParticlePresets::Sparkles(*ps);
  ps->rate = 30;
  Object* conf = Create("Confetti", world);
  conf->SetPosition({3.5f, 0.5f, 3.5f});
  auto* cps = conf->Add<ParticleSystem>();
  ParticlePresets::Confetti(*cps);
  cps->loop = true;
  cps->rate = 25;
  cps->burst = 30;
  cps->endAction = ParticleEnd::None;
  Object* lineObj = Create("Tether", world);
  auto* line = lineObj->Add<LineRenderer>();
  line->SetPositions({-2.5f, 1.0f, -2.0f}, {2.5f, 1.0f, -2.0f});
  line->startWidth = 0.12f;
  line->endWidth = 0.03f;
  line->startColor = Color::Hex(0xffe066);
  line->endColor = Color::Hex(0xff7a59, 0.6f);
}

}  // namespace sb
