/*
 * Handles an arena's lead-in: clearing the lobby avatars, taking the toss result and rebuilding
 * navigation. LevelsScript starts a task that waits for the toss to report startGame, then asks
 * its director for one rebuild.
 */
#include "game/shell/level_manager.h"

#include "engine/nav/nav.h"
#include "game/shell/toss_coin.h"

namespace sb::game {

void LevelManager::StartTime() {
  timerStarted = true;
  LogInfo("arena", "round one timer started (", gameTime, " s)");
}

void LevelManager::DestroyLobbyBitmoji() {
  if (removed) return;
  removed = true;
  // The lobby avatar turns and shrinks away from its stand.
  if (playersPlace) {
    Object* stand = playersPlace.Get();
    for (Object* avatar : std::vector<Object*>(stand->Children())) {
      // A size factor of 10 gives 0.3 s and, with rotation speed 10, a turn of 10 * 36 * 0.3 =
      // 108. Zero or less falls back to 0.3 s, avoiding a division by zero.
      float seconds = lobbyPlayerSizeFactor > 0 ? 1.0f / lobbyPlayerSizeFactor * 3.0f : 0.3f;
      Tweens::RotateBy(avatar, {0, lobbyPlayerRotationSpeed * 36.0f * seconds, 0}, seconds);
      Tweens::Scale(avatar, 0.0f, seconds).SetEase(Ease::InBack);
      // The extra 0.05 s lets both tweens finish before the avatar goes.
      Obj().GetEngine().Destroy(avatar, seconds + 0.05f);
    }
  }
}

void LevelManager::TossLanded(bool bomber) {
  playerBomber = bomber;
  if (playerObj) playerObj->SetActive(true);
}

void LevelManager::RebuildNavigation() {
  ++navigationBuilds;
  if (NavSurface* surface = Obj().GetInChildren<NavSurface>()) surface->Rebuild();
}

void LevelsScript::Start() { StartTask(RebuildAfterTossCr()); }

bool LevelsScript::TossStarted() const {
  if (!levelManager || !levelManager->tossGO) return false;
  TossCoinScript* t = levelManager->tossGO->GetInChildren<TossCoinScript>(true);
  return t && t->startGame;
}

Task LevelsScript::RebuildAfterTossCr() {
  co_await WaitUntil{[this] { return TossStarted(); }};
  if (levelManager) levelManager->RebuildNavigation();
}

}  // namespace sb::game
