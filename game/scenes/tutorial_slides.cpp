/*
 * Builds the slide card and wires it to its TutorialScript: the script gets the slides, the
 * objects that show them and the two buttons, whose presses call back into it.
 */
#include "game/scenes/tutorial_slides.h"

#include "engine/ui/ui.h"
#include "game/scenes/kit.h"
#include "game/shell/game_manager.h"
#include "game/tutorial/tutorial_script.h"
#include "game/ui/palette.h"
#include "game/ui/panel_keys.h"

namespace sb::game {

using namespace look;

void BuildTutorialSlides(Object* canvas, GameManager& gm) {
  // A dim backdrop over the menu: the slides take the taps until START.
  Object* panel = kit::Panel(canvas, "tutorialPanel", Color{0, 0, 0, 0.5f});
  gm.tutorialPanel = panel;
  auto* slides = panel->Add<TutorialScript>();
  // Each entry pairs a picture name with its line of text; the first picture, "arrow", is also
  // what SlideImage is built with.
  slides->sequences = {
      {"arrow", "Drag anywhere to steer. Your fighter runs by itself!"},
      {"bolt", "Bump into a fighter to punch it. Knock them into the water!"},
      {"bomb", "Got the bomb? Punch a blue fighter to pass it on before time runs out!"},
  };
  Object* card = kit::Picture(panel, "Card", "panel", kNight, kCenter, {0, 80}, {900, 1000});
  kit::Label(card, "Title", "How to play", 80, kTop, {0, 110}, {800, 120}, kGold);
  Object* picture = kit::Picture(card, "SlideImage", "arrow", Color::White(), kCenter, {0, -165}, {230, 230});
  slides->displayImage = picture;
  slides->instructionText =
      Txt(card, "Instruction", "", 54, Color::White(), kCenter, {0, 60}, {820, 250}, "tutorialInstruction");
  // The button callbacks hold this reference rather than the raw pointer, so a press after the
  // script is gone does nothing.
  Ref<TutorialScript> ref(slides);
  slides->nextBtn = kit::ButtonObj(card, "NextButton", "NEXT", kOrange, kBottom, {0, -130}, {520, 170}, [ref] {
    if (TutorialScript* s = ref.Get()) s->NextButton();
  });
  // START takes exactly the place and size of NEXT, and both answer the confirm key, so just one
  // of them may be active at a time.
  slides->startBtn = kit::ButtonObj(card, "StartButton", "START", kGreen, kBottom, {0, -130}, {520, 170}, [ref] {
    if (TutorialScript* s = ref.Get()) s->StartButton();
  });
  // A controller's A, Space or Enter press the slide's own button.
  slides->nextBtn->Add<ButtonKeys>()->roles = kConfirmKey;
  slides->startBtn->Add<ButtonKeys>()->roles = kConfirmKey;
}

}  // namespace sb::game
