/*
 * Runs a picture wheel over the game list and hands the entry it stops on to the host's
 * StartRoundTwo. OnEnable leads to StartSelection, which loads the unlock flags and starts
 * SelectionCr; that coroutine paces the flicks, while Update turns the wheel face at a speed taken
 * from the flick count. ShowEntry records what it draws in lastIndex and type, so the entry on
 * screen and the game that starts stay the same. The unlock flags must be loaded before the first
 * flick, because both drawing and selecting read them.
 */
#include "game/ui/game_selection_panel.h"

#include <algorithm>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/shell/sound_rules.h"
#include "game/ui/result_widgets.h"
#include "game/ui/results_host.h"
#include "game/ui/ui_effects.h"

namespace sb::game {
using namespace results;

void GameSelectionPanelController::Start() { LoadUnlockState(); }

void GameSelectionPanelController::LoadUnlockState() {
  // Both Start and StartSelection come here, in either order, so the flag makes the second call do
  // nothing.
  if (loaded_) return;
  loaded_ = true;
  ResultsHost* host = ResultsHost::Current();
  // With no host the range falls back to 1.
  int range = host ? host->GetEconomy().GetProfile().GetGamesUnlockedRange() : 1;
  isAllowed_Internal = UnlockedEntries(gameImages.size(), range);
  forcedIndex_ = ForcedIndex(gameImages, forcedType);
  if (forcedType != GameType::none && !forcedIndex_)
    LogWarn("wheel", GameTypeName(forcedType), " cannot be started; the wheel picks as usual");
  // Marking the forced entry as unlocked also makes ShowEntry draw it in colour and without a
  // lock.
  if (forcedIndex_) isAllowed_Internal[size_t(*forcedIndex_)] = true;
}

bool GameSelectionPanelController::Selectable(int index) const {
  if (index < 0 || size_t(index) >= gameImages.size()) return false;
  // With a forced entry no other index passes, so the wheel makes its extra move unless it already
  // stopped there.
  if (forcedIndex_) return index == *forcedIndex_;
  return isAllowed_Internal[size_t(index)] && gameImages[size_t(index)].isAllowed;
}

void GameSelectionPanelController::OnEnable() {
  if (startOnShow && !started_) StartSelection(startWait);
}

void GameSelectionPanelController::Update() {
  Object* face = spinGO.Get();
  if (!face || !running_ || settled_) return;
  // Degrees a second: quick at the start, easing off as the flicks slow down.
  float progress = std::clamp(float(flicks_) / float(std::max(1, iterations + 2)), 0.0f, 1.0f);
  // With 20 iterations the divisor is 22: no flicks give 930 degrees a second, 11 flicks give 30 +
  // 900 * 0.25 = 255, and 22 give 30. The clamp keeps a 23rd flick at 30 instead of speeding up
  // again.
  float speed = 30 + 900 * (1 - progress) * (1 - progress);
  face->Rotate({0, 0, speed * GameTime().deltaTime});
}

void GameSelectionPanelController::StartSelection(float initialWaitTime) {
  if (started_) return;  // once per scene
  started_ = true;
  LoadUnlockState();
  StartTask(SelectionCr(initialWaitTime));
}

bool GameSelectionPanelController::ComingSoon(int index) const {
  return index >= 0 && size_t(index) < gameImages.size() && gameImages[size_t(index)].gameType == GameType::none;
}

std::string GameSelectionPanelController::PictureOf(int index) const {
  // An entry that is no game yet stays grey even when unlocked: it cannot be played.
  bool open = index >= 0 && size_t(index) < isAllowed_Internal.size() && isAllowed_Internal[size_t(index)] &&
              !ComingSoon(index);
  const auto& list = open ? rgbSprites : graySprites;
  return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : std::string();
}

void GameSelectionPanelController::ShowEntry(int index) {
  // A bad index leaves the picture, the type and the flick count as they were.
  if (index < 0 || size_t(index) >= gameImages.size()) return;
  bool soon = ComingSoon(index);
  bool open = size_t(index) < isAllowed_Internal.size() && isAllowed_Internal[size_t(index)] && !soon;
  shownPicture_ = PictureOf(index);
  SetSprite(gameImg.Get(), shownPicture_);
  SetColor(gameImg.Get(), open ? Color::White() : imageGreyShade);
  SetActive(lockGO.Get(), !open && !soon);
  SetActive(comingSoonGO.Get(), soon);
  lastIndex = index;
  SetText(gameNameTxt.Get(), gameImages[size_t(index)].associatedGameName);
  type = gameImages[size_t(index)].gameType;
  ++flicks_;
  if (ResultsHost* host = ResultsHost::Current()) host->PlaySound(sounds::Tick);
  if (Object* img = gameImg.Get()) {
    img->SetLocalScale(Vec3::One() * 0.92f);
    Tweens::Scale(img, 1.0f, 0.12f).SetEase(Ease::OutQuad);
  }
}

void GameSelectionPanelController::GetRandomUniqueSprite() {
  std::vector<std::string> pictures;
  // One picture per entry, in list order, so the index FlickIndex returns can go straight to
  // ShowEntry.
  for (size_t i = 0; i < gameImages.size(); ++i) pictures.push_back(PictureOf(int(i)));
  ShowEntry(FlickIndex(pictures, shownPicture_, lastIndex, Obj().GetEngine().Rand()));
}

// On failure the last picture stays but type becomes none. SelectionCr ignores the return value
// and passes type on.
bool GameSelectionPanelController::GetAllowedUniqueSprite() {
  auto pick = forcedIndex_ ? forcedIndex_ : AllowedIndex(gameImages, isAllowed_Internal, Obj().GetEngine().Rand());
  if (!pick) {
    LogWarn("wheel", "no unlocked mini-game is selectable; the director falls back to punch-all");
    type = GameType::none;
    return false;
  }
  ShowEntry(*pick);
  return true;
}

void GameSelectionPanelController::Pop() {
  ResultsHost* host = ResultsHost::Current();
  if (host) host->VibrateWithAmountAs(25);
  // The pop scales the picture's grandparent; without one only the shine plays.
  Object* target = gameImg && gameImg->Parent() ? gameImg->Parent()->Parent() : nullptr;
  if (target) {
    if (auto* anim = target->Get<Animator>(); anim && anim->HasParameter("Pop")) {
      anim->SetTrigger("Pop");
    } else {
      target->SetLocalScale(Vec3::One() * 1.2f);
      Tweens::Scale(target, 1.0f, 0.45f).SetEase(Ease::OutElastic);
    }
  }
  if (UIShine* shine = Obj().Get<UIShine>()) shine->AnimateButtonShineUI();
}

Task GameSelectionPanelController::SelectionCr(float initialWaitTime) {
  running_ = true;
  co_await Wait{initialWaitTime};
  GetRandomUniqueSprite();
  int i = 0;
  // The bound is inclusive: 20 iterations make 21 flicks after the first picture, 22 in all.
  while (i <= iterations) {
    co_await Wait{FlickWait(timeFactor, i, divideFactor)};
    GetRandomUniqueSprite();
    if (ResultsHost* host = ResultsHost::Current()) host->VibrateWithAmountAs(15);
    ++i;
    co_await NextFrame();
  }
  if (!Selectable(lastIndex)) {
    // Here i is iterations + 1, so this wait carries on the same series of waits.
    co_await Wait{FlickWait(timeFactor, i, divideFactor)};
    if (ResultsHost* host = ResultsHost::Current()) host->VibrateWithAmountAs(15);
    GetAllowedUniqueSprite();
    co_await NextFrame();
  }
  // Stops the turning in Update, while running_ stays true until the final wait is over.
  settled_ = true;
  SetText(subtitleText.Get(), "Next game!");
  Pop();
  co_await Wait{1.5f};
  running_ = false;
  if (ResultsHost* host = HostFor("round selection")) host->StartRoundTwo(type);
}

}  // namespace sb::game
