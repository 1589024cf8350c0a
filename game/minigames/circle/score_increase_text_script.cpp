/*
 * Moves the score pop-up and builds the template it is cloned from. Start places a copy relative
 * to its parent, Update lifts it, and the animation clip's event ends it.
 */
#include "game/minigames/circle/score_increase_text_script.h"

#include "engine/ui/ui.h"
#include "game/shell/functional_script.h"
#include "game/ui/palette.h"

namespace sb::game {

void ScoreIncreaseTextScript::Start() { Obj().SetLocalPosition({0, 1.7f, 0}); }

void ScoreIncreaseTextScript::Update() {
  // At 5 units a second over a 0.8 s life, the text climbs about 4 units.
  Obj().SetPosition(Obj().Position() + Vec3{0, moveSpeed * GameTime().deltaTime, 0});
}

Object* BuildScorePopUpTemplate(Engine& e) {
  Object* t = e.CreateTemplate("ScoreIncreaseText");
  t->Add<ScoreIncreaseTextScript>();
  t->Add<FunctionalScript>();
  auto* wt = t->Add<WorldText>();
  wt->text = "+1";
  wt->offset = {0, 0, 0};
  wt->style.fontSize = 64;
  wt->style.color = look::kGold;
  wt->style.outline = true;
  wt->sortOrder = 2;
  // Built on the first call and shared by every template made afterwards.
  static ControllerPtr controller = [] {
    AnimatorControllerBuilder b("ScorePopUp");
    b.State("Rise", ClipBuilder("ScorePopUp").Event(ScoreIncreaseTextScript::kLifetime, "DestroyThis").Build())
        .Loop(false);
    return b.Build();
  }();
  t->Add<Animator>(controller);
  return t;
}

}  // namespace sb::game
