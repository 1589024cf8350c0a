// PowerupManager: the power-up catalogue of the game scene.
//
// One record per power-up type (except none), each with its pickup template and the id of its
// unlock key in the profile: the power-up is available once that key reads 1 (the unlock panel
// writes the key under the same name). A fresh profile has nothing unlocked, so round one runs
// without power-ups until the first unlock. The first catalogue created is the shared Instance.
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/shell/game_types.h"

namespace sb::game {

struct Powerup {
  Powerups type = Powerups::none;
  int sequenceIndex = 0;  // place in the unlock sequence
  ObjRef assetPrefab;     // pickup template carrying a PowerUpScript
  std::string id;         // the profile key of its unlock flag
  bool operator==(const Powerup& o) const {
    return type == o.type && sequenceIndex == o.sequenceIndex && assetPrefab == o.assetPrefab && id == o.id;
  }
};

// The catalogue's fixed entries in unlock order: type, id (= the unlock panel's powerupName) and
// a line of description. The scene data and the unlock panel both read this table.
struct PowerupInfo {
  Powerups type;
  const char* id;
  const char* description;
};
const std::vector<PowerupInfo>& PowerupTable();
// The id of `type` in the table ("" for none).
std::string PowerupId(Powerups type);

class PowerupManager final : public ComponentOf<PowerupManager> {
 public:
  std::vector<Powerup> powerups;

  static PowerupManager* Instance();

  // The unlocked records, in array order, each distinct record once.
  std::vector<Powerup> GetAvailableList() const;
  // A pickup template drawn uniformly from the available list, or none.
  Object* GetRandomPowerup() const;
  bool IsPowerupUnlockedOfType(Powerups type) const;
  // Unlocks every record (tests and the headless runner's flag; the unlock panel does it one by one).
  void UnlockAll() const;

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace sb::game
