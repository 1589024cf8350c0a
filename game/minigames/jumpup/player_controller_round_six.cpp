/*
 * Adds the tier rules to the shared survival fighter: touched tiles crumble, springs throw the
 * fighter up, and bots roam by height. The director supplies the tier bands, roaming lists and
 * jump force, and the methods that use it check that it is still there first.
 */
#include "game/minigames/jumpup/player_controller_round_six.h"

#include "game/minigames/common/bot_roster.h"
#include "game/minigames/jumpup/ground_piece_round_six.h"
#include "game/minigames/jumpup/level_manager_round_six.h"
#include "game/shell/game_manager.h"

namespace sb::game {

MiniGameDirector* PlayerControllerRoundSix::Director() const { return levelManager.Get(); }
minigames::RoundTwoResult* PlayerControllerRoundSix::Result() const {
  return levelManager ? &levelManager->result : nullptr;
}
Object* PlayerControllerRoundSix::LevelCam() const { return levelManager ? levelManager->levelCam.Get() : nullptr; }
void PlayerControllerRoundSix::LeaveRoster() {
  if (levelManager) levelManager->BotDead(this);
}

int PlayerControllerRoundSix::GetPlayerToGroundIndex() const {
  return levelManager ? levelManager->TierIndex(Obj().Position().y) : 0;
}

// Picks at random among the live points of the fighter's current band. When the round is completed
// or no point is left, the old target stays.
void PlayerControllerRoundSix::SetNewTarget() {
  if (!levelManager || levelManager->IsGameCompleted()) return;
  std::vector<Object*> live;
  for (const ObjRef& p : levelManager->GetOrderedTransform(GetPlayerToGroundIndex()))
    if (p) live.push_back(p.Get());
  if (live.empty()) return;
  target = live[size_t(Obj().GetEngine().Rand().Range(0, int(live.size())))];
}

void PlayerControllerRoundSix::OnCollisionEnter(const Collision& c) {
  if (!c.other || !levelManager || !levelManager->startGame) return;
  if (auto* tile = c.other->Get<GroundPieceRoundSix>()) tile->Remove();
}

void PlayerControllerRoundSix::TakePowerup(PowerUpScript& pickup) {
  if (pickup.powerupType == Powerups::highJump) HighJump();
}

void PlayerControllerRoundSix::HighJump() { StartTask(HighJumpCr()); }

Task PlayerControllerRoundSix::HighJumpCr() {
  highJumping = true;
  if (isAi && nav) nav->SetEnabled(false);
  if (!isAi)
    if (GameManager* gm = Gm()) gm->VibrateWithAmountAs(int(kJumpVibrateMs));
  // This replaces the velocity instead of adding to it, so a fighter that was falling is thrown
  // just as hard.
  if (rb) rb->SetVelocity(Vec3::Up() * (levelManager ? levelManager->highJumpForce : 20.0f));
  // The fixed second lets the fighter leave the tile; otherwise the grounded check could pass at
  // once and end the jump at take-off.
  co_await Wait{1.0f};
  co_await WaitUntil{[this] { return IsGrounded(); }};
  co_await Wait{0.5f};
  highJumping = false;
}

void PlayerControllerRoundSix::FixedUpdate() {
  // Acceleration mode ignores mass, so heavy and light fighters gain the same fall speed.
  if (rb && extraGravity > 0) rb->AddForce(Vec3::Down() * extraGravity, ForceMode::Acceleration);
}

}  // namespace sb::game
