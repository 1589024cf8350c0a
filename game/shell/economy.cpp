/*
 * Applies the rules for coins, points, leagues, game unlocks and dances to values stored in the
 * profile. Coin and point changes read the stored value, add with saturation and write it back.
 * Unlocking takes two steps: AddUnlockFill reports a full fill, then the caller runs
 * UnlockNextGame, which advances the range and empties the fill. The range is also an index into
 * the unlock list, and GetGameWithIndex holds it inside that list.
 */
#include "game/shell/economy.h"

#include "engine/core/core.h"

namespace sb::game {
namespace {
constexpr std::string_view kTag = "economy";
// A fill this close to 1 counts as full: float steps such as ten times 0.1 may land just below.
constexpr float kFullFill = 1.0f - 1e-3f;

bool InRange(Vec2 r, float p) { return r.x <= p && p <= r.y; }

UnlockGameData Entry(std::string name, std::string asset, GameType type) {
  return UnlockGameData{name, "Sprites/Games/" + asset, "Sprites/Games/" + asset + "Gray",
                        "Stickers/Games/" + asset + ".png", type};
}
}  // namespace

// The sapphireEnd test comes first, so it wins over any range that overlaps it. With the default
// table 250 fails emerald, amethyst and ruby and lands in topaz, while 99.5 or -1 fits no range
// and ends as sapphire.
Leagues LeagueTable::LeagueFor(float p) const {
  if (p >= sapphireEnd) return Leagues::sapphire;
  if (InRange(emeraldRange, p)) return Leagues::emerald;
  if (InRange(amethystRange, p)) return Leagues::amethyst;
  if (InRange(rubyRange, p)) return Leagues::ruby;
  if (InRange(topazRange, p)) return Leagues::topaz;
  return Leagues::sapphire;
}

// The profile stores progress as a position in this list, so reordering or inserting entries
// changes which games an existing player has unlocked.
std::vector<UnlockGameData> DefaultUnlockGames() {
  return {
      Entry("Punch All", "PunchAll", GameType::punchall),
      Entry("Bumper Cars", "Bumper", GameType::bumper),
      Entry("Jump Up", "JumpUp", GameType::jumpUp),
      Entry("Just Survive", "JustSurvive", GameType::justSurvive),
      Entry("Snowball", "Snowball", GameType::snowball),
      Entry("Circle Of Immunity", "CircleOfImmunity", GameType::circleOfImmunity),
      // Games still to come: they fill the wheel and the unlock road, no mini-game yet.
      Entry("Tug Of War", "TugOfWar", GameType::none),
      Entry("King Of The Hill", "KingOfTheHill", GameType::none),
      Entry("Sumo Slam", "SumoSlam", GameType::none),
      Entry("Paint Splash", "PaintSplash", GameType::none),
      Entry("Cannon Dodge", "CannonDodge", GameType::none),
  };
}

namespace payments {
int32_t RankCoins(int rank) {
  static constexpr int32_t kCoins[5] = {100, 65, 50, 35, 20};
  return rank >= 0 && rank < 5 ? kCoins[rank] : 0;
}
int32_t RankPoints(int rank) {
  if (rank < 0) return 0;
  if (rank <= 1) return 10;
  if (rank <= 3) return 7;
  if (rank <= 5) return 5;
  return 0;
}
int32_t ChestCoins(int option) { return option == 0 ? 50 : (option == 1 ? 100 : 0); }
}  // namespace payments

// Names and states pair by index, so a new dance needs an entry at the same place in both arrays
// and a higher loop limit.
std::string_view DanceStateFor(std::string_view dance) {
  for (int i = 0; i < 6; ++i)
    if (kDanceNames[i] == dance) return kDanceStates[i];
  return kDanceStates[0];
}

std::string DanceForItem(int32_t id) {
  if (id <= 0) return "Won";
  return "Won" + std::to_string(id - 1);
}

// Accepts exactly one digit, so ids 0 to 10 survive the trip through DanceForItem: 3 becomes
// "Won2" and reads back as 3. Id 11 becomes "Won10", which has five characters and reads as 0.
int32_t ItemForDance(std::string_view dance) {
  if (dance.size() == 4 && dance.substr(0, 3) == "Won" && dance[3] >= '0' && dance[3] <= '9')
    return int32_t(dance[3] - '0') + 1;
  return 0;
}

Economy::Economy(Profile profile, LeagueTable leagues, std::vector<UnlockGameData> unlockGamesData)
    : profile_(profile), leagues_(leagues), unlockGamesData_(std::move(unlockGamesData)) {
  // Ranges run from 0 to the maximum inclusive, so the list needs one entry more than the maximum.
  // A shorter list only warns, because lookups fall back to its last entry.
  if (unlockGamesData_.size() < size_t(kMaxGamesUnlockedRange) + 1)
    LogWarn(kTag, "the game unlock list has ", unlockGamesData_.size(), " entries, ",
            kMaxGamesUnlockedRange + 1, " expected; queries are held to the list");
}

// ---- coins and points ----
int32_t Economy::GetCoins() { return profile_.GetCoins(); }
void Economy::IncreaseTotalCoinsBy(int32_t amount) { profile_.SetCoins(SaturatingAdd(profile_.GetCoins(), amount)); }
void Economy::DecreaseTotalCoinsBy(int32_t amount) {
  // Widened before the minus sign, because negating the lowest 32-bit value would overflow.
  profile_.SetCoins(SaturatingAdd(profile_.GetCoins(), -int64_t(amount)));
}
bool Economy::SpendCoins(int32_t cost) {
  // A negative cost is refused, since subtracting it would add coins.
  if (cost < 0 || profile_.GetCoins() < cost) return false;
  DecreaseTotalCoinsBy(cost);
  return true;
}
int32_t Economy::GetPoints() { return profile_.GetPoints(); }
void Economy::IncreaseTotalPointsBy(int32_t amount) {
  profile_.SetPoints(SaturatingAdd(profile_.GetPoints(), amount));
  // Each board keeps its own total, so one that differs from "Points" moves by the same amount
  // instead of being overwritten.
  for (Board b : {Board::League, Board::Region, Board::World})
    profile_.SetPlayerPoints(b, SaturatingAdd(profile_.GetPlayerPoints(b), amount));
}
void Economy::DecreaseTotalPointsBy(int32_t amount) {
  profile_.SetPoints(SaturatingAdd(profile_.GetPoints(), -int64_t(amount)));
}

Leagues Economy::GetLeague() { return leagues_.LeagueFor(float(GetPoints())); }

// ---- game unlock list ----
bool Economy::AllUnlocked() { return profile_.GetGamesUnlockedRange() >= kMaxGamesUnlockedRange; }

const UnlockGameData& Economy::GetGameWithIndex(int index) const {
  // Static, so the returned reference stays valid after the call.
  static const UnlockGameData kEmpty{};
  if (unlockGamesData_.empty()) {
    LogWarn(kTag, "the game unlock list is empty");
    return kEmpty;
  }
  if (index < 0) index = 0;
  if (size_t(index) >= unlockGamesData_.size()) index = int(unlockGamesData_.size()) - 1;
  return unlockGamesData_[size_t(index)];
}

const UnlockGameData& Economy::GetNextGameToUnlock() {
  int range = profile_.GetGamesUnlockedRange();
  // Range 4 gives entry 5; range 10 stays at entry 10 instead of asking for 11.
  return GetGameWithIndex(range >= kMaxGamesUnlockedRange ? kMaxGamesUnlockedRange : range + 1);
}
const UnlockGameData& Economy::GetCurrentGameToUnlock() { return GetGameWithIndex(profile_.GetGamesUnlockedRange()); }

bool Economy::UnlockNextGame() {
  int range = profile_.GetGamesUnlockedRange();
  if (range >= kMaxGamesUnlockedRange) return false;
  // The fill is cleared along with the step; left at 1, the next AddUnlockFill with a positive
  // amount would report full again at once.
  profile_.SetGamesUnlockedRange(range + 1);
  profile_.SetLastFillGames(0.0f);
  return true;
}

// Only stores and reports the fill; the range stays as it is. 0.5 + 0.2 stores about 0.7 and
// returns false, while 0.9 + 0.2 stores 1 and returns true, the surplus being dropped.
bool Economy::AddUnlockFill(float amount) {
  if (AllUnlocked()) return false;
  float f = profile_.GetLastFillGames() + amount;
  bool full = f >= kFullFill;
  profile_.SetLastFillGames(full ? 1.0f : f);
  return full;
}

// ---- dances ----
std::string Economy::GetCurrentDanceAnimation() { return profile_.GetDanceSaved(); }
std::string Economy::GetDanceStateName() { return std::string(DanceStateFor(profile_.GetDanceSaved())); }
// The upper bound is exclusive, so 6 covers indices 0 to 5 and must follow the array size. This
// and GetRandomDanceState draw separately, so a name and a state taken from the two need not
// belong together.
std::string_view Economy::GetRandomDanceAnimation(Random& random) { return kDanceNames[random.Range(0, 6)]; }
std::string_view Economy::GetRandomDanceState(Random& random) { return kDanceStates[random.Range(0, 6)]; }

}  // namespace sb::game
