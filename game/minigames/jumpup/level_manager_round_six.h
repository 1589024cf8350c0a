// LevelManagerRoundSix: the director of the jump-up arena.
//
// When its arena is shown it colours every tile of the four tiers in round one's theme, brings
// the bots on one by one and starts the last-fighter-standing wait. There is no timer and no
// punching: tiles crumble under the runners, springs throw them up a tier, and the water does
// the eliminating (bots leave through BotDead; the round ends through `result`).
//
// The tiers (`groundPieces`, lowest first) define the tier bands by their heights: a fighter
// below the first tier's height is on tier 0, below the second's on tier 1, and so on; above the
// fourth it counts as tier 0 again. The scene puts each tier's object a little above its tiles'
// tops, so a fighter standing on tier k is in band k. Each tier has its bots' roaming list.
//
// Tiers above the player's feet are drawn see-through (`aboveAlpha`), so a player who falls
// through a hole, or runs under the tier above, never loses sight of its fighter.
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/minigames/common/round_two_result.h"
#include "game/shell/flow_seams.h"
#include "game/ui/results_host.h"

namespace sb::game {

class PlayerControllerRoundSix;

class LevelManagerRoundSix final : public ComponentOf<LevelManagerRoundSix, MiniGameDirector>, public RoundTwoRoster {
 public:
  // startGame, completed and allBots live on MiniGameDirector.
  ObjRef levelCam;
  ObjRef playerObj;
  std::vector<ObjRef> levelOneTransforms, levelTwoTransforms, levelThreeTransforms, levelFourTransforms;
  std::vector<ObjRef> groundPieces;  // the tiers, lowest first; each tier's children are its tiles
  int roundIndex = 7;
  float highJumpForce = 20;
  float aboveAlpha = 0.35f;  // how opaque a tier above the player is drawn
  minigames::RoundTwoResult result;

  // The roaming list of tier `tier` (any value but 1..3 gives tier 0's).
  const std::vector<ObjRef>& GetOrderedTransform(int tier) const;
  // The tier band of height `y`.
  int TierIndex(float y) const;
  // A bot dropped out: it leaves the roster and the scene (once).
  void BotDead(PlayerControllerRoundSix* bot);
  PlayerControllerRoundSix* Player() const;
  // RoundTwoRoster: the bots still in, by name (the result panel's survivors).
  std::vector<std::string> SurvivorNames() const override;

  void OnCreate() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void ColourTiles();
  void FadeTiersAbovePlayer();
  int fadedFrom_ = -1;  // the lowest see-through tier (kTiers: none), -1 before the first look
};

}  // namespace sb::game
