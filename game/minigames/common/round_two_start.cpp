/*
 * Opens and closes a last-fighter-standing round. The start puts three tasks on the director side
 * by side: the bots' arrival, the wait for a winner, and a wait for startGame that reports the
 * start to the result. Ground dressing needs the game director and stops without one, while the
 * celebration then skips only the dance and still turns the fighter and moves the camera.
 */
#include "game/minigames/common/round_two_start.h"

#include "game/fighters/arena_camera.h"
#include "game/fighters/arena_theme.h"
#include "game/minigames/common/bot_roster.h"
#include "game/shell/game_manager.h"

namespace sb::game::minigames {

namespace {
// Keeps both pointers while suspended, so the director and the result must outlive the wait.
Task RoundStartedCr(MiniGameDirector* d, RoundTwoResult* result) {
  co_await WaitUntil{[d] { return d->startGame; }};
  result->Started();
}
}  // namespace

void StartLastFighterRound(MiniGameDirector& d, RoundTwoResult& result, std::function<void(Object*)> dress,
                           std::function<void()> celebrate) {
  HideRoundTwoTimer();
  ArrivalOptions arrival;
  // Without a game director there is no tap to wait for, so the test passes at once.
  arrival.ready = [] {
    GameManager* gm = GameManager::Instance();
    return !gm || gm->tapped;
  };
  arrival.dress = std::move(dress);
  d.StartTask(BotArrivalCr(d, d.allBots, arrival));
  d.StartTask(result.LastFighterStandingCr(d, std::move(celebrate)));
  d.StartTask(RoundStartedCr(&d, &result));
}

void DressRoundTwoGround(MiniGameDirector& d, const std::vector<ObjRef>& groundPieces, int roundIndex) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (groundPieces.empty()) {
    LogWarn("minigame", d.Obj().Name(), ": the arena has no ground piece to dress");
    return;
  }
  GroundMaterialController& ground = gm->groundMaterialController();
  const std::string& material = ground.GetMaterial(roundIndex, gm->roundOneEnvironment);
  for (const ObjRef& piece : groundPieces)
    if (piece) fighters::ApplyGroundMaterial(piece.Get(), material);
  const std::string& scenery = ground.GetGameObjectByLevel(roundIndex, gm->roundOneEnvironment);
  // A director that has no parent carries the scenery itself.
  fighters::BuildScenery(d.Obj().GetEngine(), scenery, d.Obj().Parent() ? d.Obj().Parent() : d.GetObject());
}

void CelebrateLastFighter(const Winner& winner, Object* levelCam) {
  GameManager* gm = GameManager::Instance();
  if (winner.anim && gm) {
    if (winner.run) winner.anim->SetBool("Run", true);
    winner.anim->SetBool(gm->GetEconomy().GetCurrentDanceAnimation(), true);
  }
  if (winner.fighter) winner.fighter->SetLocalEuler({0, 180, 0});
  auto* cc = levelCam ? levelCam->Get<CameraController>() : nullptr;
  if (!cc) return;
  // The close-up point must be in place before the focus call; without one the camera keeps the
  // point it already has.
  if (winner.closeUp) cc->closeUpPoint = winner.closeUp;
  cc->FocusCameraOnPlayer();
}

}  // namespace sb::game::minigames
