/*
 * A trigger that swaps the manager's prompts at most once, and a text that takes on its camera's
 * rotation.
 */
#include "game/tutorial/tutorial_props.h"

#include "game/tutorial/tutorial_manager.h"

namespace sb::game {

void TutorialHitCube::OnTriggerEnter(Object& other) {
  if (called || !other.CompareTag("Player")) return;
  // Set before the state check, so the first player contact spends the cube even when nothing is
  // swapped.
  called = true;
  TutorialManager* tm = TutorialManager::Instance();
  if (stateIndex != 1 || !tm) return;
  for (const ObjRef& t : tm->textSequence)
    if (t) t->SetActive(false);
  for (size_t i : {size_t(1), size_t(0)})
    if (i < tm->textSequence.size() && tm->textSequence[i]) tm->textSequence[i]->SetActive(true);
}

void TutorialTextLookAtCam::LateUpdate() {
  if (!cam) return;
  Obj().LookAt(cam->Position());
  Obj().SetRotation(Quat::LookRotation(cam->Forward()));
}

}  // namespace sb::game
