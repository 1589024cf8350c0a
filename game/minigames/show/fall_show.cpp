#include "game/minigames/show/fall_show.h"

#include "engine/anim/anim.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/minigames/show/fallwick_manager.h"
#include "game/shell/functional_script.h"
#include "game/ui/result_rules.h"

namespace sb::game {
namespace {

std::shared_ptr<MaterialData> Mat(Color c, bool unlit = false) {
  auto m = std::make_shared<MaterialData>();
  m->baseColor = c;
  m->unlit = unlit;
  m->roughness = 0.6f;
  return m;
}

Object* Shape(Object* parent, const std::string& name, std::shared_ptr<MeshData> mesh, Vec3 pos, Color c) {
  Object* o = parent->GetEngine().Create(name, parent);
  o->SetLocalPosition(pos);
  auto* r = o->Add<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->material = Mat(c);
  return o;
}

// A stand-in avatar when the scene has no stock ones: a round body in `shirt`, a head, a lit
// bomb over the head (hidden until the avatar is marked).
Object* StandInAvatar(Engine& e, const std::string& name, Color shirt) {
  Object* t = e.CreateTemplate(name);
  Object* body = e.Create("AVATAR", t);
  body->Add<Animator>();
  Shape(body, "Body", MakeCapsule(0.35f, 1.1f), {0, 0.55f, 0}, shirt);
  Shape(body, "Head", MakeSphere(0.3f), {0, 1.35f, 0}, Color::Hex(0xffd0a8));
  Object* bomb = Shape(t, "Bomb", MakeSphere(0.32f), {0, 2.1f, 0}, Color::Hex(0x2a2a35));
  Shape(bomb, "Fuse", MakeCylinder(0.05f, 0.25f), {0, 0.38f, 0}, Color::Hex(0xffb020));
  bomb->Get<MeshRenderer>()->SetEmissive(Color::Hex(0x551010));
  bomb->SetActive(false);
  return t;
}

}  // namespace

FallwickManager* BuildFallShow(Engine& e, Object* root, Object* canvas, const FallShowConfig& cfg) {
  auto* fm = root->Add<FallwickManager>();
  fm->danceAnim = MakeShowDanceController();
  // The stage: a wide round platform with a rim, on posts, lit from above.
  Object* stage = e.Create("Stage", root);
  Shape(stage, "Platform", MakeCylinder(9.5f, 0.8f, 48), {0, -0.4f, 0}, Color::Hex(0xffc857));
  Shape(stage, "Rim", MakeTorus(9.5f, 0.35f, 64, 12), {0, 0.02f, 0}, Color::Hex(0xff5d8f));
  Shape(stage, "Carpet", MakeCylinder(7.8f, 0.05f, 48), {0, 0.03f, 0}, Color::Hex(0x7b5cff));
  for (int i = 0; i < 8; ++i) {
    float a = float(i) / 8 * 6.2831853f;
    Shape(stage, results::Num("Post", i), MakeCylinder(0.25f, 5.0f), {std::sin(a) * 10.2f, 1.6f, std::cos(a) * 10.2f},
          i % 2 ? Color::Hex(0x3fd0e0) : Color::White());
    Shape(stage, results::Num("Bulb", i), MakeSphere(0.45f), {std::sin(a) * 10.2f, 4.3f, std::cos(a) * 10.2f},
          Color::Hex(0xfff3a0));
  }
  // A gold crown over the back of the stage that pops up once the eliminations are over: its
  // waiting clip asks the show (three levels up) every quarter second through CheckPlayed.
  Object* crownRig = e.Create("CrownRig", stage);
  crownRig->SetLocalPosition({0, 6.5f, 8.5f});
  Object* crown = e.Create("Crown", crownRig);
  crown->SetLocalScale({0.01f, 0.01f, 0.01f});
  Shape(crown, "Band", MakeTorus(1.0f, 0.25f, 32, 10), {0, 0, 0}, Color::Hex(0xffd23f));
  for (int i = 0; i < 5; ++i) {
    float a = float(i) / 5 * 6.2831853f;
    Shape(crown, results::Num("Point", i), MakeSphere(0.3f), {std::sin(a), 0.45f, std::cos(a)}, Color::Hex(0xffe680));
  }
  static ControllerPtr crownShow = [] {
    AnimatorControllerBuilder b("ShowCrown");
    b.Trigger("Played");
    ClipBuilder waiting("Waiting");
    waiting.Scale("", {{0, Vec3{0.01f, 0.01f, 0.01f}}, {0.25f, Vec3{0.01f, 0.01f, 0.01f}}}).Event(0.2f, "CheckPlayed");
    b.State("Waiting", waiting.Length(0.25f).Loop(true).Build()).Loop(true);
    b.State("Played", ClipBuilder("Played")
                          .Scale("", {{0, Vec3{0.01f, 0.01f, 0.01f}}, {0.3f, Vec3{1.3f, 1.3f, 1.3f}}, {0.45f, Vec3::One()}})
                          .Length(0.45f)
                          .Build())
        .Loop(false);
    b.AnyTransition("Played").WhenTrigger("Played");
    b.DefaultState("Waiting");
    return b.Build();
  }();
  crown->Add<Animator>(crownShow);
  crown->Add<FunctionalScript>();
  Object* water = e.Create("Water", root);
  water->SetLocalPosition({0, -1.2f, 0});
  water->Add<WaterSurface>()->size = 160;
  Object* light = e.Create("Sun", root);
  light->SetLocalEuler({50, -30, 0});
  light->Add<DirectionalLight>();

  // The spots: a crowd in rows, flattened so an avatar's (1, 11, 1) scale stands it upright.
  Object* places = e.Create("Places", root);
  fm->placesParent = places;
  float x0 = -(float(cfg.perRow) - 1) * cfg.spacing * 0.5f, z0 = -(float(cfg.rows) - 1) * cfg.spacing * 0.5f;
  for (int r = 0; r < cfg.rows; ++r)
    for (int c = 0; c < cfg.perRow; ++c) {
      Object* spot = e.Create(results::Num("Spot", r * cfg.perRow + c), places);
      float stagger = (r % 2) ? cfg.spacing * 0.25f : -cfg.spacing * 0.25f;
      spot->SetLocalPosition({x0 + float(c) * cfg.spacing + stagger, 0.05f, z0 + float(r) * cfg.spacing});
      spot->SetLocalScale(Vec3{1, 1.0f / 11.0f, 1} * cfg.avatarSize);
    }

  // The camera rig approaches the player's spot; the camera rides above and behind it.
  Object* rig = e.Create("FallwickCam", root);
  // Wide at first (28 units from the stage's centre), 13 units from the player at the end.
  rig->SetLocalPosition({0, 9.8f, -10.9f});
  Object* cam = e.Create("Camera", rig);
  cam->SetLocalPosition({0, 9, -10});
  cam->LookAt(cam->Position() + Vec3{0, -9, 10});
  auto* camera = cam->Add<Camera>();
  camera->fieldOfView = 50;
  fm->fallwickCam = rig;

  // Effects.
  Object* boom = e.CreateTemplate("ExplosionFx");
  ParticlePresets::Explosion(*boom->Add<ParticleSystem>());
  boom->SetLocalScale(Vec3::One() * 0.6f);
  fm->explosionFx = boom;
  Object* confetti = e.CreateTemplate("FallConfetti");
  confetti->SetLocalPosition({0, 9, 0});
  auto* cps = confetti->Add<ParticleSystem>();
  ParticlePresets::Confetti(*cps);
  cps->burst = 220;
  cps->shapeRadius = 6;
  fm->fallConfettiGO = confetti;

  // The "You" marker: a world-space label over the player.
  Object* you = e.CreateTemplate("YouText");
  auto* wt = you->Add<WorldText>();
  wt->text = "YOU";
  // The marker stands 6.5 units over the spot; its label is drawn just over the head.
  wt->offset = {0, 2.9f * cfg.avatarSize / 1.35f - 6.5f, 0};
  wt->style.fontSize = 64;
  wt->style.color = Color::Hex(0xffd23f);
  wt->style.outline = true;
  fm->youTextGO = you;

  fm->normalPlayerBitmojiPrefab =
      cfg.playerTemplate ? cfg.playerTemplate : StandInAvatar(e, "ShowPlayerAvatar", Color::Hex(0x2f8cff));
  static const uint32_t kShirts[] = {0xff4f6d, 0x3ccf4e, 0xffa21f, 0xb06bff, 0x3fd0e0, 0xffd23f, 0xff7ab8, 0x8e5cff};
  for (int i = 0; i < 8; ++i)
    fm->fallbackAvatars.push_back(StandInAvatar(e, results::Num("ShowCrowdAvatar", i), Color::Hex(kShirts[i])));

  // The counter, in a HUD panel the show shows while it runs.
  Object* hud = UiBuild::Stretch(canvas, "fallwickHud", 0);
  hud->SetActive(false);
  Object* pill = UiBuild::AddImage(hud, "CounterPill", Sprites::Get("pill"), Color{0.12f, 0.05f, 0.32f, 0.85f},
                                   {0.5f, 0}, {0, 160}, {940, 170})->GetObject();
  pill->Get<Image>()->borderScale = 2;
  // Narrower than the pill by the counter's pulse (it swells by a tenth), so the longest count
  // stays inside the pill at the top of every beat.
  Text* counter = UiBuild::AddText(pill, "EliminatedText", "", 72, Color::White(), {0.5f, 0.5f},
                                   {0, -4}, {800, 130});
  counter->outline = true;
  counter->outlineWidth = 4;
  counter->bestFit = true;
  counter->GetObject()->SetTraceName("eliminatedText");
  AnimatorControllerBuilder b("Counter");
  b.Trigger("TextAnim");
  b.State("Idle");
  b.State("TextAnim", Clips::Pulse(0.5f, 0.1f)).Loop(true);
  b.AnyTransition("TextAnim").WhenTrigger("TextAnim");
  b.DefaultState("Idle");
  counter->GetObject()->Add<Animator>()->SetController(b.Build());
  fm->eliminatedText = counter->GetObject();
  fm->hudGO = hud;
  return fm;
}

}  // namespace sb::game
