/*
 * Plays the welcome as a timed task and leaves the camera move to Update. Start hides the menu
 * panels and launches WelcomeCr, which swaps the avatar in and later sets moving_; from then on
 * Update carries the camera until it arrives and clears the flag. The panel appears on its own
 * timer, whether or not the camera has arrived, and ContinueBtn leaves the scene.
 */
#include "game/avatars/welcome_scene.h"

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/fighters/avatar_kit.h"
#include "game/fighters/dressing.h"
#include "game/fighters/fighter_anim.h"
#include "game/shell/game_manager.h"
#include "game/shell/profile.h"

namespace sb::game {
namespace {
constexpr int kGameSceneIndex = 1;

// Goes through the director when there is one and switches the object directly otherwise; null is
// ignored, so callers can pass unset references.
void Show(Object* o, bool on) {
  if (!o) return;
  if (GameManager* gm = GameManager::Instance()) gm->PanelActive(o, on);
  else o->SetActive(on);
}
}  // namespace

void BitmojiLoadingSceneController::Start() {
  GameManager* gm = GameManager::Instance();
  if (gm) {
    gm->bitmojiLoadingScene_Internal = GetObject();
    Show(gm->startPanel.Get(), false);
    Show(gm->tutorialPanel.Get(), false);  // the first-time hint belongs to the menu
    Show(gm->levelsGO.Get(), false);
    Show(gm->bitmojiLoadedPanel.Get(), false);
  }
  if (confettiGO) confettiGO->SetActive(false);
  if (ufoParticles) ufoParticles->SetActive(false);
  if (alienChar) alienChar->SetActive(true);
  StartTask(WelcomeCr());
}

Task BitmojiLoadingSceneController::WelcomeCr() {
  co_await Wait{0.5f};
  if (ufoParticles) ufoParticles->SetActive(true);
  co_await Wait{2.5f};
  // The waits add up: the swap comes 3 s after the start, confetti at 4 s, the camera at 4.5 s and
  // the panel at 4.85 s.
  SwapAvatarIn();
  co_await Wait{1.0f};
  if (confettiGO) confettiGO->SetActive(true);
  co_await Wait{0.5f};
  moving_ = true;
  co_await Wait{0.35f};
  GameManager* gm = GameManager::Instance();
  if (!gm) co_return;
  Show(gm->bitmojiLoadedPanel.Get(), true);
  Profile profile;
  std::optional<std::string> name = profile.GetNameField();
  if (!CountsAsNoName(name)) {
    Object* text = welcomeText ? welcomeText.Get() : (gm->bitmojiLoadedPanel ? gm->bitmojiLoadedPanel->Child(0) : nullptr);
    if (Text* t = text ? text->GetInChildren<Text>(true) : nullptr) t->SetText("Welcome Back\n" + *name + "!");
  }
}

void BitmojiLoadingSceneController::SwapAvatarIn() {
  GameManager* gm = GameManager::Instance();
  Object* holder = gm ? gm->BitmojiGO.Get() : nullptr;
  // Checked before the stock figure is hidden, so the stage isn't left empty when there is no
  // model to copy.
  if (!holder || holder->ChildCount() == 0 || !avatarsGO) {
    LogWarn("avatars", "no avatar to welcome; the stock figure stays");
    return;
  }
  if (currentPlayerAvatar) currentPlayerAvatar->SetActive(false);
  Object* copy = Obj().GetEngine().CloneUnder(holder->Child(0), avatarsGO.Get(), true);
  copy->SetActive(true);
  // The animator goes on the object the model's AnimHolder names, or on the copy itself when it
  // names none.
  Object* animObj = copy;
  if (auto* ah = copy->Get<AnimHolder>(); ah && ah->animGO) animObj = ah->animGO.Get();
  Animator* a = animObj->GetOrAdd<Animator>();
  a->SetController(fighters::FighterController(&fighters::ClipsOf(copy)));
  a->SetEnabled(true);
  a->SetBool("Run", true);
  a->SetBool("Won", true);
  avatarsGO->SetLocalPosition({});
  if (Object* first = avatarsGO->Child(0)) first->SetLocalPosition({});
}

void BitmojiLoadingSceneController::Update() {
  if (!moving_ || !cam || !camFocusGO) return;
  Vec3 at = cam->Position(), to = camFocusGO->Position();
  Vec3 d = to - at;
  float dist = d.Length();
  if (dist < 0.05f) {
    cam->SetPosition(to);
    moving_ = false;
    return;
  }
  float step = camFocusSpeed * GameTime().deltaTime;
  // The last step is cut to land on the target instead of passing it. At 2 units a second and a
  // 0.02 s frame the step is 0.04, so from 1 unit away the camera covers 4% of the way.
  cam->SetPosition(step >= dist ? to : at + d * (step / dist));
}

void BitmojiLoadingSceneController::ContinueBtn() {
  GameManager* gm = GameManager::Instance();
  if (gm) {
    Show(gm->bitmojiLoadedPanel.Get(), false);
    Show(gm->loadingPanel.Get(), true);
  }
  Engine& e = Obj().GetEngine();
  // Without a scene at the game's index, the current scene is loaded again.
  e.LoadScene(e.HasScene(kGameSceneIndex) ? kGameSceneIndex : e.SceneIndex());
}

}  // namespace sb::game
