// FunctionalScript: the one receiver of the game's animation events.
//
// Any animated object of the game (a countdown card, a gift, a tutorial slide, a show prop, a
// rising "+1") carries a FunctionalScript beside its animator, and its clips call back into the
// game by event name. All eleven events go through one table (Events()), so every scene uses the
// same names with the same meaning:
//
//   SetAttackFalse()        the animator's bool "Attack" = false
//   SetThisUnactive()       switch its own object off
//   BringObject()           the reward scene on its object or above brings its next object
//   Vibrate(amount)         the game director vibrates with that amount
//   TutorialDone()          the tutorial loads its next scene
//   DestroyThis()           destroy its own object
//   SetTextAs(number)       its own text widget shows the number
//   BurstBalloons()         the tutorial bursts its balloons
//   SetRespawningText(n)    the text on its first child reads "Respawning In\n\n" and the number
//   RespawnPlayer()         the circle-of-immunity director respawns the player; then switch off
//   CheckPlayed()           once the elimination show three levels up has exploded every marked
//                           avatar, fire the animator trigger "Played"
//
// The receivers above the shell (the reward scene, the tutorial, the circle's director, the
// elimination show) implement the small interfaces below; FunctionalScript finds them where the
// event says (its parents, the scene, or the object it was pointed at) and logs an event whose
// receiver is missing instead of failing. An unknown event name is logged once per name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/core.h"

namespace sb::game {

// The reward scene's "bring the next object" (the gift's opening clip).
class RewardObjectBringer {
 public:
  virtual ~RewardObjectBringer() = default;
  virtual void BringObject() = 0;
};

// The tutorial's two hooks (its slide and balloon clips).
class TutorialEventHost {
 public:
  virtual ~TutorialEventHost() = default;
  virtual void LoadNextScene() = 0;
  virtual void BurstBalloons() = 0;
};

// The circle-of-immunity director's respawn (the respawn countdown's last step).
class PlayerRespawner {
 public:
  virtual ~PlayerRespawner() = default;
  virtual void Respawn() = 0;
};

// The elimination show's "every marked avatar is gone" flag.
class EliminationShowState {
 public:
  virtual ~EliminationShowState() = default;
  virtual bool Exploded() const = 0;
};

class FunctionalScript final : public ComponentOf<FunctionalScript>, public AnimEventReceiver {
 public:
  Ref<Animator> anim;  // found on its own object at start (or at the first event)
  // Where RespawnPlayer looks for the respawner first; without it, the first active one in the
  // scene. Where the tutorial events look first likewise.
  ObjRef respawnTarget;
  ObjRef tutorialTarget;

  using Handler = void (*)(FunctionalScript& self, const AnimEvent& e);
  struct Event {
    std::string_view name;
    Handler handler;
  };
  // The event table: every event a clip may call, in one place.
  static const std::vector<Event>& Events();

  void Start() override;
  void OnAnimEvent(const AnimEvent& e) override;

  // ---- the events ----
  void SetAttackFalse();
  void SetThisUnactive();
  void BringObject();
  void Vibrate(int amount);
  void TutorialDone();
  void DestroyThis();
  void SetTextAs(int number);
  void BurstBalloons();
  void SetRespawningText(const std::string& count);  // the clip's number, or its text
  void RespawnPlayer();
  void CheckPlayed();

 private:
  Animator* Anim();
  TutorialEventHost* Tutorial() const;
  std::vector<std::string> unknownLogged_;
};

}  // namespace sb::game
