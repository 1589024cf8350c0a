/*
 * Bombs and pickups take the same path: a request checks its quota and the round's state, counts
 * itself, then starts a task that waits, picks a wavepoint and clones a template there. Both kinds
 * draw from one spawn-point history, so a pickup also avoids the last bomb's place. Start dresses
 * the ground before it hands the bots' arrival and the winner's celebration to the shared
 * last-fighter round as callbacks.
 */
#include "game/minigames/punchall/level_manager_round_two.h"

#include "game/fighters/built_in_player.h"
#include "game/minigames/punchall/bomber_script_round_two.h"
#include "game/minigames/punchall/player_controller_round_two.h"
#include "game/minigames/punchall/punchall_autoplay.h"
#include "game/powerups/powerup_manager.h"
#include "game/powerups/powerup_script.h"
#include "game/shell/game_manager.h"

namespace sb::game {

void LevelManagerRoundTwo::OnCreate() {
  result.SetTimeScale(1);
  startGame = false;
}

void LevelManagerRoundTwo::Start() {
  bombsInGame = 0;
  minigames::DressRoundTwoGround(*this, groundPieces, roundIndex);
  // The runner's built-in player carries on into punch-all.
  if (fighters::BuiltInPlayer()) punchall::InstallAutoplay(Obj().GetEngine(), *this);
  minigames::StartLastFighterRound(
      *this, result,
      [](Object* bot) {
        if (auto* pc = bot->Get<PlayerControllerRoundTwo>()) pc->LoadRandomAvatar();
      },
      [this] {
        PlayerControllerRoundTwo* player = Player();
        minigames::CelebrateLastFighter({playerObj.Get(), player ? player->anim.Get() : nullptr,
                                         player ? player->camMovePosGO.Get() : nullptr, false},
                                        levelCam.Get());
      });
}

void LevelManagerRoundTwo::OnDestroy() { punchall::UninstallAutoplay(this); }

PlayerControllerRoundTwo* LevelManagerRoundTwo::Player() const {
  return playerObj ? playerObj->Get<PlayerControllerRoundTwo>() : nullptr;
}

Object* LevelManagerRoundTwo::GetUniqueWavepoint() {
  // The picker alone enforces the no-repeat rule; uniquePoints is just a record of its choices.
  // The oldest entry goes before the new one is added, so A, B followed by C becomes B, C.
  Object* w = minigames::PickSpawnPoint(wavepoints, picker_, Obj().GetEngine().Rand());
  if (!w) return nullptr;
  if (uniquePoints.size() >= 2) uniquePoints.erase(uniquePoints.begin());
  uniquePoints.push_back(w);
  return w;
}

void LevelManagerRoundTwo::BringBomb() {
  if (bombsInGame >= totalBombs || completed || result.Decided()) return;
  // Counting before the one-second wait means that a request made during the wait already sees
  // this bomb. The counter is not lowered in this class, so it stands for bombs asked for, not
  // bombs on the platform: with totalBombs at 8, the ninth request returns above.
  ++bombsInGame;
  StartTask(BringBombCr());
}

Task LevelManagerRoundTwo::BringBombCr() {
  co_await Wait{1.0f};
  if (!bombGO) co_return;
  Object* w = GetUniqueWavepoint();
  if (!w) co_return;
  Object* tmpl = bombGO.Get();
  Vec3 p = w->Position();
  // Only x and z come from the wavepoint. The height is the template's, so a raised wavepoint does
  // not leave the bomb hanging in the air.
  Object* bomb = Obj().GetEngine().CloneAt(tmpl, {p.x, tmpl->Position().y, p.z}, tmpl->Rotation());
  if (auto* bs = bomb ? bomb->Get<BomberScriptRoundTwo>() : nullptr) bs->levelManager = this;
}

void LevelManagerRoundTwo::BringPowerup() {
  PowerupManager* pm = PowerupManager::Instance();
  // The unlock test comes before the count, so a locked mega punch uses up none of the round's
  // pickups.
  if (!pm || !pm->IsPowerupUnlockedOfType(Powerups::megaPunch)) return;
  if (powerupsInGame >= totalPowerups || completed || result.Decided()) return;
  ++powerupsInGame;
  StartTask(BringPowerupCr());
}

Task LevelManagerRoundTwo::BringPowerupCr() {
  co_await Wait{2.5f};
  if (!punchPowerupGO) co_return;
  Object* w = GetUniqueWavepoint();
  if (!w) co_return;
  Object* tmpl = punchPowerupGO.Get();
  Vec3 p = w->Position();
  Object* pu = Obj().GetEngine().CloneAt(tmpl, {p.x, tmpl->Position().y, p.z}, tmpl->Rotation(), Obj().Parent());
  if (auto* ps = pu ? pu->Get<PowerUpScript>() : nullptr) {
    ps->roundOne = false;
    ps->levelManagerRoundTwo = this;
  }
}

std::vector<std::string> LevelManagerRoundTwo::SurvivorNames() const {
  std::vector<std::string> out;
  for (const ObjRef& b : allBots)
    if (b)
      if (auto* pc = b->Get<PlayerControllerRoundTwo>()) out.push_back(pc->playerName);
  return out;
}

void LevelManagerRoundTwo::BotDead(PlayerControllerRoundTwo* deadBotPC) {
  if (!deadBotPC) return;
  minigames::RemoveBot(*this, deadBotPC->GetObject());
}

}  // namespace sb::game
