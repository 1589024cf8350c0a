#include "game/minigames/circle/level_manager_round_five.h"

#include <algorithm>

#include "engine/anim/anim.h"
#include "engine/nav/nav.h"
#include "engine/ui/ui.h"
#include "game/fighters/arena_camera.h"
#include "game/fighters/built_in_player.h"
#include "game/minigames/circle/circle_autoplay.h"
#include "game/minigames/circle/circle_hud.h"
#include "game/minigames/circle/player_controller_round_five.h"
#include "game/minigames/common/bot_roster.h"
#include "game/minigames/common/round_two_start.h"
#include "game/shell/economy.h"
#include "game/shell/game_manager.h"
#include "game/ui/in_game_panel.h"
#include "game/ui/lf_panel.h"

namespace sb::game {

namespace circle {

int PlaceIndex(bool playerLeads, int points) {
  if (playerLeads) return 0;
  // Fewest points first: below 6 is last place, 20 or more second.
  constexpr struct {
    int below;
    int place;
  } kTable[] = {{6, 7}, {9, 6}, {12, 5}, {15, 4}, {18, 3}, {20, 2}};
  for (const auto& row : kTable)
    if (points < row.below) return row.place;
  return 1;
}

}  // namespace circle

namespace {

InGamePanelController* Hud() {
  GameManager* gm = GameManager::Instance();
  return gm && gm->inGamePanelRoundTwo ? gm->inGamePanelRoundTwo->GetInChildren<InGamePanelController>(true) : nullptr;
}

void SetText(const ObjRef& o, const std::string& text) {
  if (auto* t = o ? o->Get<Text>() : nullptr; t && t->GetText() != text) t->SetText(text);
}

}  // namespace

void LevelManagerRoundFive::OnCreate() {
  result.SetTimeScale(1);
  startGame = false;
}

void LevelManagerRoundFive::Start() {
  minigames::DressRoundTwoGround(*this, groundPieces, roundIndex);
  // One navigation build for the whole field, before any bot walks.
  if (navSurface)
    if (auto* surface = navSurface->Get<NavSurface>()) surface->Rebuild();
  ShowCircleLayout();
  if (fighters::BuiltInPlayer()) circle::InstallAutoplay(Obj().GetEngine(), *this);
  minigames::ArrivalOptions arrival;
  arrival.ready = [] {
    GameManager* gm = GameManager::Instance();
    return !gm || gm->tapped;
  };
  arrival.dress = [](Object* bot) {
    if (auto* pc = bot->Get<PlayerControllerRoundFive>()) pc->LoadRandomAvatar();
  };
  StartTask(minigames::BotArrivalCr(*this, allBots, arrival));
  StartTask(RoundTimerCr());
  StartTask(RoundStartedCr());
}

void LevelManagerRoundFive::OnDestroy() { circle::UninstallAutoplay(this); }

// The circle's layout of the round-two HUD: its first child (the kill counter) makes way for
// the second (the clock, the player's score and the leader).
void LevelManagerRoundFive::ShowCircleLayout() {
  GameManager* gm = GameManager::Instance();
  Object* panel = gm ? gm->inGamePanelRoundTwo.Get() : nullptr;
  if (!panel) return;
  if (Object* first = panel->Child(0)) first->SetActive(false);
  if (Object* second = panel->Child(1)) second->SetActive(true);
  if (InGamePanelController* hud = Hud()) {
    if (hud->timerTxt && hud->timerTxt->Parent()) hud->timerTxt->Parent()->SetActive(true);
    if (hud->respawningImageGO) {
      hud->respawningImageGO->SetActive(false);
      hud->respawningImageGO->GetOrAdd<FunctionalScript>()->respawnTarget = GetObject();
    }
  }
}

Task LevelManagerRoundFive::RoundStartedCr() {
  co_await WaitUntil{[this] { return startGame; }};
  result.Started();
}

Task LevelManagerRoundFive::RoundTimerCr() {
  float t = float(totalTimeInSeconds);
  while (t > 0) {
    t -= 1;
    if (InGamePanelController* hud = Hud()) SetText(hud->timerTxt, std::to_string(int(t)));
    co_await Wait{1.0f};
  }
  co_await NextFrame();
  EndOfRound();
}

PlayerControllerRoundFive* LevelManagerRoundFive::Player() const {
  return playerObj ? playerObj->Get<PlayerControllerRoundFive>() : nullptr;
}

int LevelManagerRoundFive::PlayerPoints() const {
  PlayerControllerRoundFive* p = Player();
  return p ? p->points : 0;
}

int LevelManagerRoundFive::GetPlayerRank() const {
  return circle::PlaceIndex(playerObj && winnerGO.Get() == playerObj.Get(), PlayerPoints());
}

std::vector<std::string> LevelManagerRoundFive::SurvivorNames() const {
  std::vector<std::string> out;
  for (const ObjRef& b : allBots)
    if (b)
      if (auto* pc = b->Get<PlayerControllerRoundFive>()) out.push_back(pc->playerName);
  return out;
}

// ---- the leader, the score display and the crown ----

void LevelManagerRoundFive::SetWinner(PlayerControllerRoundFive* w) {
  if (levelCompleted || !w) return;
  winnerGO = w->GetObject();
  winnerPoints = w->points;
  winnerName = w->isAi ? w->playerName : w->GetPlayerName();
  RefreshScoreDisplay();
}

void LevelManagerRoundFive::RefreshScoreDisplay() {
  InGamePanelController* hud = Hud();
  if (!hud) return;
  SetText(hud->playerPointsTxt, "Your Score: " + std::to_string(PlayerPoints()));
  if (!winnerGO) return;
  SetText(hud->topPlayerTxt, winnerName);
  SetText(hud->topPlayerPoints, std::to_string(winnerPoints));
}

void LevelManagerRoundFive::LateUpdate() {
  RefreshScoreDisplay();
  PlaceCrown();
}

void LevelManagerRoundFive::PlaceCrown() {
  if (!winnerGO || !crownGO) return;
  Object* crown = crownGO.Get();
  if (crown->Parent() != winnerGO.Get()) crown->SetParent(winnerGO.Get(), false);
  crown->SetLocalPosition({0, yOffset, 0});
  if (levelCompleted) {
    crown->SetActive(false);
    return;
  }
  crown->SetLocalEuler(crown->LocalEuler() + Vec3{0, rotateSpeed * GameTime().deltaTime, 0});
  crown->SetActive(true);
}

// ---- the water ----

void LevelManagerRoundFive::RespawnPlayer() {
  if (respawning_ || levelCompleted || result.Decided()) return;
  respawning_ = true;
  if (auto* cc = levelCam ? levelCam->Get<CameraController>() : nullptr) cc->SetEnabled(false);
  if (InGamePanelController* hud = Hud(); hud && hud->respawningImageGO) hud->respawningImageGO->SetActive(true);
  if (playerObj) playerObj->SetActive(false);
}

void LevelManagerRoundFive::Respawn() {
  if (InGamePanelController* hud = Hud(); hud && hud->respawningImageGO) hud->respawningImageGO->SetActive(false);
  // A countdown that outlives the clock leaves the fighter where the end of the round put it.
  if (!respawning_ || levelCompleted || result.Decided()) return;
  respawning_ = false;
  if (playerObj) playerObj->SetActive(true);
  if (PlayerControllerRoundFive* p = Player()) p->Respawn();
  if (auto* cc = levelCam ? levelCam->Get<CameraController>() : nullptr) cc->SetEnabled(true);
}

// ---- the end of the round ----

void LevelManagerRoundFive::EndOfRound() {
  if (levelCompleted || result.Decided()) return;
  levelCompleted = true;
  if (InGamePanelController* hud = Hud(); hud && hud->respawningImageGO) hud->respawningImageGO->SetActive(false);
  std::string bots;
  for (Object* b : minigames::LiveBots(*this))
    if (auto* pc = b->Get<PlayerControllerRoundFive>()) {
      bots += ' ';
      bots += std::to_string(pc->points);
    }
  LogInfo("circle", "time is up: the player has ", PlayerPoints(), " points, the bots", bots);
  if (GetPlayerRank() > circle::kLastWinningPlace) {
    LoseRound("placed #" + std::to_string(GetPlayerRank() + 1));
  } else {
    Complete();
  }
}

void LevelManagerRoundFive::LoseRound(const std::string& how) {
  if (result.Decided()) return;
  levelCompleted = true;
  // The panel shows the place as given, so it gets the player's own place when that is a losing
  // one (as at the clock's end), and the first losing place otherwise (a fall out of the world
  // while placed): never a number that reads as a win.
  int shown = std::max(GetPlayerRank(), circle::kLastWinningPlace + 1) + 1;
  if (GameManager* gm = GameManager::Instance()) {
    if (auto* lf = gm->levelFailedPanel ? gm->levelFailedPanel->GetInChildren<LFPanelController>(true) : nullptr)
      lf->SetLoseCircleOfImmunity(PlayerPoints(), shown);
    gm->StopSound("BackgroundMusic3");
  }
  // The lost sequence is the director's: the player's fighter may be switched off (respawning).
  result.Lose(*this, how.c_str());
}

void LevelManagerRoundFive::Complete() {
  std::string how = "placed #" + std::to_string(GetPlayerRank() + 1);
  result.Decide(true, how.c_str());
  PlayerControllerRoundFive* player = Player();
  if (player) {
    // The close-up point of the player's fighter is the camera's, for the win glide.
    if (auto* cc = levelCam ? levelCam->Get<CameraController>() : nullptr; cc && player->camMovePosGO) {
      cc->closeUpPoint = player->camMovePosGO;
      cc->FocusCameraOnPlayer();
    }
    player->RoundTwoLevelCompleted();
  }
  Random& rnd = Obj().GetEngine().Rand();
  std::vector<Object*> bots = minigames::LiveBots(*this);
  for (Object* b : bots)
    if (auto* pc = b->Get<PlayerControllerRoundFive>(); pc && pc->anim)
      pc->anim->SetBool(std::string(Economy::GetRandomDanceAnimation(rnd)), true);
  // Up to four bots vanish (a bot drawn twice vanishes once).
  if (!bots.empty())
    for (int i = 0; i < 4; ++i) {
      Object* b = bots[size_t(rnd.Range(0, int(bots.size())))];
      if (b->ActiveSelf()) b->SetActive(false);
    }
  StartTask(InterstitialCr());
}

Task LevelManagerRoundFive::InterstitialCr() {
  co_await Wait{1.0f};
  if (GameManager* gm = GameManager::Instance()) gm->ShowInterstitial();
}

}  // namespace sb::game
