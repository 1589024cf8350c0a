// The coin toss at the start of round one, and the coin's two faces.
//
// TossCoinScript sits on the coin (the object with the coin's rigid body); its grandchildren are
// the two faces, each a CoinScript with a trigger volume. At tap to play the director sets
// startToss: the coin becomes dynamic, a red or blue throw is drawn (red with redChances), it
// is thrown up and spun about its own right axis until it lands. Each face's volume lies under
// the coin's other side, so it touches the "TossGround" exactly while its own colour faces up,
// and it reports that colour while it touches (the last report wins). When the coin itself
// first touches the ground the toss is complete (the device vibrates); the coin then settles
// on the real physics, and once one face has reported for a steady moment (or, at the latest,
// kLatestVerdict seconds after the landing, by the face that points up) the colour is fixed:
// the coin lies flat with that colour up, the player's fighter shows, bombed exactly when the
// colour is not blue, and the status text reads bomber or safe. One second after the landing
// the coin's children hide, one more and startGame is set (the director and every arena wait
// for it).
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

  // A face reports its colour is up (its volume touches the toss ground).
  void ReportFace(Clr up);
  // How long a face must report without a break before its colour counts, and the latest the
  // verdict comes after the landing (before the coin's children hide at one second).
  static constexpr float kSteadyReport = 0.1f;
  static constexpr float kLatestVerdict = 0.6f;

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
  void Announce(Clr up);
  void SettleFlat(float dt);
  bool outcomeFixed_ = false;
  Task AfterLandingCr();
  bool drewRed_ = false;
  Vec2 throw_;
  double landedAt_ = 0;
  // The face report under way: since when this colour has been reported without a break, and
  // when it was last reported.
  bool reported_ = false;
  double reportSince_ = 0, lastReport_ = 0;
  // The lie the coin eases into once the verdict is in.
  bool settling_ = false;
  Quat settleFrom_, settleTo_;
  float settleT_ = 0;
};

// One face of the coin: the colour it shows, reported while its volume (set under the coin's
// other side) touches the toss ground, that is while this face lies up.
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
