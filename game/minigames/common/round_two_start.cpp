#include "game/minigames/common/round_two_start.h"

#include "game/minigames/common/bot_roster.h"
#include "game/shell/game_manager.h"

namespace sb::game::minigames {

namespace {
Task RoundStartedCr(MiniGameDirector* d, RoundTwoResult* result) {
  co_await WaitUntil{[d] { return d->startGame; }};
  result->Started();
}
}  // namespace

void StartLastFighterRound(MiniGameDirector& d, RoundTwoResult& result, std::function<void(Object*)> dress,
                           std::function<void()> celebrate) {
  HideRoundTwoTimer();
  ArrivalOptions arrival;
  arrival.ready = [] {
    GameManager* gm = GameManager::Instance();
    return !gm || gm->tapped;
  };
  arrival.dress = std::move(dress);
  d.StartTask(BotArrivalCr(d, d.allBots, arrival));
  d.StartTask(result.LastFighterStandingCr(d, std::move(celebrate)));
  d.StartTask(RoundStartedCr(&d, &result));
}

}  // namespace sb::game::minigames
