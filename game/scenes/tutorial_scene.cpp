// Scene 2: the tutorial. Two stages in the same water: the punch stage (a round island with the
// player's fighter carrying the balloon, one safe bot in the middle and three bombed ones near
// the edge, and the prompts' trigger in front of the player) and, hidden until the bomb phase,
// the bomb stage further along (the player's second fighter with the bomb, bots roaming a ring
// of wavepoints near the edge, the 3D text over the middle). Each stage has its own camera, so
// the camera shown is the stage's. The UI: the start panel, the prompts, the kill counter, the
// countdown (its clip calls BurstBalloons), the completed panel (its clip calls TutorialDone),
// the loading overlay and the joystick.
//
// Every component reacts once its object is first active, so the director is added last: the
// fighters' start (which reads its colours) runs before its own start hides the bomb stage.
#include <cmath>

#include "engine/anim/anim.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/fighters/arena_camera.h"
#include "game/fighters/avatar_kit.h"
#include "game/fighters/dressing.h"
#include "game/fighters/templates.h"
#include "game/minigames/common/round_two_scene.h"
#include "game/scenes/kit.h"
#include "game/scenes/scenes.h"
#include "game/scenes/sky.h"
#include "game/shell/audio_manager.h"
#include "game/shell/functional_script.h"
#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorial_autoplay.h"
#include "game/ui/palette.h"

