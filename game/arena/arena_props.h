// The round-one arenas' props: small interactive pieces of scenery that change how an arena
// plays, and a few that only liven it up.
//
//   BounceConeScript, RailBulgeScript  bouncy cones and rails: a fighter that runs or is punched
//       into one bulges it, is thrown back from it at the director's railRecoilForce and turned
//       round (the player also hears "Bounce" and feels vibration 23)
//   SpikesCubeScript                   a spike block: whoever enters its volume is out
//   PunchingPrefabScript, PunchbagScript  a punching machine whose bag swings out every few
//       seconds; whoever the bag reaches is out ("Explosion"), and the machine lays out one
//       crushed figure per victim, red for bombed and blue for safe ones, until it runs out
//   TubesController                    a pipe bobbing up and down in the water (endless yo-yo)
//   Rotator                            spins about its own up axis
//   BalloonAnimation                   a balloon that wiggles, squashing on x while it stretches
//                                      on y and back
//   UnparentGroundObjects              moves its object up to its great-grandparent at start,
//                                      keeping its place in the world
//
// Hazard eliminations go through PlayerController::CaughtByHazard: a bot credits its last
// puncher exactly as the water does and is switched off (not destroyed); the player loses at
// once. Once the round is decided a hazard only takes a fighter off the floor.
//
// Hazards carry the tag "Hazard" on an object at the middle of the ground they threaten (the
// built-in player keeps away from those, as from a fountain); their solid parts sit under the
// floor's navigation surface, so the bots' paths go round them.
#pragma once

#include <vector>

#include "engine/core/core.h"

namespace sb::game {

class LevelManager;
class GameManager;
class PlayerController;

inline constexpr const char* kHazardTag = "Hazard";
// Bouncy cones are tagged so (the built-in player steers round them).
inline constexpr const char* kBouncyConeTag = "BouncyCone";
inline constexpr int kBounceVibration = 23;
// A layer that collides with nothing: boxes on it only keep the bots' paths away.
inline constexpr int kNavBlockerLayer = 20;

// The cone's and the rail's shared bounce: bulge the prop (to `bulge` and back to `rest`, each in
// `duration` seconds) and throw the fighter of the contact back from it. Returns the fighter, or
// none when the contact was not with one.
PlayerController* BounceFighter(Object& prop, const Collision& c, LevelManager* lm, float bulge, float rest,
                                float duration);

class BounceConeScript final : public ComponentOf<BounceConeScript> {
 public:
  Ref<LevelManager> levelManager;
  float bulgeScale = 125;
  float duration = 0.25f;
  float defaultScale = 100;
  void OnCollisionEnter(const Collision& c) override;
};

class RailBulgeScript final : public ComponentOf<RailBulgeScript> {
 public:
  Ref<LevelManager> levelManager;
  float bulgeScale = 1.5f;
  float duration = 0.25f;
  void OnCollisionEnter(const Collision& c) override;
};

class SpikesCubeScript final : public ComponentOf<SpikesCubeScript> {
 public:
  void OnTriggerEnter(Object& other) override;
};

class PunchingPrefabScript final : public ComponentOf<PunchingPrefabScript> {
 public:
  ObjRef gameManager;  // the object tagged "GameController", found at creation
  std::vector<ObjRef> redCrushed;
  std::vector<ObjRef> blueCrushed;
  int redCount = 0;
  int blueCount = 0;

  // The next figure of that colour shows, while any remain.
  void BringRedCrushed();
  void BringBlueCrushed();

  void OnCreate() override;
  void Start() override;
};

class PunchbagScript final : public ComponentOf<PunchbagScript> {
 public:
  Ref<PunchingPrefabScript> pps;  // found at start on the parent
  void Start() override;
  void OnTriggerEnter(Object& other) override;
};

class TubesController final : public ComponentOf<TubesController> {
 public:
  float speed = 1.5f;   // seconds of one bob
  float amount = 0.3f;  // height of the bob
  void Start() override;
};

class Rotator final : public ComponentOf<Rotator> {
 public:
  float speed = 90;  // degrees a second
  void Update() override;
};

class BalloonAnimation final : public ComponentOf<BalloonAnimation> {
 public:
  float wiggleSpeed = 10;
  float scaleMultiplier = 10;
  float angle = 0;
  Vec2 prevScale;  // the rest scale on x and y, taken at start
  void Start() override;
  void Update() override;
};

class UnparentGroundObjects final : public ComponentOf<UnparentGroundObjects> {
 public:
  void Start() override;
};

}  // namespace sb::game
