#include "game/shell/toss_coin.h"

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
  announcePending_ = true;
  if (GameManager* gm = GameManager::Instance()) gm->VibrateWithAmountAs(25);
}

void TossCoinScript::LateUpdate() {
  if (announcePending_) Announce();
}

void TossCoinScript::Announce() {
  // Read after every contact of the landing step has been reported: a face's touch and the
  // coin's own hit may arrive in either order within one step.
  announcePending_ = false;
  outcomeFixed_ = true;
  bool bomber = landingClr != Clr::blue;
  // The coin comes to rest flat on the face that decided, so what the player sees is what counts.
  SetBodyKinematic(true);
  Vec3 e = Obj().LocalEuler();
  Tweens::RotateLocal(GetObject(), {bomber ? 180.0f : 0.0f, e.y, 0}, 0.25f).SetEase(Ease::OutQuad);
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
  if (tcs && !tcs->OutcomeFixed() && other.CompareTag("TossGround")) tcs->landingClr = thisColor;
}

}  // namespace sb::game
