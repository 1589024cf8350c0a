/*
 * Lets the result screens reach the running game through the ResultsHost interface. Requests that
 * need the director look it up again through Gm() on each call, so it may appear or go away
 * between calls. When it is absent, queries answer with a neutral value (0, null, false, an empty
 * list) and flow commands do nothing. The round-two questions about survivors, rank and points
 * share Roster(), which finds the running mini-game's director. OnCreate has to run before
 * ResultsHost::Current() can hand out this object.
 */
#include "game/ui/results_host_gm.h"

#include "engine/anim/anim.h"
#include "engine/ui/ui.h"
#include "game/shell/game_manager.h"
#include "game/ui/in_game_panel.h"

namespace sb::game {

void GameManagerResultsHost::OnCreate() { ResultsHost::SetCurrent(this); }

void GameManagerResultsHost::OnDestroy() {
  // Cleared only while this host is still the registered one. If a newer host was created first,
  // Current() already points at that one, and clearing regardless would leave the screens without
  // a host.
  if (ResultsHost::Current() == this) ResultsHost::SetCurrent(nullptr);
}

// Prefers the GameManager on the host's own object and falls back to the global instance. The
// result can still be null, so callers test it.
GameManager* GameManagerResultsHost::Gm() const {
  GameManager* gm = Get<GameManager>();
  return gm ? gm : GameManager::Instance();
}

// A reference has to refer to something, so without a director the host's own fallbackEconomy_
// stands in. That one lives only as long as this host.
Economy& GameManagerResultsHost::GetEconomy() {
  GameManager* gm = Gm();
  return gm ? gm->GetEconomy() : fallbackEconomy_;
}

void GameManagerResultsHost::RefreshBalanceTexts() {
  GameManager* gm = Gm();
  if (!gm) return;
  gm->RefreshCoinsTexts();  // the coin and the points texts
}

int GameManagerResultsHost::GetCurrentLevel() {
  GameManager* gm = Gm();
  return gm ? gm->GetCurrentLevel() : 0;
}

void GameManagerResultsHost::PlaySound(std::string_view name, float delay) {
  if (GameManager* gm = Gm()) {
    // Only a positive delay takes the delayed overload; zero and negative values play the sound
    // through the plain one.
    if (delay > 0) gm->PlaySound(name, delay);
    else gm->PlaySound(name);
  }
}

void GameManagerResultsHost::VibrateWithAmountAs(int ms) {
  if (GameManager* gm = Gm()) gm->VibrateWithAmountAs(ms);
}

bool GameManagerResultsHost::HasRewardedAds() {
  GameManager* gm = Gm();
  return gm && gm->HasRewardedAds();
}

bool GameManagerResultsHost::RewardedButton(std::string_view eventName, bool sendRVEvent,
                                            std::function<void()> onReward) {
  // Built at the first request and then reused. A copied host starts without hooks, because its
  // copy constructor copies no members.
  if (!hooks_.value) hooks_.value = std::make_unique<PublisherHooks>();
  return hooks_.value->RewardedButton(eventName, sendRVEvent, std::move(onReward));
}

int GameManagerResultsHost::RoundKills(bool roundTwo) {
  GameManager* gm = Gm();
  if (!gm) return 0;
  // Each round has its own panel and counter. With 5 kills in round one and 3 in round two,
  // roundTwo = true gives 3, not 8.
  Object* panel = roundTwo ? gm->inGamePanelRoundTwo.Get() : gm->inGamePanel.Get();
  if (!panel) return 0;
  auto* hud = panel->GetInChildren<InGamePanelController>(true);
  return hud ? hud->kills : 0;
}

GameType GameManagerResultsHost::CurrentGame() {
  GameManager* gm = Gm();
  return gm ? gm->currentGame : GameType::none;
}

RoundTwoRoster* GameManagerResultsHost::Roster() const {
  GameManager* gm = Gm();
  if (!gm || gm->currentGame == GameType::none) return nullptr;
  size_t i = size_t(RoundTwoIndexOf(gm->currentGame));
  // The cast to size_t turns a negative index into a huge one, so this single test rejects both
  // ends of the range.
  if (i >= gm->roundTwoDirectors.size()) return nullptr;
  MiniGameDirector* d = gm->roundTwoDirectors[i].Get();
  // The cast gives null for a mini-game whose director is no RoundTwoRoster; the callers then
  // report no survivors, rank 0 and 0 points.
  return d ? dynamic_cast<RoundTwoRoster*>(d) : nullptr;
}

std::vector<std::string> GameManagerResultsHost::RoundTwoSurvivors() {
  RoundTwoRoster* r = Roster();
  return r ? r->SurvivorNames() : std::vector<std::string>{};
}

int GameManagerResultsHost::CircleOfImmunityRank() {
  RoundTwoRoster* r = Roster();
  return r ? r->PlayerRank() : 0;
}

int GameManagerResultsHost::CircleOfImmunityPoints() {
  RoundTwoRoster* r = Roster();
  return r ? r->PlayerPoints() : 0;
}

Object* GameManagerResultsHost::RoundTwoRoot() {
  GameManager* gm = Gm();
  return gm ? gm->GetroundTwoGO() : nullptr;
}

Object* GameManagerResultsHost::CurrentArena() {
  GameManager* gm = Gm();
  // The sign is tested before the cast. With 4 levels, 0 to 3 give an arena, while -1 and 4 give
  // null.
  if (!gm || gm->levelNumber < 0 || size_t(gm->levelNumber) >= gm->levels.size()) return nullptr;
  return gm->levels[size_t(gm->levelNumber)].Get();
}

std::vector<Object*> GameManagerResultsHost::AvatarPrefabs() {
  // The avatar holder keeps its stock avatar templates as its children.
  std::vector<Object*> out;
  GameManager* gm = Gm();
  if (Object* holder = gm ? gm->avatarHolder.Get() : nullptr)
    for (Object* c : holder->Children()) out.push_back(c);
  return out;
}

Object* GameManagerResultsHost::BitmojiHolder() {
  GameManager* gm = Gm();
  return gm ? gm->GetBitmojiGO() : nullptr;
}

Object* GameManagerResultsHost::AvatarBomb(Object* avatar) {
  // A stock avatar carries its bomb as the direct child "Bomb".
  return avatar ? avatar->Find("Bomb") : nullptr;
}

// Goes through GetEconomy(), so without a director the fallback economy's profile answers.
bool GameManagerResultsHost::AvatarLinked() { return GetEconomy().GetProfile().IsAvatarLinked(); }

Object* GameManagerResultsHost::LevelsRoot() {
  GameManager* gm = Gm();
  return gm ? gm->levelsGO.Get() : nullptr;
}

Object* GameManagerResultsHost::FallShowRoot() {
  GameManager* gm = Gm();
  return gm ? gm->fallwickGO.Get() : nullptr;
}

void GameManagerResultsHost::PlayerFighterDance(std::string_view state) {
  GameManager* gm = Gm();
  Object* fighter = gm ? gm->GetCurrentPlayerController() : nullptr;
  if (!fighter) return;
  // A state the animator does not have is skipped, and the fighter carries on with its present
  // animation.
  if (auto* anim = fighter->GetInChildren<Animator>(true); anim && anim->HasState(state)) anim->Play(state);
}

void GameManagerResultsHost::StartFallDisplay() {
  if (GameManager* gm = Gm()) gm->StartFallDisplay();
}
void GameManagerResultsHost::BeginRoundSelection() {
  if (GameManager* gm = Gm()) gm->BeginRoundSelection();
}
void GameManagerResultsHost::StartRoundTwo(GameType selected) {
  if (GameManager* gm = Gm()) gm->StartRoundTwo(selected);
}
void GameManagerResultsHost::MatchmakingCountdownRoundTwo() {
  if (GameManager* gm = Gm()) gm->MatchmakingCountdownRoundTwo();
}
void GameManagerResultsHost::ContinueNewButton() {
  if (GameManager* gm = Gm()) gm->ContinueNewButton();
}
void GameManagerResultsHost::ContinueAfterClaim(float waitTime) {
  if (GameManager* gm = Gm()) gm->ContinueAfterClaimCr(waitTime);
}
void GameManagerResultsHost::ShowPowerupPanel() {
  if (GameManager* gm = Gm()) gm->ShowPowerupPanel();
}
void GameManagerResultsHost::ContinueButton() {
  if (GameManager* gm = Gm()) gm->ContinueButton();
}
void GameManagerResultsHost::ChestPanelNoThanks() {
  if (GameManager* gm = Gm()) gm->ChestPanelNoThanks();
}
Object* GameManagerResultsHost::LoadingPanel() {
  GameManager* gm = Gm();
  return gm ? gm->loadingPanel.Get() : nullptr;
}
// Reads the flag and clears it in one go: the first call after it was set returns true, the next
// one false. Calling this just to look uses the flag up.
bool GameManagerResultsHost::TakeToAnimate() {
  GameManager* gm = Gm();
  if (!gm || !gm->toAnimate) return false;
  gm->toAnimate = false;
  return true;
}
// Unlike the flow commands, this still works without a director: the panel is then switched
// directly, and a null panel is ignored.
void GameManagerResultsHost::PanelActive(Object* panel, bool on) {
  if (GameManager* gm = Gm()) gm->PanelActive(panel, on);
  else if (panel) panel->SetActive(on);
}

}  // namespace sb::game
