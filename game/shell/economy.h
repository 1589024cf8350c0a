// Economy, leagues and unlock queries: the game director's operations that turn the profile into
// the game's currencies and progress (coins, league points, league, season, the game unlock list
// and the chosen victory dance), plus every payment of the game gathered in one table.
//
// `Economy` is what GameManager calls; it is a plain object over a Profile, so every rule can be
// checked without a scene. Coin and point additions saturate at the 32-bit limits instead of
// wrapping (a wrapped balance would turn a rich player poor). The unlock queries never read past
// the list: once everything is unlocked ("GamesUnlockedRange" 10) the next-game queries report
// the final entry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.h"
#include "game/shell/game_types.h"
#include "game/shell/profile.h"

namespace sb::game {

// League ranges (x = lowest, y = highest points, both inclusive) and the top league's start.
struct LeagueTable {
  Vec2 amethystRange{0, 99};
  Vec2 rubyRange{100, 199};
  Vec2 topazRange{200, 299};
  Vec2 emeraldRange{300, 399};
  float sapphireEnd = 400;

  // The league of a points total, tested in the game's order: sapphire from sapphireEnd, then
  // emerald, amethyst, ruby, topaz by range; points in no range (a gap) are sapphire.
  Leagues LeagueFor(float points) const;
};

// One entry of the game unlock list, in the order of the round-selection wheel. Sprites and the
// sticker path are asset names the scene resolves. `gameType` is none for entries that are no
// mini-game yet (games still to come).
struct UnlockGameData {
  std::string gameName;
  std::string rgbSprite;
  std::string grayscaleSprite;
  std::string path;
  GameType gameType = GameType::none;

  // No mini-game yet: the entry is shown as coming soon wherever a player meets it.
  bool ComingSoon() const { return gameType == GameType::none; }
};

// The game's unlock list: 11 entries (punch-all, bumper, jump-up, just-survive, snowball, circle
// of immunity, then five games still to come).
std::vector<UnlockGameData> DefaultUnlockGames();

// Every payment and charge of coins and points.
namespace payments {
// Level-complete panel by rank (0 = first): coins 100, 65, 50, 35, 20, then 0.
int32_t RankCoins(int rank);
// Level-complete panel by rank: +10 for 0-1, +7 for 2-3, +5 for 4-5, nothing lower.
int32_t RankPoints(int rank);
// Triple-coins rewarded advert: paid on top of the rank coins already given.
inline int32_t TripleCoins(int rank) { return 3 * RankCoins(rank); }
inline constexpr int32_t kCircleOfImmunityCoins = 20;
inline constexpr int32_t kCircleOfImmunityAdvertCoins = 60;
inline constexpr int32_t kLevelFailedCoinsPerKill = 10;
inline int32_t LevelFailedCoins(int kills) { return kills > 0 ? SaturatingAdd(0, int64_t(kills) * kLevelFailedCoinsPerKill) : 0; }
inline constexpr int32_t kMainMenuAdvertCoins = 300;
inline constexpr int32_t kStartBiggerCost = 100;
inline constexpr int32_t kShopAdvertCoins = 300;
// Chest option 0: 50, option 1: 100, any other option: nothing.
int32_t ChestCoins(int option);
inline constexpr int32_t kSnapIncentiveCoins = 500;
// Unlock fill steps ("LastFillGames").
inline constexpr float kFillPerRoundTwoCompletion = 0.2f;
inline constexpr float kFillLevelCompleteAdvert = 0.5f;
inline constexpr float kFillPerFailure = 0.1f;
inline constexpr float kFillLevelFailedAdvert = 0.2f;
}  // namespace payments

// Dance names: stored dances and their animator states.
inline constexpr std::string_view kDanceNames[6] = {"Won", "Won0", "Won1", "Won2", "Won3", "Won4"};
inline constexpr std::string_view kDanceStates[6] = {"Dance", "Dance0", "Dance1", "Dance2", "Dance3", "Dance4"};
// "Won" -> "Dance", "Won0".."Won4" -> "Dance0".."Dance4", anything else -> "Dance".
std::string_view DanceStateFor(std::string_view dance);
// Shop item id -> stored dance: 0 -> "Won", n -> "Won" + (n - 1).
std::string DanceForItem(int32_t id);
// Stored dance -> shop item id: "Won" -> 0, "Won" + digit N -> N + 1, anything else -> 0.
int32_t ItemForDance(std::string_view dance);

class Economy {
 public:
  explicit Economy(Profile profile = Profile(), LeagueTable leagues = {},
                   std::vector<UnlockGameData> unlockGamesData = DefaultUnlockGames());

