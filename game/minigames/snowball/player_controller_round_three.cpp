/*
 * Drives a snowball fighter, the player's or a bot's, with isAi choosing the branch. Update runs
 * both forward; PlayerStep then reads touch and stick to make, grow and release a snowball, while
 * a bot steers in SteerBot and throws from ThrowLoopCr. Both kinds go through MakeBomb and
 * BombLift, and the ball hanging under bombPos is the one held, so a ball that bursts is noticed
 * without a message. A hit arrives through RecoilPlayerBack, which suspends a bot's steering and
 * braking for a quarter of a second, and a fall through FellInWater.
 */
#include "game/minigames/snowball/player_controller_round_three.h"

#include <cmath>

#include "engine/input/input.h"
#include "game/fighters/dressing.h"
#include "game/fighters/steering.h"
#include "game/fighters/avatar_kit.h"
#include "game/minigames/common/fighter_look.h"
#include "game/minigames/common/round_two_fighter.h"
#include "game/minigames/snowball/bomb_controller_round_three.h"
#include "game/minigames/snowball/level_manager_round_three.h"
#include "game/shell/game_manager.h"
#include "game/ui/in_game_panel.h"

namespace sb::game {

GameManager* PlayerControllerRoundThree::Gm() const { return GameManager::Instance(); }

bool PlayerControllerRoundThree::RoundOver() const {
  // Without a director the round counts as over, so InPlay is false and snowballs leave this
  // fighter alone.
  return !levelManager || levelManager->result.Complete(*levelManager);
}

bool PlayerControllerRoundThree::InPlay() const { return !eliminated_ && !RoundOver(); }

void PlayerControllerRoundThree::OnCreate() {
  if (!rb) rb = Get<RigidBody>();
  if (levelManager) levelManager->result.SetTimeScale(1);
}

void PlayerControllerRoundThree::Start() {
  if (isAi) LoadRandomAvatar();
  lastTouch.Reset();
  bombing = false;
  newBomb.Reset();
  if (levelManager) levelManager->result.SetTimeScale(1);
  if (isAi && !nav) nav = Get<NavAgent>();
  StartTask(RunningSoundCr());
  StartTask(RunWaitCr());
  if (isAi) {
    thinkRepeat_ = Repeat(3.0f, [this] { SetNewTargetEnemy(); });
    StartTask(ThrowLoopCr());
  } else {
    thinkRepeat_ = Repeat(3.0f, [this] { DistanceCheck(); });
    BitmojiL();
  }
  fighters::WriteOwnNameTag(Obj(), isAi, levelManager ? levelManager->levelCam.Get() : nullptr, Obj().GetEngine().Rand(),
                            &playerName);
  GameManager* gm = Gm();
  if (gm && !gm->hatShopActive && hatGO && hatGO->ActiveSelf()) hatGO->SetActive(false);
}

Task PlayerControllerRoundThree::RunWaitCr() {
  return minigames::RunOnStart(*this, [this] { return levelManager && levelManager->startGame; });
}

Task PlayerControllerRoundThree::RunningSoundCr() {
  return minigames::RunningSound(*this, [this] { return !levelManager || levelManager->completed; });
}

// ---- dressing ----

void PlayerControllerRoundThree::LoadRandomAvatar() { minigames::WearBotAvatar(*this, "snowball"); }

void PlayerControllerRoundThree::BitmojiL() {
  minigames::WearPlayerStock(*this);
  minigames::SwapInDownloaded(*this, false);
}

// ---- snowballs ----

Object* PlayerControllerRoundThree::HeldBomb() const {
  if (!bombPos) return nullptr;
  // The parent link is the record of what is held. A child already on its way to destruction is
  // passed over, so a replacement beside it is found instead.
  for (Object* c : bombPos->Children())
    if (!c->IsDestroying()) return c;
  return nullptr;
}

bool PlayerControllerRoundThree::BombExists(const Object* b) const { return b && HeldBomb() == b; }

bool PlayerControllerRoundThree::BombExists() const { return HeldBomb() != nullptr; }

void PlayerControllerRoundThree::DestroyBomb() {
  Object* held = HeldBomb();
  if (!held) return;
  // Out of the hands at once, so the fighter knows it has none from this moment.
  held->SetParent(nullptr, true);
  held->SetActive(false);
  Obj().GetEngine().Destroy(held);
}

Object* PlayerControllerRoundThree::MakeBomb() {
  if (!levelManager || !levelManager->bombGO || !bombPos) {
    LogWarn("snowball", Obj().Name(), " has no snowball point or snowball template");
    return nullptr;
  }
  Object* tmpl = levelManager->bombGO.Get();
  Object* ball = Obj().GetEngine().CloneAt(tmpl, bombPos->Position(), tmpl->Rotation(), bombPos.Get());
  if (!ball) return nullptr;
  ball->SetLocalEuler({-45, 180, 0});
  ball->SetActive(true);
  // Names the maker, which keeps the ball from hitting its own fighter and lets a later fall be
  // credited to it.
  if (auto* bc = ball->Get<BombControllerRoundThree>()) bc->playerObj = GetObject();
  return ball;
}

void PlayerControllerRoundThree::BombLift(Object* b) {
  if (!b) return;
  // Detached first: under bombPos it would still count as held and would be carried along by the
  // fighter in flight.
  b->SetParent(nullptr, true);
  if (auto* bc = b->Get<BombControllerRoundThree>()) bc->Shoot(Obj().Forward());
}

Task PlayerControllerRoundThree::ThrowLoopCr() {
  co_await WaitUntil{[this] { return levelManager && levelManager->startGame; }};
  Random& rnd = Obj().GetEngine().Rand();
  while (levelManager && !levelManager->completed) {
    ObjRef ball = MakeBomb();
    float hold = rnd.Range(0.2f, 10.0f);
    float t = 0;
    // t counts whole seconds, so the wait is hold rounded down plus one: a hold of 2.5 passes at t
    // = 0, 1 and 2, stops at 3, and the throw comes after about 3 s. A ball lost meanwhile is
    // replaced and the same hold starts again from 0.
    while (hold >= t) {
      t += 1;
      co_await Wait{1.0f};
      if (!ball || !BombExists(ball.Get())) {
        ball = MakeBomb();
        t = 0;
      }
      co_await NextFrame();
    }
    if (ball && BombExists(ball.Get())) BombLift(ball.Get());
    co_await Wait{rnd.Range(0.0f, 1.0f)};
  }
}

// ---- movement ----

bool PlayerControllerRoundThree::IsGrounded() const { return grounded_.Test(Obj()); }

void PlayerControllerRoundThree::Update() {
  if (!levelManager) return;
  float dt = GameTime().deltaTime;
  bool held = !isAi && Input::ScreenHeld();
  if (!levelManager->startGame || levelManager->IsGameCompleted()) {
    // Kept up to date outside play too, so a finger lifted before the start is not taken for a
    // release on the first frame of play.
    wasHolding_ = held;
    return;
  }
  fighters::RunForward(Obj(), rb.Get(), moveSpeed, dt);
  if (isAi) {
    SteerBot();
    return;
  }
  PlayerStep(dt);
}

void PlayerControllerRoundThree::PlayerStep(float dt) {
  bool held = Input::ScreenHeld();
  bool released = wasHolding_ && !held;
  wasHolding_ = held;
  if (released) {
    if (bombing) {
      bombing = false;
      // The ball may have burst since the press, and then there is nothing to let go.
      if (newBomb && BombExists(newBomb.Get())) BombLift(newBomb.Get());
    }
    return;
  }
  if (!held || !IsGrounded()) return;
  // A stick resting in its dead zone neither makes a snowball nor turns; any lean does both,
  // straight along an axis (one arrow key) as much as on a diagonal.
  GameManager* gm = Gm();
  Vec2 stick = fighters::StickOf(gm ? gm->dynamicJoystickRoundTwo.Get() : nullptr);
  if (!fighters::StickYaw(stick)) return;
  if (!bombing) {
    newBomb = MakeBomb();
    bombing = true;
  } else if (newBomb && BombExists(newBomb.Get())) {
    // This comes on top of the ball's own growth in its Update. With a scaleFactor of 1, a
    // player's ball gains about 2 a second while the stick is leaned, against 1 for a bot's, until
    // the cap.
    if (auto* bc = newBomb->Get<BombControllerRoundThree>())
      bc->Grow(levelManager->scaleFactor * dt, levelManager->rotationFactor * dt);
  } else {
    bombing = false;  // lost while held: a new one next frame
  }
  fighters::TurnTowardsStick(Obj(), fighters::StickDirection(stick), turnSpeed, dt);
}

void PlayerControllerRoundThree::SteerBot() {
  bool grounded = IsGrounded();
  if (!grounded) {
    // An airborne bot is left to its body; the agent returns on a later step that finds it
    // grounded and not stunned.
    if (nav) nav->SetEnabled(false);
    return;
  }
  if (stunned) return;
  if (nav) nav->SetEnabled(true);
  // Empty at first, and again after the piece that held the target has dropped.
  if (!target) SetNewTargetEnemy();
  if (target) {
    Vec3 a = Obj().Position(), b = target->Position();
    float dx = a.x - b.x, dy = a.y - b.y;  // x and y, as the bots have always measured it
    if (std::sqrt(dx * dx + dy * dy) <= 3.0f) SetNewTargetEnemy();
  }
  if (target && nav && nav->Enabled()) nav->SetDestination(target->Position());
}

void PlayerControllerRoundThree::LateUpdate() {
  // Cancels whatever velocity physics gives a grounded bot. RecoilPlayerBack keeps canPunch false
  // for 0.25 s after a hit; without that test the knock-back would be wiped out at once.
  if (isAi && rb && canPunch && IsGrounded()) rb->SetVelocity({});
}

void PlayerControllerRoundThree::SetNewTargetEnemy() {
  if (!levelManager || RoundOver()) return;
  if (Object* t = minigames::DrawBotTarget(*levelManager, Obj().GetEngine().Rand())) target = t;
}

// ---- hits and growth ----

void PlayerControllerRoundThree::RecoilPlayerBack(float power, Vec3 recoilVector, bool changeDirection) {
  (void)changeDirection;  // snowball hits never turn the fighter
  canPunch = false;
  StartTask(RecoilResetCr());
  stunned = true;
  if (isAi && nav) nav->SetEnabled(false);
  StartTask(StunCr());
  if (rb) rb->SetVelocity(recoilVector * power);
  if (!isAi)
    if (GameManager* gm = Gm()) gm->VibrateWithAmountAs(25);
}

Task PlayerControllerRoundThree::RecoilResetCr() {
  co_await Wait{0.25f};
  canPunch = true;
  if (rb) rb->SetVelocity({});
}

Task PlayerControllerRoundThree::StunCr() {
  co_await Wait{0.25f};
  if (rb) rb->SetVelocity({});
  stunned = false;
  // A bot still in the air keeps its agent off, and SteerBot switches it on after the landing.
  if (isAi && nav && IsGrounded()) nav->SetEnabled(true);
}

void PlayerControllerRoundThree::IncreaseSize() {
  float k = levelManager ? levelManager->scaleFactor : 1.0f;
  Vec3 s = Obj().LocalScale();
  // A whole scaleFactor is added per call, without the cap that holds snowballs: at a factor of 1,
  // a fighter of scale 1 goes to 2, then 3.
  Obj().SetLocalScale({s.x + k, s.y + k, s.z + k});
  GameManager* gm = Gm();
  if (!gm || !gm->playerSizeUpEffectParticles) return;
  if (Object* fx = Obj().GetEngine().CloneUnder(gm->playerSizeUpEffectParticles.Get(), GetObject(), false)) {
    fx->SetLocalPosition({});
    fx->SetActive(true);
  }
}

// ---- falls ----

void PlayerControllerRoundThree::OnTriggerEnter(Object& other) {
  if (other.CompareTag("OceanBed")) FellInWater();
}

void PlayerControllerRoundThree::FellInWater() {
  if (!levelManager) return;
  LevelManagerRoundThree& lm = *levelManager;
  // A bot's way out: a splash, then the growth its fall is worth, then it leaves the roster.
  auto botOut = [this, &lm] {
    GameManager* gm = Gm();
    if (gm && gm->waterExplosionFx) {
      Object* tmpl = gm->waterExplosionFx.Get();
      if (Object* fx = Obj().GetEngine().CloneAt(tmpl, Obj().Position() + Vec3{0, 1, 0}, Quat::Identity()))
        fx->SetLocalScale(tmpl->LocalScale() * 2.0f);
    }
    // HitFighter left the last thrower here. Without a hit, or when that thrower is already
    // eliminated, the growth goes to a random other bot instead.
    auto* thrower = lastTouch && lastTouch.Get() != GetObject() ? lastTouch->Get<PlayerControllerRoundThree>() : nullptr;
    if (thrower && !thrower->eliminated_) {
      if (!thrower->isAi && gm && gm->inGamePanelRoundTwo)
        if (auto* igp = gm->inGamePanelRoundTwo->GetInChildren<InGamePanelController>(true)) igp->IncreaseKill();
      thrower->IncreaseSize();
    } else {
      lm.RandomIncreaseSize(GetObject());
    }
    // Comes last, since the growth above still needs this bot's lastTouch and its object to tell
    // it from the others.
    lm.BotDead(this);
  };
  minigames::DropInWater(lm, lm.result, Obj(), isAi, playerName, eliminated_, botOut);
}

void PlayerControllerRoundThree::DistanceCheck() {
  if (levelManager) minigames::FellOutOfWorld(*levelManager, levelManager->result, Obj(), eliminated_);
}

// ---- the background ----

void PlayerControllerRoundThree::OnFocus(bool focused) {
  // Bots stay out of this, or one change of focus would be handled again for each of them.
  if (isAi || !levelManager) return;
  minigames::FocusChanged(focused, focus_, *levelManager, levelManager->result, moveSpeed);
}

}  // namespace sb::game