namespace sb::game {
namespace {

using namespace look;

constexpr float kIslandRadius = 10;
constexpr float kPlayerBound = 6.5f;          // the player's fighters stay this far from the middle
// The bomb stage is smaller and its punches harder: the roaming bots are knocked out from
// anywhere near the middle in a punch or two.
constexpr float kBombIslandRadius = 8;
constexpr float kBombPlayerBound = 5;
constexpr Vec3 kBombStage{0, 0, 60};          // where the second stage stands
constexpr Vec3 kCameraOffset{0, 17, -14};  // from the fighter, looking down at 50 degrees
constexpr Vec3 kCloseUp{0, 6.8f, -5.6f};            // the close-up: the same view, much nearer

struct Fighter {
  Object* object = nullptr;
  fighters::FighterDressing dressing;
  fighters::WornAvatar worn;
  Object* carried = nullptr;  // the stock avatar's bomb: the balloon or the bomb it carries
};

Object* CarriedBomb(const fighters::WornAvatar& w) {
  auto* ac = w.model ? w.model->Get<AvatarComponents>() : nullptr;
  return ac ? ac->bombGO.Get() : nullptr;
}

// The player's fighter of one phase, facing +z.
Fighter BuildPlayer(Engine& e, Object* stage, const std::string& name, Vec3 pos, Object* stockAvatar) {
  fighters::FighterTuning t;
  Fighter f;
  f.object = fighters::BuildFighterBody(e, stage, name, false, pos, 0, t).object;
  f.dressing = fighters::DressFighter(e, f.object, false, t, stockAvatar, Color::White());
  f.worn = fighters::WearPlayerStockAvatar(f.dressing.plane, nullptr);
  f.carried = CarriedBomb(f.worn);
  return f;
}

Fighter BuildBot(Engine& e, Object* parent, const std::string& name, Vec3 pos, float yaw, Object* holder) {
  fighters::FighterTuning t;
  Fighter f;
  f.object = fighters::BuildFighterBody(e, parent, name, true, pos, yaw, t).object;
  f.dressing = fighters::DressFighter(e, f.object, true, t, nullptr, Color::White());
  f.dressing.tag->GetObject()->SetActive(false);  // tutorial bots go unnamed
  f.worn = fighters::WearRandomStockAvatar(e, holder, f.dressing.avatars, "tutorial");
  f.carried = CarriedBomb(f.worn);
  return f;
}

TutorialAI* AddBot(const Fighter& f) {
  auto* ai = f.object->Add<TutorialAI>();
  ai->indicatorGO = f.dressing.indicator;
  ai->balloonGO = f.carried;
  ai->anim = f.worn.anim;
  ai->nav = f.dressing.agent;
  return ai;
}

float YawTowardsMiddle(Vec3 p) { return std::atan2(-p.x, -p.z) * kRad2Deg; }

// A controller that plays one clip once, from its first showing.
ControllerPtr OneShot(const std::string& name, ClipPtr clip) {
  AnimatorControllerBuilder cb(name);
  cb.State(clip->name, clip).Loop(false);
  cb.DefaultState(clip->name);
  return cb.Build();
}

// The countdown before the bomb phase: 3, 2, 1 (a pop each), then the burst and away.
ControllerPtr CountdownController() {
  static ControllerPtr c = [] {
    ClipBuilder b("Countdown");
    b.Length(3.0f);
    for (int i = 0; i < 3; ++i) {
      float t = float(i);
      b.Event(t, "SetTextAs", 3 - i);
      b.ScaleEased("", Vec3{1.6f, 1.6f, 1}, Vec3::One(), t, t + 0.3f, Ease::OutBack);
    }
    b.Event(3.0f, "BurstBalloons");
    b.Event(3.0f, "SetThisUnactive");
    return OneShot("TutorialCountdown", b.Build());
  }();
  return c;
}

// The completed card pops in, stays a moment, then hands over to the game.
ControllerPtr CompletedController() {
  static ControllerPtr c = OneShot("TutorialCompleted", ClipBuilder("Completed")
                                                            .Length(2.2f)
                                                            .ScaleEased("Card", Vec3{0.3f, 0.3f, 1}, Vec3::One(), 0,
                                                                        0.35f, Ease::OutBack)
                                                            .Event(2.2f, "TutorialDone")
                                                            .Build());
  return c;
}

// "+1 Size Up!" rising from the kill counter and shrinking away, then gone.
ControllerPtr SizeUpController() {
  static ControllerPtr c = OneShot("TutorialSizeUp", ClipBuilder("SizeUp")
                                                         .Length(0.9f)
                                                         .PositionEased("Text", Vec3{0, 0, 0}, Vec3{0, -70, 0}, 0,
                                                                        0.9f, Ease::OutCubic)
                                                         .ScaleEased("Text", Vec3::One(), Vec3{0.2f, 0.2f, 1}, 0.6f,
                                                                     0.9f, Ease::InCubic)
                                                         .Event(0.9f, "DestroyThis")
                                                         .Build());
  return c;
}

void Animate(Object* o, ControllerPtr controller, Object* tutorial) {
  o->Add<Animator>()->SetController(std::move(controller));
  o->Add<FunctionalScript>()->tutorialTarget = tutorial;
}

struct Stage {
  Object* root = nullptr;
  Object* ground = nullptr;
  Object* cam = nullptr;
};

Stage BuildStage(Object* parent, const std::string& name, Vec3 at, float radius, Color top) {
  Stage s;
  s.root = Create(name, parent);
  s.root->SetLocalPosition(at);
  s.ground = minigames::BuildRoundIsland(s.root, radius, top);
  return s;
}

}  // namespace

void BuildTutorialScene(Engine& e, const TutorialSceneOptions& options) {
  // The first audio manager survives into the game scene (whose own then removes itself).
  Object* audio = e.Create("AudioManager");
  audio->SetTag("AudioManager");
  audio->Add<AudioManager>();
  BuildSky(e);
  Object* waterFx = fighters::EffectTemplate(e, "WaterExplosionFx", ParticlePresets::Splash, 3);
  Object* growthFx = fighters::EffectTemplate(e, "SizeUpFx", ParticlePresets::Sparkles, 1.5f);
  Object* holder = fighters::BuildAvatarHolder(e, 8, options.useAvatarModels);
  auto* avatars = holder->Get<AvatarHolder>();
  Object* stock = avatars && !avatars->avatarPrefabs.empty() ? avatars->avatarPrefabs[0].Get() : nullptr;

  Object* root = e.Create("Tutorial");
  root->SetTraceName("tutorialScene");
  root->SetActive(false);
  Object* director = e.Create("TutorialManager");  // filled below, switched on last
  director->SetActive(false);
  minigames::BuildArenaWater(root);

  // ---- the punch stage ----
  Stage punch = BuildStage(root, "PunchTutorial", {}, kIslandRadius, Color::Hex(0x7bd389));
  punch.root->SetTraceName("punchTutorialGO");
  Fighter one = BuildPlayer(e, punch.root, "Player", {0, 0.05f, -6}, stock);
  auto* pcOne = one.object->Add<TutorialCharacter>();
  pcOne->roundOne = true;
  pcOne->moveSpeed = 6;
  pcOne->punchForce = 18;
  pcOne->xClamp = {-kPlayerBound, kPlayerBound};
  pcOne->zClamp = {-kPlayerBound, kPlayerBound};
  pcOne->balloonGO = one.carried;
  pcOne->indicatorGO = one.dressing.indicator;
  pcOne->anim = one.worn.anim;
  punch.cam = minigames::BuildArenaCamera(punch.root, one.object, kCameraOffset);
  punch.cam->SetName("RoundOneCam");
  one.dressing.tag->cameraToLookAt = punch.cam;

  Object* bots = Create("PunchBots", punch.root);
  {
    // The safe one in the middle (it keeps to the stage: punching it is the hand-over) and three
    // bombed ones near the edge, where one punch sends them into the water.
    struct Spot {
      Vec3 pos;
      bool bombed;
    } spots[] = {{{0, 0.05f, 2.5f}, false}, {{-7, 0.05f, 1}, true}, {{7, 0.05f, 1}, true}, {{0, 0.05f, 7.2f}, true}};
    int n = 0;
    for (const Spot& s : spots) {
      Fighter f = BuildBot(e, bots, "PunchBot" + std::to_string(++n), s.pos, YawTowardsMiddle(s.pos) + 180, holder);
      if (f.dressing.agent) f.dressing.agent->SetEnabled(false);  // they stand
      TutorialAI* ai = AddBot(f);
      ai->isBombed = s.bombed;
      ai->clampPos = !s.bombed;
      ai->xClamp = {-3, 3};
      ai->zClamp = {-3, 6};
    }
  }
  // The prompts' trigger, across the stage in front of the player.
  Object* cube = Create("HitCube", punch.root);
  cube->SetLocalPosition({0, 1, -3.5f});
  auto* cubeBox = cube->Add<BoxCollider>();
  cubeBox->SetSize({2 * kIslandRadius, 2, 1});
  cubeBox->SetTrigger(true);
  cube->Add<TutorialHitCube>()->stateIndex = 1;

  // ---- the bomb stage ----
  Stage bomb = BuildStage(root, "BombTutorial", kBombStage, kBombIslandRadius, Color::Hex(0xf2c94c));
  bomb.root->SetTraceName("bombTutorialGO");
  auto* surface = bomb.ground->Add<NavSurface>();
  surface->settings.agentRadius = 0.45f;
  surface->settings.cellSize = 0.2f;
  Fighter two = BuildPlayer(e, bomb.root, "Player", {0, 0.05f, -5}, stock);
  auto* pcTwo = two.object->Add<TutorialCharacter>();
  pcTwo->roundOne = false;
  pcTwo->isBombTutorial = true;
  pcTwo->moveSpeed = 6;
  pcTwo->punchForce = 22;
  pcTwo->xClamp = {kBombStage.x - kBombPlayerBound, kBombStage.x + kBombPlayerBound};
  pcTwo->zClamp = {kBombStage.z - kBombPlayerBound, kBombStage.z + kBombPlayerBound};
  pcTwo->balloonGO = two.carried;
  pcTwo->indicatorGO = two.dressing.indicator;
  pcTwo->anim = two.worn.anim;
  bomb.cam = minigames::BuildArenaCamera(bomb.root, two.object, kCameraOffset);
  bomb.cam->SetName("BombCam");
  two.dressing.tag->cameraToLookAt = bomb.cam;

  std::vector<ObjRef> wavepoints;
  Object* wps = Create("Wavepoints", bomb.root);
  for (int i = 0; i < 8; ++i) {
    float a = float(i) / 8 * 2 * kPi;
    Object* w = Create("Wavepoint" + std::to_string(i), wps);
    w->SetLocalPosition({std::sin(a) * 6, 0.35f, std::cos(a) * 6});
    wavepoints.push_back(w);
  }
  Object* roamers = Create("BombBots", bomb.root);
  for (int i = 0; i < 5; ++i) {
    float a = (float(i) + 0.5f) / 5 * 2 * kPi;
    Vec3 p{std::sin(a) * 4.5f, 0.05f, std::cos(a) * 4.5f};
    Fighter f = BuildBot(e, roamers, "BombBot" + std::to_string(i + 1), p, YawTowardsMiddle(p) + 90, holder);
    if (f.dressing.agent) f.dressing.agent->speed = 2.6f;
    TutorialAI* ai = AddBot(f);
    ai->isRoundTwo = true;
    ai->movementAllowed = true;
    ai->moveSpeed = 0.5f;
  }
  // The 3D prompt floats over the player's fighter in place of its name tag (clear of its head
  // however much it grows), and cheers "Awesome!" there at the end.
  two.dressing.tag->GetObject()->SetActive(false);
  Object* prompt3d = Create("BombPrompt", bomb.root);
  prompt3d->SetTraceName("bombPrompt");
  Object* promptText = Create("Text", prompt3d);
  auto* wt = promptText->Add<WorldText>();
  wt->text = "Knock 3 into the water!";
  wt->target = two.object;
  wt->offset = {0, 5.2f, 0};
  wt->style.fontSize = 54;
  wt->style.color = kGold;
  wt->boxSize = {1000, 140};
  prompt3d->Add<TutorialTextLookAtCam>()->cam = bomb.cam;

  // ---- the UI ----
  Object* canvas = kit::CanvasRoot(e, "TutorialCanvas", 0);
  Object* stickRoot = kit::Panel(canvas, "joystick");
  Object* stick = UiBuild::AddJoystick(stickRoot, "DynamicJoystick")->GetObject();

  Object* start = kit::Panel(canvas, "tutorialPanel");
  Object* startCard = kit::Picture(start, "Card", "panel", Color{0.05f, 0.05f, 0.2f, 0.72f}, kBottom, {0, -300},
                                   {900, 360});
  Txt(startCard, "Title", "Tutorial", 90, kGold, kTop, {0, 40}, {800, 120});
  Txt(startCard, "TapToStart", "Tap anywhere to start", 64, Color::White(), kBottom, {0, -60}, {800, 110});

  Object* inGame = kit::Panel(canvas, "tutorialInGamePanel");
  Object* counter = kit::Picture(inGame, "Counter", "pill", Color{0.05f, 0.05f, 0.2f, 0.6f}, kTop, {0, 140},
                                 {420, 130});
  kit::Picture(counter, "Skull", "skull", Color::White(), kLeft, {80, 0}, {90, 90});
  Object* killed = Txt(counter, "KilledText", "0", 80, Color::White(), kCenter, {40, 0}, {200, 110}, "killedText");
  // The growth pop-up, cloned into the panel at every kill (this hidden one is the pattern).
  Object* sizeUp = UiBuild::Node(inGame, "SizeUpText", kTop, {0, 360}, {500, 100});
  Txt(sizeUp, "Text", "+1 Size Up!", 64, kGold, kCenter, {0, 0}, {500, 100});
  sizeUp->SetActive(false);
  // The prompts: 0 and 1 on the punch stage, 2 the 3D text of the bomb stage, 3 unused, 4 the
  // hand-over to enemyAI (when the scene binds one).
  std::vector<ObjRef> texts;
  texts.push_back(Txt(canvas, "SteerText", "Drag anywhere to steer", 66, Color::White(), kBottom, {0, -260},
                      {1000, 120}, "text0"));
  texts.push_back(Txt(canvas, "PunchText", "Punch the blue one to pass the balloon\nor knock the red ones into the water!",
                      44, Color::White(), kTop, {0, 330}, {1040, 200}, "text1"));
  texts.push_back(prompt3d);
  texts.push_back(ObjRef{});
  texts.push_back(Txt(canvas, "HandOverText", "The bomb is theirs now!", 66, Color::White(), kTop, {0, 330},
                      {1000, 120}, "text4"));

  Object* countdown = Txt(canvas, "CountdownText", "3", 260, kGold, kCenter, {0, -440}, {600, 360}, "countdownTxt");
  Animate(countdown, CountdownController(), director);

  Object* completed = kit::Panel(canvas, "tutorialCompletedPanel", Color{0, 0, 0, 0.45f});
  Object* card = kit::Picture(completed, "Card", "panel", kNight, kCenter, {0, 0}, {880, 620});
  Txt(card, "Title", "Tutorial complete!", 84, kGold, kTop, {0, 150}, {800, 130});
  Txt(card, "Line", "Now win a real match!", 60, Color::White(), kCenter, {0, 60}, {800, 110});
  kit::Picture(card, "Trophy", "trophy", kGold, kBottom, {0, -110}, {150, 150});
  Animate(completed, CompletedController(), director);
  Animate(sizeUp, SizeUpController(), director);

  Object* loading = kit::Panel(canvas, "loadingPanel", Color::Hex(0x2aa9f5));
  Txt(loading, "Loading", "Loading...", 80, Color::White(), kCenter, {0, 0}, {800, 140});

  // ---- the director ----
  auto* tm = director->Add<TutorialManager>();
  tm->textSequence = texts;
  tm->punchTutorialGO = punch.root;
  tm->bombTutorialGO = bomb.root;
  tm->dynamicJoystick = stickRoot;
  tm->botsParentOne = bots;
  tm->countdownTxt = countdown;
  tm->playerOne = one.object;
  tm->playerBomb = two.carried;
  tm->playerPlane = two.dressing.avatars;
  tm->waterExplosionFx = waterFx;
  tm->tutorialPanel = start;
  tm->bombCam = bomb.cam;
  tm->tutorialCompletedPanel = completed;
  tm->loadingPanel = loading;
  tm->lTwoInd = two.dressing.indicator;
  tm->killedText = killed;
  tm->tutorialInGamePanel = inGame;
  tm->playerSizeUpEffectParticles = growthFx;
  tm->wavepointsList = wavepoints;
  tm->navMeshSurface = surface;
  tm->roundOneCam = punch.cam;
  tm->camMoveSpeed = 90;
  tm->zoominOffset = kCloseUp;
  tm->sizeUpTextPrefab = sizeUp;
  (void)stick;
  director->Add<TutorialAutoplay>();

  countdown->SetActive(false);
  bomb.root->SetActive(true);  // its fighters start with the others; the director hides it
  root->SetActive(true);
  director->SetActive(true);
}

}  // namespace sb::game
