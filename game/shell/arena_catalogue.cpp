/*
 * Builds the asset names of each theme from one stem, then answers which theme, ground material
 * and scenery set an arena uses. Lookups go through Theme(index), which holds any index to the
 * list. The profile stores the first-choice flag, the won-match count and the unlock count, so
 * that progress is not kept in the controller's own fields.
 */
#include "game/shell/arena_catalogue.h"

#include "engine/core/core.h"

namespace sb::game {
namespace {
// The asset stem has to match the asset folders: "SunnyLagoon" gives
// "Materials/Ground/SunnyLagoonOne" and "Scenery/SunnyLagoon/CarClash".
GroundData Theme(std::string name, std::string asset, int roundsToUnlock) {
  GroundData g;
  g.levelName = std::move(name);
  g.sharePath = "Stickers/Themes/" + asset + ".png";
  g.roundsToUnlock = roundsToUnlock;
  g.displaySprite = "Sprites/Themes/" + asset;
  g.groundMaterialOne = "Materials/Ground/" + asset + "One";
  g.groundMaterialTwo = "Materials/Ground/" + asset + "Two";
  std::string s = "Scenery/" + asset + "/";
  g.objectsPrefabOne = s + "One";
  g.objectsPrefabTwo = s + "Two";
  g.objectsPrefabThree = s + "Three";
  g.objectsPrefabFour = s + "Four";
  g.objectsPrefabFive = s + "Five";
  g.objectsPrefabCarClash = s + "CarClash";
  g.objectsPrefabCOI = s + "COI";
  g.objectsPrefabPushAndWin = s + "PushAndWin";
  g.objectsPrefabShootTheBomb = s + "ShootTheBomb";
  return g;
}
}  // namespace

std::vector<GroundData> DefaultGroundData() {
  return {Theme("Sunny Lagoon", "SunnyLagoon", 3), Theme("Frosty Harbour", "FrostyHarbour", 4),
          Theme("Candy Cove", "CandyCove", 5)};
}

GroundMaterialController::GroundMaterialController(Random& random, Profile profile, std::vector<GroundData> data)
    : groundData(std::move(data)), random_(&random), profile_(profile) {
  // Theme() lowers a high index to size - 1, which would be -1 for an empty list. The list is
  // public, so later changes must keep at least one entry too.
  SB_ASSERT(!groundData.empty(), "the arena catalogue needs at least one theme");
}

int GroundMaterialController::GetListIndex() {
  if (!profile_.GetFirstPlaySetGround()) {
    profile_.SetFirstPlaySetGround(true);
    return 0;
  }
  // The smaller limit wins: with maxGroundIndex 3 and two themes the count is 2 and the draw gives
  // 0 or 1. A limit below 1 is raised to 1, which leaves only theme 0.
  int count = maxGroundIndex < int(groundData.size()) ? maxGroundIndex : int(groundData.size());
  return random_->Range(0, count < 1 ? 1 : count);
}

// The reference points into groundData, so changing that vector can leave it dangling.
const GroundData& GroundMaterialController::Theme(int index) const {
  if (index < 0) index = 0;
  if (size_t(index) >= groundData.size()) index = int(groundData.size()) - 1;
  return groundData[size_t(index)];
}

const std::string& GroundMaterialController::GetMaterial(int roundInt, int listIndex) const {
  const GroundData& g = Theme(listIndex);
  return roundInt == 5 || roundInt == 6 || roundInt == 7 ? g.groundMaterialTwo : g.groundMaterialOne;
}

const std::string& GroundMaterialController::GetGameObjectByLevel(int roundInt, int listIndex) const {
  const GroundData& g = Theme(listIndex);
  // Names run one ahead of the round kind: kind 1 takes set Two and kind 4 set Five, while set One
  // serves 0 and anything above 8.
  switch (roundInt) {
    case 1: return g.objectsPrefabTwo;
    case 2: return g.objectsPrefabThree;
    case 3: return g.objectsPrefabFour;
    case 4: return g.objectsPrefabFive;
    case 5: return g.objectsPrefabCarClash;
    case 6: return g.objectsPrefabCOI;
    case 7: return g.objectsPrefabPushAndWin;
    case 8: return g.objectsPrefabShootTheBomb;
    default: return g.objectsPrefabOne;
  }
}

void GroundMaterialController::RecordWonMatch() {
  profile_.SetLastUnlockedGroundRange(SaturatingAdd(profile_.GetLastUnlockedGroundRange(), 1));
}

// Unlocks at most one theme per call and drops surplus wins: with 3 needed, a count of 2 returns
// false, while a count of 5 unlocks one theme and goes back to 0, not 2.
bool GroundMaterialController::CheckThemeUnlock(int index) {
  if (profile_.GetLastUnlockedGroundRange() < GetRoundsToUnlock(index)) return false;
  profile_.SetLastUnlockedGroundType(SaturatingAdd(profile_.GetLastUnlockedGroundType(), 1));
  profile_.SetLastUnlockedGroundRange(0);
  return true;
}

}  // namespace sb::game
