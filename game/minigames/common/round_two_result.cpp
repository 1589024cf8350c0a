/*
 * Decides a round once and then drives the panels, sounds and time scale that follow. Each ending
 * checks that the round is open, stores the outcome and traces it before it touches anything else,
 * so an ending that arrives during a wait finds the round taken. The last-fighter win and the loss
 * continue as tasks, while the other endings finish within the call. Without a game director the
 * outcome still stands and the panel work is skipped.
 */
#include "game/minigames/common/round_two_result.h"

#include "game/shell/game_manager.h"
#include "game/ui/in_game_panel.h"
#include "game/ui/lc_panel.h"

namespace sb::game::minigames {

namespace {

void Hide(GameManager& gm, std::initializer_list<Object*> objs) {
  for (Object* o : objs) gm.PanelActive(o, false);
}

Object* StickObject(GameManager& gm) { return gm.dynamicJoystickRoundTwo.Get(); }

LCPanelController* RoundTwoPanel() {
  GameManager* gm = GameManager::Instance();
  Object* p = gm ? gm->levelCompletePanelRoundTwo.Get() : nullptr;
  return p ? p->GetInChildren<LCPanelController>(true) : nullptr;
}

// Runs as a task of its own so that its second overlaps the caller's half second: counted from the
// win, WinLevel comes at 1 s, the panel at 1.5 s and the interstitial at 2 s.
Task InterstitialCr() {
  co_await Wait{1.0f};
  if (GameManager* gm = GameManager::Instance()) gm->ShowInterstitial();
}

void ShowLoss() {
  // Comes before the director lookup, so the game stops even when there are no panels to show.
  Engine::Current().SetTimeScale(0);
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->PanelActive(gm->levelFailedPanel.Get(), true);
  Hide(*gm, {gm->levelCompletePanel.Get(), gm->levelCompletePanelRoundTwo.Get(), gm->chestPanel.Get(),
             gm->joystickGO.Get(), StickObject(*gm), gm->inGamePanel.Get(), gm->inGamePanelRoundTwo.Get(),
             gm->startPanel.Get()});
  gm->LevelFail();
}

Task LossPanelsCr(float delay) {
  co_await Wait{delay};
  ShowLoss();
}

}  // namespace

void RoundTwoResult::AddEliminated(const std::string& name) {
  // With A to E kept, adding F drops A and leaves B to F.
  if (names_.size() >= kNamesKept) names_.erase(names_.begin());
  names_.push_back(name);
  // The link replaces the scene's panel for this name; the two are never both told.
  if (panel.addEliminated) {
    panel.addEliminated(name);
  } else if (LCPanelController* lc = RoundTwoPanel()) {
    lc->AddEliminated(name);
  }
}

void RoundTwoResult::Started() {
  if (started_) return;
  started_ = true;
  TraceEvent("round").Str("game", game).Str("op", "start").Emit();
}

void RoundTwoResult::End(bool won, const char* how) {
  TraceEvent("round").Str("game", game).Str("op", "end").Bool("won", won).Str("how", how).Emit();
  LogInfo("minigame", game, won ? " won: " : " lost: ", how);
}

Task RoundTwoResult::LastFighterStandingCr(MiniGameDirector& d, std::function<void()> celebrate) {
  // The task holds this result and the director by reference across its waits, so both must
  // outlive it.
  co_await WaitUntil{[this, &d] { return Decided() || d.IsGameCompleted(); }};
  if (Decided()) co_return;  // the player dropped out first: that decided the round
  // Stored before the dance and the waits, so a player who falls in during them can no longer lose
  // the round.
  outcome_ = RoundTwoOutcome::lastManStanding;
  End(true, "last fighter standing");
  if (celebrate) celebrate();
  d.completed = true;
  co_await Wait{1.0f};
  GameManager* gm = GameManager::Instance();
  if (gm) gm->WinLevel(false);
  d.StartTask(InterstitialCr());
  co_await Wait{0.5f};
  // Fetched again because the director may have gone during the wait.
  gm = GameManager::Instance();
  if (!gm) co_return;
  gm->StopSound(music);
  if (panel.setLastManStanding) {
    panel.setLastManStanding();
  } else if (LCPanelController* lc = RoundTwoPanel()) {
    lc->lastManStanding = true;
  }
  gm->PanelActive(gm->levelCompletePanelRoundTwo.Get(), true);
  Hide(*gm, {gm->inGamePanel.Get(), gm->inGamePanelRoundTwo.Get(), gm->startPanel.Get(),
             gm->matchmakingPanelRoundTwo.Get(), gm->matchmakingPanel.Get(), gm->joystickGO.Get(), StickObject(*gm)});
  // The flag is only ever raised here; with setsToAnimate off it keeps its earlier value.
  if (setsToAnimate) gm->toAnimate = true;
}

bool RoundTwoResult::WinInPlace(MiniGameDirector& d, Object* playerFighter) {
  // Complete is stricter than Decided: once no bot is left this refuses, even if the last-fighter
  // task has not woken yet, and leaves the win to that task.
  if (Complete(d)) return false;
  outcome_ = RoundTwoOutcome::wonInPlace;
  End(true, "placed");
  d.completed = true;
  if (GameManager* gm = GameManager::Instance()) {
    gm->StopSound(music);
    Hide(*gm, {gm->inGamePanel.Get(), gm->inGamePanelRoundTwo.Get(), gm->levelCompletePanel.Get(),
               gm->joystickGO.Get(), StickObject(*gm)});
    gm->PanelActive(gm->levelCompletePanelRoundTwo.Get(), true);
    gm->WinLevel(false);
    gm->ShowInterstitial();
  }
  if (playerFighter) playerFighter->SetActive(false);
  return true;
}

bool RoundTwoResult::Lose(Component& owner, const char* how, float delay) {
  if (Decided()) return false;
  // The outcome is fixed now but the game runs on until ShowLoss, since a wait in game time would
  // not end at scale 0.
  outcome_ = RoundTwoOutcome::lost;
  End(false, how);
  if (GameManager* gm = GameManager::Instance()) gm->PlaySound(sounds::Lose, 0.25f);
  // A director that cannot run the wait (switched off meanwhile) shows the loss at once.
  if (!owner.StartTask(LossPanelsCr(delay))) ShowLoss();
  return true;
}

bool RoundTwoResult::GiveUp(const char* how) {
  if (Decided()) return false;
  outcome_ = RoundTwoOutcome::givenUp;
  End(false, how);
  Engine::Current().SetTimeScale(0);
  if (GameManager* gm = GameManager::Instance()) {
    gm->PanelActive(gm->levelFailedPanel.Get(), true);
    Hide(*gm, {gm->levelCompletePanel.Get(), gm->matchmakingPanel.Get(), gm->chestPanel.Get(), gm->inGamePanel.Get(),
               gm->joystickGO.Get()});
  }
  return true;
}

// The director's completed flag is left to the caller, though Complete already answers true
// through the outcome.
bool RoundTwoResult::Decide(bool won, const char* how) {
  if (Decided()) return false;
  outcome_ = won ? RoundTwoOutcome::wonInPlace : RoundTwoOutcome::lost;
  End(won, how);
  return true;
}

void RoundTwoResult::SetTimeScale(float scale) const {
  // A catch-up that ends after a loss asks for 1 and gets 0.
  if (Lost()) scale = 0;
  Engine::Current().SetTimeScale(scale);
}

void HideRoundTwoTimer() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->inGamePanelRoundTwo) return;
  // Switches off the text's parent rather than the text, so whatever shares that parent disappears
  // with it. A missing panel, controller or parent leaves the HUD as it is.
  if (auto* hud = gm->inGamePanelRoundTwo->GetInChildren<InGamePanelController>(true))
    if (hud->timerTxt && hud->timerTxt->Parent()) hud->timerTxt->Parent()->SetActive(false);
}

}  // namespace sb::game::minigames
