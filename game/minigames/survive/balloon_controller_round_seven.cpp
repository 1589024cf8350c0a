/*
 * Drives one balloon through run after run: pick a point, roll straight to it, rest, pick again.
 * Setup places the balloon and starts the RollCr task, which begins each later run itself, while
 * Update pulses the scale and watches the round and the floor. Touches, water, a missing floor and
 * the end of the round all lead to Pop. The director must be assigned before Setup, because a
 * balloon without one treats the round as over and pops.
 */
#include "game/minigames/survive/balloon_controller_round_seven.h"

#include "engine/physics/physics.h"
#include "game/fighters/avatar_kit.h"
#include "game/minigames/common/bot_roster.h"
#include "game/minigames/survive/level_manager_round_seven.h"
#include "game/minigames/survive/player_controller_round_seven.h"

namespace sb::game {

bool BalloonControllerRoundSeven::RoundOver() const {
  return !levelManager || levelManager->result.Complete(*levelManager);
}

void BalloonControllerRoundSeven::Setup(Vec3 angles, Vec3 position) {
  if (EndCheck()) return;
  Obj().SetPosition(position);
  Obj().SetLocalEuler(angles);
  Retarget();
}

void BalloonControllerRoundSeven::Retarget() {
  if (EndCheck()) return;
  NextRun();
  // The old task is stopped first, or two tasks would move the same balloon.
  StopTask(roll_);
  roll_ = StartTask(RollCr());
}

void BalloonControllerRoundSeven::NextRun() {
  move = true;
  ChooseTarget();
  // The aim line starts from the middle of the ball (the balloon's origin is its touch point on
  // the ground, which the ball itself and the launch pad hide).
  Vec3 centre = Obj().Position() + Vec3{0, model ? model->LocalPosition().y * Obj().LossyScale().y : 0.0f, 0};
  if (levelManager) levelManager->PlaceMarker(centre, target_);
}

void BalloonControllerRoundSeven::ChooseTarget() {
  // Every bot still in, then the player; the farthest wins, the later one on a tie.
  std::vector<Object*> candidates;
  if (levelManager) {
    candidates = minigames::LiveBots(*levelManager);
    if (levelManager->playerObj) candidates.push_back(levelManager->playerObj.Get());
  }
  Vec3 here = Obj().Position();
  // Distances are at least 0, so starting at -1 lets even a fighter standing on the balloon's
  // origin be chosen. With no candidates the target stays at the balloon itself and the roll ends
  // at once.
  float best = -1;
  target_ = here;
  for (Object* c : candidates) {
    float d = Distance(here, c->Position());
    if (d >= best) {
      best = d;
      target_ = c->Position();
    }
  }
}

Task BalloonControllerRoundSeven::RollCr() {
  for (;;) {
    if (EndCheck()) co_return;
    co_await NextFrame();
    if (EndCheck()) co_return;
    co_await Wait{0.5f};
    while (!popped_ && Distance(Obj().Position(), target_) >= kArrived) {
      Vec3 from = Obj().Position();
      Vec3 to = MoveTowards(from, target_, moveSpeed * GameTime().deltaTime);
      Obj().SetPosition(to);
      Tumble(to - from);
      co_await NextFrame();
    }
    co_await NextFrame();
    if (EndCheck()) co_return;
    co_await Wait{0.5f};
    co_await Wait{0.5f};
    // The next run starts from here.
    if (EndCheck()) co_return;
    NextRun();
  }
}

void BalloonControllerRoundSeven::Tumble(Vec3 step) {
  float len = step.Length();
  if (!model || len < 1e-5f) return;
  // The axis lies flat and square to the travel: a step along +z gives +x, which tips the top of
  // the ball forwards. The turn is multiplied on the left, so it is about world axes however far
  // the model has already tumbled.
  Vec3 axis = Cross(Vec3::Up(), step / len);
  float radius = std::max(0.1f, model->LossyScale().y * 0.5f);
  model->SetRotation(Quat::AngleAxis(len / radius * kRad2Deg, axis) * model->Rotation());
}

bool BalloonControllerRoundSeven::EndCheck() {
  if (popped_) return true;
  if (!RoundOver()) return false;
  Pop(false);
  return true;
}

void BalloonControllerRoundSeven::Update() {
  if (popped_) return;
  Vec3 s = Obj().LocalScale();
  float step = std::sin(angle) * scaleDistance;
  Obj().SetLocalScale({s.x + step, s.y + step, s.z + step});
  angle += scaleSpeed * GameTime().deltaTime;
  if (RoundOver()) {
    Pop(false);  // no balloon outlives the round
    return;
  }
  if (!fighters::FloorBelow(PhysicsWorld::Of(Obj().GetEngine()), Obj().Position())) Pop(true);
}

void BalloonControllerRoundSeven::OnCollisionEnter(const Collision& c) {
  if (c.other) Hit(*c.other);
}

void BalloonControllerRoundSeven::OnTriggerEnter(Object& other) {
  if (other.CompareTag("OceanBed")) {
    Pop(true);
    return;
  }
  Hit(other);
}

void BalloonControllerRoundSeven::Hit(Object& other) {
  // Collisions and triggers both end here, so once one fighter has been hit, the popped balloon
  // flings nobody else.
  if (popped_ || !(other.CompareTag("Player") || other.CompareTag("Bot"))) return;
  auto* fighter = other.Get<PlayerControllerRoundSeven>();
  if (!fighter) return;
  float power = levelManager ? levelManager->recoilPower : 20.0f;
  fighter->RecoilPlayerBack(power, other.Position() - Obj().Position(), true);
  Pop(true);
}

void BalloonControllerRoundSeven::Pop(bool successor) {
  if (popped_) return;
  // The flag is set before the director is called, so a second call to Pop returns at once. The
  // successor's delay runs as a task on the director and so does not end with this balloon.
  popped_ = true;
  move = false;
  LevelManagerRoundSeven* lm = levelManager.Get();
  if (lm) {
    if (successor && !RoundOver()) lm->BringNewBalloon(lm->middle ? lm->middle->Position() : Vec3{}, lm->BalloonStartAngles());
    lm->Popped(Obj().Position() + Vec3{0, 1, 0});
  }
  Obj().GetEngine().Destroy(GetObject());
}

}  // namespace sb::game
