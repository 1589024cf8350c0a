/*
 * Makes stock avatars on demand, writes and turns name tags, and spins an object by dragging. A
 * tag reaches its fighter through the NameTagSource on its parent: the name is written once in
 * Start, while facing, ring colour and bomb marks are refreshed in LateUpdate. WriteOwnNameTag
 * sets roundTwo, which stops the script's naming and ring work but keeps the tag turning. Both
 * naming paths hand DrawBotName the same list of worn names.
 */
#include "game/fighters/dressing.h"

#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/fighters/fighter_rules.h"
#include "game/shell/game_manager.h"
#include "game/shell/profile.h"

namespace sb::game {

Object* AvatarHolder::Prefab(int index) {
  if (index < 0 || size_t(index) >= avatarPrefabs.size()) return nullptr;
  ObjRef& ref = avatarPrefabs[size_t(index)];
  // A filled slot is reused as it is; an empty one stays null while makePrefab is unset.
  if (!ref && makePrefab) ref = makePrefab(Obj().GetEngine(), GetObject(), index);
  return ref.Get();
}

bool AvatarHolder::MakeNext() {
  for (size_t i = 0; i < avatarPrefabs.size(); ++i)
    if (!avatarPrefabs[i] && makePrefab) {
      Prefab(int(i));
      return true;
    }
  return false;
}

std::vector<Object*> AvatarHolder::All() {
  std::vector<Object*> out;
  // Slots that yield null are skipped, so a position in the result can differ from the avatar's
  // index.
  for (size_t i = 0; i < avatarPrefabs.size(); ++i)
    if (Object* a = Prefab(int(i))) out.push_back(a);
  return out;
}

std::string PlayerNameTextScript::GetPlayerName() const { return Profile().DisplayName(); }

std::string PlayerNameTextScript::GetRandomNameFromList(const std::vector<std::string>& nmList) const {
  return fighters::DrawBotName(nmList, GetPlayerName(), Obj().GetEngine().Rand(), fighters::MatchBotNames());
}

void PlayerNameTextScript::Start() {
  if (!nameTxt) {
    Object* first = Obj().Child(0);
    // Takes the first grandchild (tag, holder, text), or the first child when that has none.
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
    // Uses the camera's forward rather than the direction to it, so tags stay parallel to the
    // screen wherever they stand.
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
  if (!rotateWithSpeed) {
    FlickUpdate(GameTime().unscaledDeltaTime);
    return;
  }
  float scale = GameTime().deltaTime * speedFactor;
  Vec2 pointer = Input::PointerPosition();
  bool overUi = Ui::PointerOverUi();
  // 1. Exactly one finger on the screen, moving.
  const PointerState* finger = nullptr;
  int fingers = 0;
  for (const PointerState& p : Input::Pointers())
    if (p.id != 0 && p.held) {
      ++fingers;
      finger = &p;
    }
  // A 10 pixel move at speedFactor 20 in a 0.02 s frame turns 10 * 0.4 = 4 degrees.
  if (fingers == 1 && finger->delta.x != 0 && !overUi) Obj().Rotate({0, -finger->delta.x * scale, 0});
  // 2. The primary pointer held: its movement since the previous frame.
  if (Input::PointerHeld() && !Input::PointerPressed() && !overUi) {
    float dx = pointer.x - prevMousePosition.x;
    if (dx != 0) Obj().Rotate({0, -dx * scale, 0});
  }
  // 3. Remember where the pointer is.
  prevMousePosition = {pointer.x, pointer.y, 0};
}

void RotateOnDrag::FlickUpdate(float dt) {
  if (Input::PointerHeld() && !Ui::PointerOverUi()) {
    float dx = Input::PointerDelta().x;
    float turn = -dx * degreesPerPixel;
    Obj().Rotate({0, turn, 0});
    // The last held frame sets the flick: 5 pixels in 0.02 s turn -2 degrees, so -100 degrees a
    // second. Holding still sets zero, so a release after a pause does not spin.
    if (dt > 0) spin_ = turn / dt;
  } else if (spin_ != 0) {
    Obj().Rotate({0, spin_ * dt, 0});
    // The extra 1 brings the spin to exactly zero, which a purely proportional step would only
    // approach. From -100 at 0.02 s the step is 8 + 1, leaving -91.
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
    // Keeps a later Start from overwriting the name written below.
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
