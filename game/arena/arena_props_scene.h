// The prop set of each round-one arena, as scene data:
//
//   arena 1  the island: bouncy cones guarding the north and south shore (a fighter knocked
//            that way bounces back in; the fountains' sides stay open), bobbing pipes and
//            wiggling balloons round the shore, a spinning windmill
//   arena 2  the cross: bouncy rails along the north and south planks (a punch there bounces the
//            fighter back onto the plank instead of into the water), spike blocks at the east and
//            west tips, spinning pinwheels at the rails' ends, pipes in the water
//   arena 3  the square with a hole: a punching machine on the east and the north side whose
//            bag swings out every few seconds across the floor in front of it, a spike block at
//            the hole's north-east corner, balloons at the outer corners
//
// Solid parts sit under the floor (the navigation surface's root), so the bots' paths go round
// them; so does the reach of a punching machine's bag. A machine swings only while play is on,
// and stops for good when the round ends.
#pragma once

#include "engine/core/core.h"
#include "game/fighters/arena_theme.h"

namespace sb::game {

class LevelManager;

// Builds arena `shape`'s props: scenery under `arenaRoot`, solid pieces under `floor`.
Object* BuildArenaProps(Object* arenaRoot, Object* floor, LevelManager* lm, int shape,
                        const fighters::ThemeLook& look);

// The punching machine's swing: every `period` seconds (game time) the bag winds up, shoots out
// `reach` units along the machine's facing and comes back. Public for the tests, which time it.
class PunchArmSwing final : public ComponentOf<PunchArmSwing> {
 public:
  ObjRef bag;
  Ref<LevelManager> levelManager;
  float reach = 2.4f;
  float period = 3.0f;
  float firstDelay = 1.5f;
  bool swinging = false;  // the bag is out or on its way
  void OnEnable() override;

 private:
  Task SwingCr();
  Vec3 rest_;
  bool restKnown_ = false;
};

}  // namespace sb::game
