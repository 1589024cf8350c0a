// GameSelectionPanelController: the round-selection wheel shown after the elimination show.
//
// It flicks through every entry of the game unlock list, 21 flicks with growing waits (7 s in
// all), locked entries greyed with a lock, entries that are no game yet greyed under "COMING
// SOON". When the last flick is not an unlocked, built
// mini-game it moves once more to one that is (0.7 s later). Then the picture pops and, 1.5 s
// later, the director starts that mini-game. The wheel starts by itself when its panel is first
// shown (the director's 0.5 s initial wait) and runs once per scene.
// With `forcedType` set (the runner's --round-two) the wheel spins the same way but settles on
// that game, which counts as unlocked for this wheel only (the profile is left as it is).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/shell/game_types.h"
#include "game/ui/wheel_rules.h"

namespace sb::game {

class GameSelectionPanelController final : public ComponentOf<GameSelectionPanelController> {
 public:
  int iterations = 20;
  float timeFactor = 0.1f;
  float divideFactor = 3;
  ObjRef gameImg, gameNameTxt, lockGO;
  Color imageGreyShade{0.55f, 0.55f, 0.6f, 1};
  GameType type = GameType::none;
  int lastIndex = -1;
  std::vector<GameImage> gameImages;
  std::vector<bool> isAllowed_Internal;
  GameType forcedType = GameType::none;
  // The colour and grey picture of each entry (sprite names, the unlock list's).
  std::vector<std::string> rgbSprites, graySprites;
  ObjRef shineGO;   // the highlight the panel's UIShine sweeps at the pop
  ObjRef comingSoonGO;  // "COMING SOON" over an entry that is no game yet (grey, no lock)
  ObjRef spinGO;    // the wheel's face: turns fast at the first flicks and slows to a stop
  ObjRef subtitleText;  // "Spinning the wheel..." until the pick, then "Next game!"
  float startWait = 0.5f;
  bool startOnShow = true;

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void StartSelection(float initialWaitTime);
  GameType GetGameType() const { return type; }
  // Flicks shown so far (the first picture included).
  int Flicks() const { return flicks_; }
  bool Running() const { return running_; }
  // The wheel has stopped on its pick (the pop has played or is playing).
  bool Settled() const { return settled_; }

 private:
  void LoadUnlockState();
  bool Selectable(int index) const;
  bool ComingSoon(int index) const;
  std::string PictureOf(int index) const;
  void ShowEntry(int index);
  void GetRandomUniqueSprite();
  bool GetAllowedUniqueSprite();
  void Pop();
  Task SelectionCr(float initialWaitTime);

  std::optional<int> forcedIndex_;  // the entry of forcedType, when it can be started
  std::string shownPicture_;
  int flicks_ = 0;
  bool running_ = false;
  bool started_ = false;
  bool loaded_ = false;
  bool settled_ = false;
};

}  // namespace sb::game
