// ResultsHost: what the result panels, the wheel, the second-round matchmaking panel and the
// elimination show ask of the game director.
//
// These screens sit between the two rounds and touch much of the match: balances, sounds,
// adverts, the in-game kill counters, the running mini-game's survivors and the director's flow
// steps. They reach all of it through this one small seam instead of the director's full
// surface, so each screen can run in a test scene with a recording host, and the director's
// side is one adapter (GameManagerResultsHost) that forwards every call.
//
// One host is current at a time; the adapter registers itself when the game scene is built and
// drops out with it. Every screen copes with no host (it logs once and does nothing), so a
// half-built scene never crashes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.h"
#include "game/shell/economy.h"
#include "game/shell/game_types.h"

namespace sb::game {

class ResultsHost {
 public:
  virtual ~ResultsHost();

  static ResultsHost* Current();
  // Registers `host` as the current one (null clears). A host clears itself when it dies.
  static void SetCurrent(ResultsHost* host);

  // ---- balances ----
  virtual Economy& GetEconomy() = 0;
  // Writes the balances into every coin and points text of the scene.
  virtual void RefreshBalanceTexts() = 0;
  // Pays `amount` coins and writes the new balance into every coin text: the one way a panel
  // pays, so no balance on screen ever lags behind the profile.
  void PayCoins(int32_t amount);
  // The season number the menus show (the publisher level number minus 1).
  virtual int GetCurrentLevel() = 0;

  // ---- feedback ----
  virtual void PlaySound(std::string_view name, float delay = 0) = 0;
  virtual void VibrateWithAmountAs(int milliseconds) = 0;

  // ---- adverts ----
  virtual bool HasRewardedAds() = 0;
  // Shows a rewarded video when one is ready; on success sends `eventName` (when not empty) and
  // the RV event (when `sendRVEvent`), then runs `onReward`. A failed video grants nothing. False: none was ready.
  virtual bool RewardedButton(std::string_view eventName, bool sendRVEvent, std::function<void()> onReward) = 0;

  // ---- the match ----
  // The player's kills this round, read from the round's in-game panel.
  virtual int RoundKills(bool roundTwo) = 0;
  virtual GameType CurrentGame() = 0;
  // Names of the bots still in the running mini-game (its director's allBots, in order).
  virtual std::vector<std::string> RoundTwoSurvivors() = 0;
  // Circle of immunity: the player's place (0 = first) and points.
  virtual int CircleOfImmunityRank() = 0;
  virtual int CircleOfImmunityPoints() = 0;
  // The running mini-game's root, and the current round-one arena.
  virtual Object* RoundTwoRoot() = 0;
  virtual Object* CurrentArena() = 0;

  // ---- the elimination show ----
  // Stock avatar templates (the avatar holder's list) and the downloaded-avatar holder.
  virtual std::vector<Object*> AvatarPrefabs() = 0;
  virtual Object* BitmojiHolder() = 0;
  // The bomb object a stock avatar carries (its avatar parts' bombGO), or null.
  virtual Object* AvatarBomb(Object* avatar) = 0;
  // The profile's own downloaded avatar may be shown (avatar-linked).
  virtual bool AvatarLinked() = 0;
  virtual Object* LevelsRoot() = 0;
  virtual Object* FallShowRoot() = 0;
  // The round-one player fighter plays the dance state.
  virtual void PlayerFighterDance(std::string_view state) = 0;

  // ---- flow steps of the director ----
  virtual void StartFallDisplay() = 0;
  virtual void BeginRoundSelection() = 0;
  virtual void StartRoundTwo(GameType selected) = 0;
  virtual void MatchmakingCountdownRoundTwo() = 0;
  virtual void ContinueNewButton() = 0;
  virtual void ContinueAfterClaim(float waitTime) = 0;
  // Shows or hides a panel (the director's PanelActive: traced).
  virtual void PanelActive(Object* panel, bool on) = 0;

  // ---- after the match: reward scene, power-up panel, chest ----
  // The reward scene is done: the power-up unlock panel takes over.
  virtual void ShowPowerupPanel() = 0;
  // The director's continue after the power-up panel: the chest panel when the arena's key was
  // collected in round one, otherwise the scene reload.
  virtual void ContinueButton() = 0;
  // Leaves the chest panel: the scene reload.
  virtual void ChestPanelNoThanks() = 0;
  // The director's loading panel (shown when the power-up panel passes straight on), or null.
  virtual Object* LoadingPanel() = 0;
  // The director's toAnimate flag (set at a win), cleared by reading it.
  virtual bool TakeToAnimate() = 0;
};

// What a mini-game director tells the round-two result panels. A director implements it beside
// MiniGameDirector; the host finds it on the running director.
class RoundTwoRoster {
 public:
  virtual ~RoundTwoRoster() = default;
  // The playerName of every bot still in (its allBots list, in order).
  virtual std::vector<std::string> SurvivorNames() const = 0;
  // Circle of immunity: the player's place (0 = first) and points.
  virtual int PlayerRank() const { return 0; }
  virtual int PlayerPoints() const { return 0; }
};

// The host, or null after logging once under `who` that there is none.
ResultsHost* HostFor(std::string_view who);

}  // namespace sb::game
