#include "game/shell/toss_coin.h"

#include <algorithm>

#include "game/shell/game_manager.h"
#include "game/shell/widgets.h"

namespace sb::game {

void TossCoinScript::Start() {
  SetBodyKinematic(true);
  tossed = tossComplete = startGame = false;
  if (bombedText) bombedText->SetActive(false);
  if (safeText) safeText->SetActive(false);
  if (redP) redP->SetActive(false);
  if (blueP) blueP->SetActive(false);
  StartTask(AfterLandingCr());
}

void TossCoinScript::Update() {
  float dt = GameTime().deltaTime;
  if (startToss && !tossed) {
    tossed = true;
    Toss();
  }
  if (tossed && !tossComplete) Obj().Rotate({dt * 45.0f * throw_.y, 0, 0});
  if (settling_) SettleFlat(dt);
  if (radialShine) radialShine->Rotate({0, 0, -radialRotationSpeed * dt});
}

void TossCoinScript::Toss() {
  SetBodyKinematic(false);
  Random& rnd = Obj().GetEngine().Rand();
  float r = rnd.Value();
  drewRed_ = r <= redChances;
  const std::vector<Vec2>& list = drewRed_ ? forcesListRed : forcesListBlue;
  throw_ = list.empty() ? Vec2{force, spinForce} : list[size_t(rnd.Range(0, int(list.size())))];
  LogInfo("toss", "isRed is: ", drewRed_ ? "True" : "False");
  if (tapToTossText) tapToTossText->SetActive(false);
  AddUpwardImpulse(throw_.x);
}

void TossCoinScript::OnCollisionEnter(const Collision& c) {
  if (tossed && !tossComplete && c.other && c.other->CompareTag("TossGround")) Land();
}

void TossCoinScript::Land() {
  tossComplete = true;
  landedAt_ = GameTime().time;
  if (GameManager* gm = GameManager::Instance()) gm->VibrateWithAmountAs(25);
}

void TossCoinScript::ReportFace(Clr up) {
  if (outcomeFixed_) return;
  double now = GameTime().time;
  // A break in the reports, or the other colour, starts the steady moment afresh.
  if (!reported_ || up != landingClr || now - lastReport_ > 0.05) reportSince_ = now;
  reported_ = true;
  lastReport_ = now;
  landingClr = up;
}

void TossCoinScript::LateUpdate() {
  if (!tossComplete || outcomeFixed_) return;
  double now = GameTime().time;
  // Read once the reports of this frame's steps are in: a face that has lain on the ground for
  // a steady moment decides. A coin still rolling at the latest moment goes by the face that
  // points up, which is the face it is then laid flat on.
  bool steady = reported_ && now - lastReport_ <= 0.05 && now - reportSince_ >= kSteadyReport - 1e-4;
  if (steady) Announce(landingClr);
  else if (now - landedAt_ >= kLatestVerdict - 1e-4) Announce(Obj().Up().y >= 0 ? Clr::red : Clr::blue);
}

void TossCoinScript::Announce(Clr up) {
  outcomeFixed_ = true;
  landingClr = up;
  bool bomber = landingClr != Clr::blue;
  // The coin comes to rest flat with the deciding colour up, so what the player sees is what
  // counts: the red face is the coin's own up side.
  SetBodyKinematic(true);
  Vec3 faceUp = Obj().Up() * (bomber ? 1.0f : -1.0f);
  settleFrom_ = Obj().Rotation();
  settleTo_ = Quat::FromTo(faceUp, Vec3::Up()) * settleFrom_;
  settleT_ = 0;
  settling_ = true;
  if (restHeight > 0) Tweens::MoveLocalY(GetObject(), restHeight, 0.25f).SetEase(Ease::OutQuad);
  if (GameManager* gm = GameManager::Instance())
    if (RoundOneDirector* lm = gm->GetCurrentLevelManager()) lm->TossLanded(bomber);
  if (bombedText) {
    widgets::SetText(bombedText.Get(), "You are the Bomber!");
    bombedText->SetActive(bomber);
  }
  if (safeText) {
    widgets::SetText(safeText.Get(), "You are Safe!");
    safeText->SetActive(!bomber);
  }
  if (redP) redP->SetActive(bomber);
  if (blueP) blueP->SetActive(!bomber);
}

void TossCoinScript::SettleFlat(float dt) {
  constexpr float kSettleSeconds = 0.25f;
  settleT_ = std::min(1.0f, settleT_ + dt / kSettleSeconds);
  float eased = 1.0f - (1.0f - settleT_) * (1.0f - settleT_);
  Obj().SetRotation(Slerp(settleFrom_, settleTo_, eased));
  if (settleT_ >= 1.0f) settling_ = false;
}

Task TossCoinScript::AfterLandingCr() {
  co_await WaitUntil{[this] { return tossComplete; }};
  co_await Wait{1.0f};
  for (Object* child : Obj().Children()) child->SetActive(false);
  co_await Wait{1.0f};
  startGame = true;
}

void CoinScript::OnCreate() {
  Object* parent = Obj().Parent();
  Object* grand = parent ? parent->Parent() : nullptr;
  if (grand) tcs = grand->Get<TossCoinScript>();
  if (!tcs) LogWarn("toss", "coin face ", Obj().Name(), " found no coin toss on its grandparent");
}

void CoinScript::Report(Object& other) {
  if (tcs && other.CompareTag("TossGround")) tcs->ReportFace(thisColor);
}

}  // namespace sb::game