  Profile& GetProfile() { return profile_; }
  const LeagueTable& LeagueConfig() const { return leagues_; }
  const std::vector<UnlockGameData>& UnlockGames() const { return unlockGamesData_; }

  // ---- coins and points ----
  int32_t GetCoins();
  void IncreaseTotalCoinsBy(int32_t amount);
  void DecreaseTotalCoinsBy(int32_t amount);
  // Charges `cost` only when the balance covers it; false (and nothing charged) otherwise.
  bool SpendCoins(int32_t cost);
  int32_t GetPoints();  // a negative stored value is repaired to 0
  // Adds to "Points" and to the three leaderboard counters alike.
  void IncreaseTotalPointsBy(int32_t amount);
  void DecreaseTotalPointsBy(int32_t amount);  // "Points" only

  // ---- season and league ----
  // The season shown on the menus: the publisher's level number minus 1.
  static int32_t GetCurrentLevel(int32_t publisherLevelNumber) { return publisherLevelNumber - 1; }
  Leagues GetLeague();

  // ---- game unlock list ----
  bool AllUnlocked();  // "GamesUnlockedRange" is 10
  // The entry being filled ("GamesUnlockedRange" + 1); the final entry once all are unlocked.
  const UnlockGameData& GetNextGameToUnlock();
  // The entry at "GamesUnlockedRange" (after an unlock: the one just unlocked).
  const UnlockGameData& GetCurrentGameToUnlock();
  // Any entry; an index outside the list is held to it.
  const UnlockGameData& GetGameWithIndex(int index) const;
  std::string GetNextGameToUnlockImage() { return GetNextGameToUnlock().rgbSprite; }
  std::string GetNextGameToUnlockGrayscaleImage() { return GetNextGameToUnlock().grayscaleSprite; }
  std::string GetNextGameToUnlockName() { return GetNextGameToUnlock().gameName; }
  std::string GetNextGameToUnlockPath() { return GetNextGameToUnlock().path; }
  std::string GetCurrentGameToUnlockName() { return GetCurrentGameToUnlock().gameName; }
  std::string GetCurrentGameToUnlockImage() { return GetCurrentGameToUnlock().rgbSprite; }
  std::string GetCurrentGameToUnlockPath() { return GetCurrentGameToUnlock().path; }
  std::string GetRGBSpriteWithIndex(int indx) const { return GetGameWithIndex(indx).rgbSprite; }
  std::string GetGrayscaleSpriteWithIndex(int indx) const { return GetGameWithIndex(indx).grayscaleSprite; }
  // Unlocks the next entry: "GamesUnlockedRange" + 1 and the fill back to 0. Does nothing and
  // returns false once everything is unlocked.
  bool UnlockNextGame();
  // Adds to the unlock fill (held to 1). Returns true when the fill reached full, i.e. the caller
  // unlocks the next game. Nothing changes once everything is unlocked.
  bool AddUnlockFill(float amount);

  // ---- dances ----
  std::string GetCurrentDanceAnimation();
  std::string GetDanceStateName();
  static std::string_view GetRandomDanceAnimation(Random& random);
  static std::string_view GetRandomDanceState(Random& random);

 private:
  Profile profile_;
  LeagueTable leagues_;
  std::vector<UnlockGameData> unlockGamesData_;
};

}  // namespace sb::game
