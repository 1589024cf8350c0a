/*
 * A task started once polls the coin toss and, after it reports the game started, asks the level
 * manager for a single navigation rebuild.
 */
#include "game/arena/levels_script.h"

#include "game/shell/toss_coin.h"

namespace sb::game {

void LevelsScript::Start() { StartTask(RebuildAfterTossCr()); }

bool LevelsScript::TossStarted() const {
  // A missing toss object reads as not started, so the wait goes on.
  if (!levelManager || !levelManager->tossGO) return false;
  TossCoinScript* t = levelManager->tossGO->GetInChildren<TossCoinScript>(true);
  return t && t->startGame;
}

Task LevelsScript::RebuildAfterTossCr() {
  co_await WaitUntil{[this] { return TossStarted(); }};
  co_await NextFrame();  // the director hides the toss first
  if (levelManager) levelManager->RebuildNavigation();
}

}  // namespace sb::game
