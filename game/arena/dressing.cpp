/*
 * Dresses a fighter's name tag and lets an object be turned by dragging. The tag's Start finds its
 * text object and the level camera and then writes the name; LateUpdate keeps the tag turned with
 * the camera and colours the fighter's marker from its current bomb status. RotateOnDrag turns its
 * object by horizontal pointer movement and can let it spin on after release.
 */
#include "game/arena/dressing.h"

#include "engine/input/input.h"
#include "engine/render/effects.h"
#include "engine/ui/ui.h"
#include "game/arena/level_manager.h"
#include "game/arena/player_controller.h"
#include "game/shell/game_manager.h"
#include "game/shell/profile.h"

namespace sb::game {

std::string PlayerNameTextScript::GetPlayerName() const { return Profile().DisplayName(); }

std::string PlayerNameTextScript::GetRandomNameFromList(const std::vector<std::string>& nmList) const {
  return arena::DrawBotName(nmList, GetPlayerName(), Obj().GetEngine().Rand());
}

void PlayerNameTextScript::Start() {
  if (!nameTxt) {
    // The label is the first child's own first child if there is one, otherwise the first child
    // itself. With no children it stays null and WriteName only fills name_.
    Object* first = Obj().Child(0);
    nameTxt = first && first->Child(0) ? first->Child(0) : first;
  }
  if (roundTwo) return;  // the mini-game fighters write their own tags
  PlayerController* pc = Obj().Parent() ? Obj().Parent()->Get<PlayerController>() : nullptr;
  if (pc && pc->levelManager) cameraToLookAt = pc->levelManager->levelCam;
  WriteName();
}

void PlayerNameTextScript::WriteName() {
  if (isPlayer) {
    name_ = GetPlayerName();
  } else {
    PlayerController* pc = Obj().Parent() ? Obj().Parent()->Get<PlayerController>() : nullptr;
    const std::vector<std::string>* names = pc && pc->levelManager ? &pc->levelManager->playerNames : nullptr;
    name_ = names ? GetRandomNameFromList(*names) : std::string();
  }
  if (nameTxt)
    if (auto* wt = nameTxt->Get<WorldText>()) wt->text = name_;
}

void PlayerNameTextScript::LateUpdate() {
  if (cameraToLookAt) {
    // The tag copies the camera's forward direction instead of aiming at its position, so tags
    // sharing a camera stay parallel to each other.
    Vec3 fwd = cameraToLookAt->Forward();
    Obj().SetRotation(Quat::LookRotation(fwd));
  }
  if (roundTwo) return;
  PlayerController* pc = Obj().Parent() ? Obj().Parent()->Get<PlayerController>() : nullptr;
  if (!pc || !pc->indicatorGO) return;
  Object* marker = pc->indicatorGO->Child(0);
  if (!marker) return;
  GameManager* gm = GameManager::Instance();
  Color bombed = gm ? gm->bombedColor : Color::Red();
  Color safe = gm ? gm->safeColor : Color::Blue();
  if (auto* s = marker->Get<WorldSprite>()) s->color = pc->IsBombed() ? bombed : safe;
}

void RotateOnDrag::Update() {
  // Unscaled time keeps the spin running while the game's time scale is 0 or slowed.
  float dt = GameTime().unscaledDeltaTime;
  if (Input::PointerHeld() && !Ui::PointerOverUi()) {
    float dx = Input::PointerDelta().x;
    float turn = -dx * degreesPerPixel;
    Obj().Rotate({0, turn, 0});
    // Stores the drag as degrees per second: a turn of -5 in 0.02 s gives -250. A pointer held
    // still gives 0, so releasing after a pause leaves no spin.
    if (rotateWithSpeed && dt > 0) spin_ = turn / dt;
  } else if (rotateWithSpeed && spin_ != 0) {
    Obj().Rotate({0, spin_ * dt, 0});
    // The step shrinks with the spin, and the added 1 makes it reach exactly 0. With spin 100,
    // damping 2 and dt 0.02 the step is 5, leaving 95.
    spin_ = MoveTowards(spin_, 0.0f, std::fabs(spin_) * damping * dt + 1.0f);
  }
}

}  // namespace sb::game
