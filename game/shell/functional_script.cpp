/*
 * Turns animation events, which arrive as a name with arguments, into calls on game objects.
 * OnAnimEvent looks the name up in one shared table and runs its handler, which acts on the
 * component's own object or finds a receiver through its parents, a target reference or the scene.
 * Most receivers are interfaces, so this code needs no knowledge of the classes behind them.
 */
#include "game/shell/functional_script.h"

#include <algorithm>
#include <string>

#include "game/shell/game_manager.h"
#include "game/shell/widgets.h"

namespace sb::game {

// Built on the first call and shared by every instance. The handlers capture nothing, so they
// convert to plain function pointers and get the component as an argument.
const std::vector<FunctionalScript::Event>& FunctionalScript::Events() {
  static const std::vector<Event> table = {
      {"SetAttackFalse", [](FunctionalScript& s, const AnimEvent&) { s.SetAttackFalse(); }},
      {"SetThisUnactive", [](FunctionalScript& s, const AnimEvent&) { s.SetThisUnactive(); }},
      {"BringObject", [](FunctionalScript& s, const AnimEvent&) { s.BringObject(); }},
      {"Vibrate", [](FunctionalScript& s, const AnimEvent& e) { s.Vibrate(e.intArg); }},
      {"TutorialDone", [](FunctionalScript& s, const AnimEvent&) { s.TutorialDone(); }},
      {"DestroyThis", [](FunctionalScript& s, const AnimEvent&) { s.DestroyThis(); }},
      {"SetTextAs", [](FunctionalScript& s, const AnimEvent& e) { s.SetTextAs(e.intArg); }},
      {"BurstBalloons", [](FunctionalScript& s, const AnimEvent&) { s.BurstBalloons(); }},
      {"SetRespawningText",
       [](FunctionalScript& s, const AnimEvent& e) {
         // A clip's text wins over its number: an empty string with intArg 3 shows "3".
         s.SetRespawningText(e.stringArg.empty() ? std::to_string(e.intArg) : e.stringArg);
       }},
      {"RespawnPlayer", [](FunctionalScript& s, const AnimEvent&) { s.RespawnPlayer(); }},
      {"CheckPlayed", [](FunctionalScript& s, const AnimEvent&) { s.CheckPlayed(); }},
  };
  return table;
}

void FunctionalScript::Start() {
  if (!anim) anim = Get<Animator>();
}

// Looks again while the reference is empty, because an event can arrive before Start. The result
// may still be null, so callers test it.
Animator* FunctionalScript::Anim() {
  if (!anim) anim = Get<Animator>();
  return anim.Get();
}

void FunctionalScript::OnAnimEvent(const AnimEvent& e) {
  for (const Event& ev : Events()) {
    if (ev.name == e.function) {
      // Returns straight after the handler, which may have destroyed or switched off this object.
      ev.handler(*this, e);
      return;
    }
  }
  // The list belongs to the component, so two objects with the same unknown event log it once
  // each.
  if (std::find(unknownLogged_.begin(), unknownLogged_.end(), e.function) != unknownLogged_.end()) return;
  unknownLogged_.push_back(e.function);
  LogWarn("anim", "'", Obj().Name(), "' got the unknown animation event '", e.function, "'");
}

void FunctionalScript::SetAttackFalse() {
  if (Animator* a = Anim()) a->SetBool("Attack", false);
}

void FunctionalScript::SetThisUnactive() { Obj().SetActive(false); }

void FunctionalScript::BringObject() {
  if (auto* r = Obj().GetInParent<RewardObjectBringer>()) {
    r->BringObject();
    return;
  }
  LogWarn("anim", "'", Obj().Name(), "' asked for the next reward object with no reward scene above it");
}

void FunctionalScript::Vibrate(int amount) {
  if (GameManager* gm = GameManager::Instance()) gm->VibrateWithAmountAs(amount);
}

// The assigned target goes first. If it is unset or carries no host, the scene is searched.
TutorialEventHost* FunctionalScript::Tutorial() const {
  if (tutorialTarget)
    if (auto* t = tutorialTarget->Get<TutorialEventHost>()) return t;
  return Obj().GetEngine().FindComponent<TutorialEventHost>();
}

void FunctionalScript::TutorialDone() {
  if (TutorialEventHost* t = Tutorial()) t->LoadNextScene();
  else LogWarn("anim", "'", Obj().Name(), "' finished the tutorial with no tutorial in the scene");
}

void FunctionalScript::DestroyThis() { Obj().GetEngine().Destroy(GetObject()); }

void FunctionalScript::SetTextAs(int number) { widgets::SetText(GetObject(), std::to_string(number)); }

void FunctionalScript::BurstBalloons() {
  if (TutorialEventHost* t = Tutorial()) t->BurstBalloons();
  else LogWarn("anim", "'", Obj().Name(), "' burst balloons with no tutorial in the scene");
}

void FunctionalScript::SetRespawningText(const std::string& count) {
  widgets::SetText(Obj().Child(0), "Respawning In\n\n" + count);
}

void FunctionalScript::RespawnPlayer() {
  PlayerRespawner* r = nullptr;
  if (respawnTarget) r = respawnTarget->Get<PlayerRespawner>();
  // The respawner is found before the card is switched off, and the warning below still comes
  // after the card is gone.
  if (!r) r = Obj().GetEngine().FindComponent<PlayerRespawner>();
  // The card goes first, so the director finds no countdown up when it brings the player back.
  Obj().SetActive(false);
  if (r) r->Respawn();
  else LogWarn("anim", "'", Obj().Name(), "' asked for a respawn with no circle director in the scene");
}

void FunctionalScript::CheckPlayed() {
  Object* up = Obj().Parent();
  // The first Parent() above is one level and the loop adds two, which makes three. A shorter
  // chain ends in null and the event does nothing.
  for (int i = 0; i < 2 && up; ++i) up = up->Parent();
  auto* show = up ? up->Get<EliminationShowState>() : nullptr;
  // Returns without a log: before the explosion this is the normal case, and a later event can
  // still fire the trigger.
  if (!show || !show->Exploded()) return;
  if (Animator* a = Anim()) a->SetTrigger("Played");
}

}  // namespace sb::game
