// GameManagerResultsHost: the game director's side of the result screens' seam. It sits on the
// director's object, registers itself as the current ResultsHost when the director is created
// and forwards every call to GameManager (the in-game panels' kill counters, the running
// mini-game's roster, the avatar holder's stock avatars, the director's flow steps).
#pragma once

#include <memory>

#include "engine/core/core.h"
#include "game/shell/publisher_hooks.h"
#include "game/ui/results_host.h"

namespace sb::game {

class GameManager;

class GameManagerResultsHost final : public ComponentOf<GameManagerResultsHost>, public ResultsHost {
 public:
  GameManagerResultsHost() = default;
  GameManagerResultsHost(const GameManagerResultsHost&) : ComponentOf<GameManagerResultsHost>(), ResultsHost() {}

  void OnCreate() override;
  void OnDestroy() override;

  Economy& GetEconomy() override;
  void RefreshBalanceTexts() override;
  int GetCurrentLevel() override;
  void PlaySound(std::string_view name, float delay) override;
  void VibrateWithAmountAs(int milliseconds) override;
  bool HasRewardedAds() override;
  bool RewardedButton(std::string_view eventName, bool sendRVEvent, std::function<void()> onReward) override;
  int RoundKills(bool roundTwo) override;
  GameType CurrentGame() override;
  std::vector<std::string> RoundTwoSurvivors() override;
  int CircleOfImmunityRank() override;
  int CircleOfImmunityPoints() override;
  Object* RoundTwoRoot() override;
  Object* CurrentArena() override;
  std::vector<Object*> AvatarPrefabs() override;
  Object* BitmojiHolder() override;
  Object* AvatarBomb(Object* avatar) override;
  bool AvatarLinked() override;
  Object* LevelsRoot() override;
  Object* FallShowRoot() override;
  void PlayerFighterDance(std::string_view state) override;
  void StartFallDisplay() override;
  void BeginRoundSelection() override;
  void StartRoundTwo(GameType selected) override;
  void MatchmakingCountdownRoundTwo() override;
  void ContinueNewButton() override;
  void ContinueAfterClaim(float waitTime) override;
  void PanelActive(Object* panel, bool on) override;
  void ShowPowerupPanel() override;
  void ContinueButton() override;
  void ChestPanelNoThanks() override;
  Object* LoadingPanel() override;
  bool TakeToAnimate() override;

 private:
  GameManager* Gm() const;
  RoundTwoRoster* Roster() const;
  Economy fallbackEconomy_;
  Transient<std::unique_ptr<PublisherHooks>> hooks_;
};

}  // namespace sb::game
