/*
 * Builds the animator state machine for fighters once per clip set and returns the cached one on
 * later calls. Clips are matched to states by name during the build only, so a list changed
 * afterwards does not alter a cached controller.
 */
#include "game/fighters/fighter_anim.h"

#include <map>

namespace sb::game::fighters {

ControllerPtr FighterController(const std::vector<ClipPtr>* clips) {
  static std::map<const void*, ControllerPtr> cache;
  // The first clip's address stands for the whole set, so lists that start with the same clip
  // share one controller. Null and empty lists share the nullptr entry.
  const void* key = clips && !clips->empty() ? clips->front().get() : nullptr;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto clip = [clips](const char* name) -> ClipPtr {
    if (clips)
      for (const ClipPtr& c : *clips)
        if (c && c->name == name) return c;
    return nullptr;
  };
  AnimatorControllerBuilder b("Fighter");
  // AttackIndex: 1 while the punch thrown is a mega punch (the fighters set it with Attack).
  b.Bool("Attack").Int("AttackIndex").Bool("Run").Int("VictoryRandom").Trigger("Idle");
  const char* dances[] = {"Won", "Won0", "Won1", "Won2", "Won3", "Won4"};
  const char* danceStates[] = {"Dance", "Dance0", "Dance1", "Dance2", "Dance3", "Dance4"};
  for (const char* d : dances) b.Bool(d);
  b.State("Idle", clip("Idle")).Loop(true).SetsBool("Run", false);
  b.State("IdleB", clip("IdleB")).Loop(true).SetsBool("Run", false);
  b.State("Run", clip("Run")).Loop(true).SetsBool("Run", true);
  b.State("RunB", clip("RunB")).Loop(true).SetsBool("Run", true);
  b.State("Attack", clip("Attack")).Loop(false);
  b.State("AttackB", clip("AttackB")).Loop(false);
  b.State("Won", clip("Won")).Loop(true);
  b.State("WonB", clip("WonB")).Loop(true);
  // Seated in a bumper car (the bumper round plays it on every fighter).
  b.State("CarSitting", clip("CarSitting")).Loop(true);
  for (int i = 0; i < 6; ++i) {
    ClipPtr c = clip(danceStates[i]);
    // A model lacking this dance plays its Won clip instead. Both arrays must keep the same order:
    // index 1 ties the bool Won0 to the state Dance0.
    b.State(danceStates[i], c ? c : clip("Won")).Loop(true).SetsBool("Run", false);
    b.AnyTransition(danceStates[i]).WhenBool(dances[i], true).Fade(0.2f);
  }
  b.AnyTransition("Idle").WhenTrigger("Idle").Fade(0.15f);
  b.DefaultState("Idle");
  ControllerPtr c = b.Build();
  cache[key] = c;
  return c;
}

}  // namespace sb::game::fighters
