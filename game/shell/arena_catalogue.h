// The arena catalogue: the visual themes every arena is dressed in, and the theme unlocks that
// come with won matches.
//
// A theme has two ground materials and a scenery set per round kind. The round-one arena draws
// the match's theme (GetListIndex) and shares it through the director's roundOneEnvironment, so
// the second round's arena is dressed alike. The very first theme choice of an install is theme
// 0; every later call draws anew from 0 to maxGroundIndex - 1 (never past the catalogue).
// Materials, pictures and scenery are asset names here; the scene builders resolve them.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.h"
#include "game/shell/profile.h"

namespace sb::game {

struct GroundData {
  std::string levelName;
  std::string sharePath;   // sticker picture shared for the theme
  int roundsToUnlock = 1;  // won matches before the next theme unlocks
  std::string displaySprite;
  std::string groundMaterialOne, groundMaterialTwo;
  std::string objectsPrefabOne, objectsPrefabTwo, objectsPrefabThree, objectsPrefabFour, objectsPrefabFive;
  std::string objectsPrefabCarClash, objectsPrefabCOI, objectsPrefabPushAndWin, objectsPrefabShootTheBomb;
};

// The game's three themes.
std::vector<GroundData> DefaultGroundData();

class GroundMaterialController {
 public:
  GroundMaterialController(Random& random, Profile profile = Profile(),
                           std::vector<GroundData> groundData = DefaultGroundData());

  std::vector<GroundData> groundData;
  int maxGroundIndex = 3;  // themes are drawn from 0 to maxGroundIndex - 1

  // The first call of an install stores "FirstPlaySetGround" = 1 and returns 0; later calls draw.
  int GetListIndex();

  // Round kinds 5, 6, 7 use the second ground material, every other the first.
  const std::string& GetMaterial(int roundInt, int listIndex) const;
  const std::string& GetMaterial(int roundInt) { return GetMaterial(roundInt, GetListIndex()); }
  // Round kind 1..8 picks its scenery set; any other value the first set.
  const std::string& GetGameObjectByLevel(int roundInt, int listIndex) const;
  const std::string& GetGameObjectByLevel(int roundInt) { return GetGameObjectByLevel(roundInt, GetListIndex()); }

  // Fields of a drawn theme, or of theme `index` (an index past the end is lowered to the last).
  std::string GetLevelName() { return Theme(GetListIndex()).levelName; }
  std::string GetDisplaySprite() { return Theme(GetListIndex()).displaySprite; }
  int GetRoundsToUnlock() { return GetRoundsToUnlock(GetListIndex()); }
  std::string GetStickerPath() { return Theme(GetListIndex()).sharePath; }
  std::string GetLevelName(int index) const { return Theme(index).levelName; }
  std::string GetDisplaySprite(int index) const { return Theme(index).displaySprite; }
  // Below 1 counts as 1: a theme never unlocks on no wins (the menu's progression would unlock
  // theme after theme in one showing).
  int GetRoundsToUnlock(int index) const { return std::max(1, Theme(index).roundsToUnlock); }

  // Won matches since the last theme unlock, and themes unlocked so far.
  int GetUnlockedRanage() const { return profile_.GetLastUnlockedGroundRange(); }
  int GetListIndexOld() const { return profile_.GetLastUnlockedGroundType(); }

  // Every won match counts toward the next theme.
  void RecordWonMatch();
  // The main menu's theme progression: when the won matches reach the rounds needed for theme
  // `index`, the next theme unlocks ("LastUnlockedGroundType" + 1, the count back to 0) and true
  // is returned.
  bool CheckThemeUnlock(int index);

  const GroundData& Theme(int index) const;

 private:
  Random* random_;
  Profile profile_;
};

}  // namespace sb::game
