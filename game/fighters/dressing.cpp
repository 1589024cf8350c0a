#include "game/fighters/dressing.h"

#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/fighters/fighter_rules.h"
#include "game/shell/game_manager.h"
#include "game/shell/profile.h"

namespace sb::game {

std::string PlayerNameTextScript::GetPlayerName() const { return Profile().DisplayName(); }

std::string PlayerNameTextScript::GetRandomNameFromList(const std::vector<std::string>& nmList) const {
  return fighters::DrawBotName(nmList, GetPlayerName(), Obj().GetEngine().Rand(), fighters::MatchBotNames());
}

void PlayerNameTextScript::Start() {
  if (!nameTxt) {
    Object* first = Obj().Child(0);
    nameTxt = first && first->Child(0) ? first->Child(0) : first;
  }
  if (roundTwo) return;  // the mini-game fighters write their own tags
  NameTagSource* src = Obj().Parent() ? Obj().Parent()->Get<NameTagSource>() : nullptr;
  if (src && src->TagCamera()) cameraToLookAt = src->TagCamera();
  WriteName();
}

void PlayerNameTextScript::WriteName() {
  if (isPlayer) {
    name_ = GetPlayerName();
  } else {
    NameTagSource* src = Obj().Parent() ? Obj().Parent()->Get<NameTagSource>() : nullptr;
    const std::vector<std::string>* names = src ? src->TagNames() : nullptr;
    name_ = names ? GetRandomNameFromList(*names) : std::string();
  }
  if (nameTxt)
    if (auto* wt = nameTxt->Get<WorldText>()) wt->text = name_;
}

void PlayerNameTextScript::LateUpdate() {
  if (cameraToLookAt) {
    Vec3 fwd = cameraToLookAt->Forward();
    Obj().SetRotation(Quat::LookRotation(fwd));
  }
  if (roundTwo) return;
  NameTagSource* src = Obj().Parent() ? Obj().Parent()->Get<NameTagSource>() : nullptr;
  Object* ring = src ? src->IndicatorRing() : nullptr;
  Object* marker = ring ? ring->Child(0) : nullptr;
  if (!marker) return;
  if (auto* s = marker->Get<WorldSprite>()) s->color = src->IndicatorColor();
  if (Object* marks = ring->Child(1); marks && marks->ActiveSelf() != src->IndicatorBombed())
    marks->SetActive(src->IndicatorBombed());
}

void RotateOnDrag::Update() {
  float dt = GameTime().unscaledDeltaTime;
  if (Input::PointerHeld() && !Ui::PointerOverUi()) {
    float dx = Input::PointerDelta().x;
    float turn = -dx * degreesPerPixel;
    Obj().Rotate({0, turn, 0});
    if (rotateWithSpeed && dt > 0) spin_ = turn / dt;
  } else if (rotateWithSpeed && spin_ != 0) {
    Obj().Rotate({0, spin_ * dt, 0});
    spin_ = MoveTowards(spin_, 0.0f, std::fabs(spin_) * damping * dt + 1.0f);
  }
}

}  // namespace sb::game

namespace sb::game::fighters {

std::vector<std::string>* MatchBotNames() {
  GameManager* gm = GameManager::Instance();
  return gm ? &gm->botNamesWorn : nullptr;
}

bool WriteOwnNameTag(Object& fighter, bool isAi, Object* camera, Random& rnd, std::string* name) {
  Object* tag = fighter.Find("NameTag");
  if (!tag) return false;
  if (auto* script = tag->Get<PlayerNameTextScript>()) {
    script->roundTwo = true;
    script->cameraToLookAt = camera;
  }
  std::string own = Profile().DisplayName();
  *name = isAi ? DrawBotName(BotNames(), own, rnd, MatchBotNames()) : own;
  Object* text = tag->FindDeep("Text");
  if (auto* wt = text ? text->Get<WorldText>() : nullptr) wt->text = *name;
  return true;
}

}  // namespace sb::game::fighters
