#include "app/demo_scene.h"

#include <memory>

#include "engine/anim/anim.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace sb::app {
namespace {

// Reports a crate's first landing in the log, with where it landed, and plays its bump sound.
class CrateLanding : public ComponentOf<CrateLanding> {
 public:
  std::shared_ptr<SoundTable> sounds;
  bool landed = false;
  void OnCollisionEnter(const Collision& c) override {
    if (sounds) sounds->Play("Bounce");
    if (landed) return;
    landed = true;
    Vec3 p = Obj().Position();
    LogInfo("demo", Obj().Name(), " hit ", c.other ? c.other->Name() : std::string("?"), " at (", p.x, ", ", p.y,
            ", ", p.z, ")");
  }
};

// A row of the stock avatars, each running, punching, celebrating or dancing in place.
class AvatarShowcase : public ComponentOf<AvatarShowcase> {
 public:
  void Start() override {
    ModelCache cache([](const std::string& path, size_t maxBytes, std::vector<uint8_t>* bytes, std::string* err) {
      auto data = Files::ReadAll(path, maxBytes);
      if (!data) {
        *err = "cannot read " + path;
        return false;
      }
      bytes->assign(data->begin(), data->end());
      return true;
    });
    const char* states[] = {"Run", "Attack", "Dance0", "Dance1", "Dance2", "Dance3", "Dance4", "Won"};
    for (int i = 0; i < 8; ++i) {
      std::string err;
      std::string path = Paths::Assets() + "/Models/Avatars/Avatar" + std::to_string(i) + ".glb";
      ModelPtr model = cache.Load(path, &err);
      if (!model) {
        LogWarn("demo", "avatar ", i, " not shown: ", err);
        continue;
      }
      Object* avatar = InstantiateModel(Obj().GetEngine(), *model, &Obj(), &err);
      if (!avatar) continue;
      avatar->SetLocalPosition({-5.6f + i * 1.6f, 0.15f, -5.6f});
      avatar->SetLocalScale({1.3f, 1.3f, 1.3f});
      avatar->SetLocalEuler({0, 180, 0});
      Object* rig = avatar->Find("RootNode/AVATAR");
      auto* clips = avatar->Get<ModelClips>();
      if (!rig || !clips) continue;
      auto controller = AnimatorControllerBuilder("showcase").StatesFromClips(clips->clips).Build();
      auto* anim = rig->Add<Animator>(controller);
      std::string state = states[i];
      anim->Play(state);
      // A punch plays once; throw it again and again.
      if (state == "Attack") Repeat(1.1f, [ref = Ref<Animator>(anim)] { if (ref) ref->Play("Attack"); });
    }
  }
};

// Drops crates from a template at random spots and clears them away again; shows and hides a
// traced panel on a timer.
class DemoDirector : public ComponentOf<DemoDirector> {
 public:
  ObjRef crateTemplate;
  ObjRef panel;
  int spawned = 0;

  void Start() override {
    // Count the runs in the profile, and give the crates a landing sound.
    Prefs::Get().SetInt("DemoRuns", Prefs::Get().GetInt("DemoRuns", 0) + 1);
    sounds_ = std::make_shared<SoundTable>();
    sounds_->Add({.name = "Bounce", .clip = Paths::Assets() + "/sounds/Bounce.wav", .volume = 0.7f});
    Repeat(0.5f, [this] { SpawnCrate(); });
    StartTask(PanelCr());
  }

 private:
  void SpawnCrate() {
    if (!crateTemplate) return;
    Random& rnd = Obj().GetEngine().Rand();
    Vec3 at{rnd.Range(-4.0f, 4.0f), 8.0f, rnd.Range(-3.0f, 5.0f)};
    Object* crate = Obj().GetEngine().CloneAt(crateTemplate.Get(), at, Quat::Euler(0, rnd.Range(0.0f, 360.0f), 0));
    crate->SetName("Crate" + std::to_string(++spawned));
    crate->Get<CrateLanding>()->sounds = sounds_;
    Tweens::Scale(crate, 0.0f, 0.3f).SetDelay(2.7f).SetEase(Ease::InBack);
    Obj().GetEngine().Destroy(crate, 3.0f);
  }

  std::shared_ptr<SoundTable> sounds_;

  Task PanelCr() {
    for (;;) {
      co_await Wait{3.0f};
      if (panel) panel->SetActive(!panel->ActiveSelf());
    }
  }
};

// A panel with a title, a press counter and a button, and the joystick under the pointer.
void BuildDemoUi(Engine& e) {
  Object* canvas = UiBuild::CanvasRoot(e, "DemoCanvas");
  Object* panel = UiBuild::Node(canvas, "DemoMenu", {0.5f, 0.0f}, {0, 120}, {900, 420});
  UiBuild::AddImage(panel, "Back", Sprites::Get("panel"), Color::Hex(0x2a6fdb, 0.92f), {0.5f, 0.5f}, {0, 0},
                    {900, 420});
  UiBuild::AddText(panel, "Title", "Splash Brawl", 96, Color::White(), {0.5f, 0.0f}, {0, 40}, {860, 120});
  Text* counter = UiBuild::AddText(panel, "Counter", "Tap the button!", 52, Color::Hex(0xffe066), {0.5f, 0.0f},
                                   {0, 170}, {860, 80});
  counter->GetObject()->SetTraceName("demoCounter");
  auto presses = std::make_shared<int>(0);
  Ref<Text> counterRef(counter);
  UiBuild::AddButton(panel, "DemoButton", "PRESS ME", Color::Hex(0x3ccf4e), {0.5f, 0.0f}, {0, 270}, {520, 120},
                     [presses, counterRef] {
                       ++*presses;
                       if (counterRef) counterRef->SetText("Pressed " + std::to_string(*presses) + "x");
                     });
  Object* stickArea = UiBuild::Node(canvas, "JoystickArea", {0.5f, 1.0f}, {0, -40}, {1080, 900});
  UiBuild::AddJoystick(stickArea, "Joystick");
}

void BuildDemo(Engine& e) {
  BuildDemoUi(e);
  // A floor on the walkable layer, and falling, tumbling crates that collide with it and each other.
  BuildRenderDemo(e);
  e.Create("Avatars")->Add<AvatarShowcase>();
  Object* floor = e.Create("Floor");
  floor->SetLayer(11);
  floor->SetLocalPosition({0, -0.35f, 0});
  floor->Add<BoxCollider>()->SetSize({14, 1, 14});

  Object* tmpl = e.CreateTemplate("CrateTemplate");
  tmpl->Add<BoxCollider>()->SetSize({1, 1, 1});
  auto* body = tmpl->Add<RigidBody>();
  body->SetMass(2);
  tmpl->Add<CrateLanding>();
  auto* look = tmpl->Add<MeshRenderer>();
  look->mesh = MakeRoundedBox({1, 1, 1}, 0.12f, 3);
  look->material = MakeMaterial(Color::Hex(0xffb347));

  Object* director = e.Create("DemoDirector");
  auto* d = director->Add<DemoDirector>();
  d->crateTemplate = tmpl;
  Object* panel = e.Create("DemoPanel");
  panel->SetTraceName("demoPanel");
  d->panel = panel;
}

}  // namespace

void RegisterDemoScenes(Engine& engine) { engine.RegisterScene(0, "demo", BuildDemo); }

}  // namespace sb::app
