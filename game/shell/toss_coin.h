// The coin toss at the start of round one, and the coin's two faces.
//
// TossCoinScript sits on the coin (the object with the coin's rigid body); its grandchildren are
// the two faces, each a CoinScript with a trigger volume. At tap to play the director sets
// startToss: the coin becomes dynamic, a red or blue throw is drawn (red with redChances), it
// is thrown up and spun about its own right axis until it lands. While a face's volume touches
// the "TossGround" it reports its colour (the last report wins); when the coin itself touches
// the ground the toss is complete: the device vibrates and, once every contact of that physics
// step is in (late in the same frame), the player's fighter shows, bombed exactly when the
// reported colour is not blue, and the status text reads bomber or safe; the colour is then
// fixed and the coin settles flat on that face (a bounce cannot turn it over). One
// second later the coin's children hide, one more and startGame is set (the director and every
// arena wait for it).
#pragma once

#include <vector>

#include "engine/core/core.h"

namespace sb::game {

class TossCoinScript final : public ComponentOf<TossCoinScript> {
 public:
  enum class Clr { blue = 0, red = 1 };

  Clr landingClr = Clr::blue;
  bool tossed = false;
  bool tossComplete = false;
  bool startGame = false;
  bool startToss = false;
  float force = 8;      // upward impulse when a list is empty
  float spinForce = 6;  // spin factor when a list is empty
  ObjRef radialShine, redP, blueP, tapToTossText, safeText, bombedText;
  float radialRotationSpeed = 150;
  float playerRotationAmount = 1;
  float redChances = 0.7f;
  // x = upward impulse, y = spin factor.
  std::vector<Vec2> forcesListRed;
  std::vector<Vec2> forcesListBlue;

  // Local height the coin rests at on its ground once it has landed (0: where it came down).
  float restHeight = 0;

  Clr GetColor() const { return landingClr; }
  // The landing has been read: later touches of the faces no longer change the colour.
  bool OutcomeFixed() const { return outcomeFixed_; }
  // What the throw drew (valid once tossed).
  bool DrewRed() const { return drewRed_; }
  Vec2 Throw() const { return throw_; }

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnCollisionEnter(const Collision& c) override;

  // The physics side of the coin (the rigid body on this object).
  void SetBodyKinematic(bool on);
  void AddUpwardImpulse(float amount);

 private:
  void Toss();
  void Land();
  void Announce();
  bool announcePending_ = false;
  bool outcomeFixed_ = false;
  Task AfterLandingCr();
  bool drewRed_ = false;
  Vec2 throw_;
};

class CoinScript final : public ComponentOf<CoinScript> {
 public:
  Ref<TossCoinScript> tcs;
  TossCoinScript::Clr thisColor = TossCoinScript::Clr::blue;

  void OnCreate() override;
  void OnTriggerEnter(Object& other) override { Report(other); }
  void OnTriggerStay(Object& other) override { Report(other); }

 private:
  void Report(Object& other);
};

}  // namespace sb::game
