/*
 * Steps a panel through its slides: sequenceNumber holds the position, and ShowSlide redraws
 * buttons, picture and text from it after OnEnable resets it or NextButton advances it.
 */
#include "game/tutorial/tutorial_script.h"

#include <algorithm>

#include "game/shell/game_manager.h"
#include "game/shell/profile.h"
#include "game/shell/widgets.h"

namespace sb::game {

void TutorialScript::OnEnable() {
  sequenceNumber = 0;
  ShowSlide();
}

void TutorialScript::ShowSlide() {
  // The cast to int matters: without slides last is -1, so 0 >= -1 counts as the last slide and
  // the start button shows before the early return below.
  int last = int(sequences.size()) - 1;
  bool onLast = sequenceNumber >= last;
  if (nextBtn) nextBtn->SetActive(!onLast);
  if (startBtn) startBtn->SetActive(onLast);
  if (sequences.empty()) return;
  const Slide& s = sequences[size_t(std::clamp(sequenceNumber, 0, last))];
  widgets::SetSprite(displayImage.Get(), s.displaySprite);
  widgets::SetText(instructionText.Get(), s.referenceInstruction);
}

void TutorialScript::NextButton() {
  if (GameManager* gm = GameManager::Instance()) gm->VibrateWithAmountAs(15);
  // The button is hidden on the last slide; a press that still arrives stays there.
  if (sequenceNumber < int(sequences.size()) - 1) ++sequenceNumber;
  ShowSlide();
}

void TutorialScript::StartButton() {
  if (GameManager* gm = GameManager::Instance()) gm->VibrateWithAmountAs(25);
  Profile().SetTutorialDone();
  if (GameManager* gm = GameManager::Instance()) gm->PanelActive(&Obj(), false);
  else Obj().SetActive(false);
}

}  // namespace sb::game
