#include "game/minigames/common/round_two_start.h"

#include "game/fighters/arena_camera.h"
#include "game/minigames/common/bot_roster.h"
#include "game/shell/game_manager.h"

namespace sb::game::minigames {

namespace {

Task TraceStartCr(MiniGameDirector* d, RoundTwoResult* result) {
  co_await WaitUntil{[d] { return d->startGame; }};
  result->Started();
}

}  // namespace

void StartRoundTwoArena(MiniGameDirector& d, RoundTwoResult& result, std::function<void(Object*)> dress,
                        std::function<void()> celebrate) {
  ArrivalOptions arrival;
  arrival.ready = [] {
    GameManager* gm = GameManager::Instance();
    return !gm || gm->tapped;
  };
  arrival.dress = std::move(dress);
  d.StartTask(BotArrivalCr(d, d.allBots, arrival));
  d.StartTask(result.LastFighterStandingCr(d, std::move(celebrate)));
  d.StartTask(TraceStartCr(&d, &result));
}

void CelebrateWinner(Object* player, Animator* anim, Object* levelCam, Object* closeUp) {
  GameManager* gm = GameManager::Instance();
  if (anim && gm) anim->SetBool(gm->GetEconomy().GetCurrentDanceAnimation(), true);
  if (player) player->SetLocalEuler({0, 180, 0});
  auto* cc = levelCam ? levelCam->Get<CameraController>() : nullptr;
  if (!cc) return;
  // Without a close-up point the camera stops following and stays where it is (no glide).
  if (closeUp) cc->closeUpPoint = closeUp;
  cc->FocusCameraOnPlayer();
}

}  // namespace sb::game::minigames
