// LevelManagerRoundThree: the director of the snowball arena.
//
// When its arena is shown it dresses every ground piece in round one's theme (the theme's
// ground colour and one small decoration on each piece), builds the arena's navigation, brings
// the bots on one by one and starts the last-fighter-standing wait and the falling ground.
//
// The falling ground: once play begins, one of the arena's fall sequences is drawn. 4 s later
// its first piece blinks (the alert material, faster and faster) and drops 3 s after that: it
// stops being walkable ground, loses its wavepoints (bots and spawns never pick them again),
// falls under gravity and is gone 3 s later; the navigation is rebuilt once for it. The next
// piece starts to blink 0.5 to 3 s after the drop, until the sequence is used up. A sequence of a
// single piece drops nothing.
//
// Eliminations: a bot that falls in makes its last thrower grow, or, when nobody hit it, a
// random other bot (never the one falling in); then it leaves the roster through BotDead, once.
// The round ends through `result` exactly once (last fighter standing, won in place, lost, given
// up). The moment it is complete the ground stops falling, blinking pieces take their own look
// back and every snowball vanishes.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "game/minigames/common/bot_roster.h"
#include "game/minigames/common/round_two_result.h"
#include "game/shell/flow_seams.h"
#include "game/ui/results_host.h"

namespace sb {
struct MaterialData;
}

namespace sb::game {

class PlayerControllerRoundThree;

class LevelManagerRoundThree final : public ComponentOf<LevelManagerRoundThree, MiniGameDirector>,
                                     public RoundTwoRoster {
 public:
  // One drop order: the pieces in the order they fall.
  struct Sequence {
    std::vector<ObjRef> sequences;
  };

  // The registered snowball director: the first one created while none is alive.
  static LevelManagerRoundThree* Instance();

  // startGame, completed, allBots and wavepoints live on MiniGameDirector.
  ObjRef levelCam;
  ObjRef playerObj;
  ObjRef bombGO;              // the snowball template (BombControllerRoundThree, tag "Bomb")
  float scaleFactor = 1;      // snowball growth per second; a fighter's growth per elimination
  float speedFactor = 5;      // flight speed of a thrown snowball
  float rotationFactor = 50;  // spin of a snowball's visual part, degrees per second
  float recoilPower = 1;      // knock-back per unit of snowball scale
  float maxBombScale = 0;     // snowballs stop growing at this local scale (0: no cap)
  std::shared_ptr<const MaterialData> groundAlertMat;
  int roundIndex = 8;
  std::vector<ObjRef> groundPieces;
  std::vector<Sequence> fallSequence;
  Ref<NavSurface> surface;  // the arena's navigation, rebuilt at the start and per dropped piece
  minigames::RoundTwoResult result;

  // A bot fell in: it leaves the roster and the scene (once).
  void BotDead(PlayerControllerRoundThree* deadBotPC);
  // A bot fell in that nobody hit: a random bot other than `fallingBot` grows.
  void RandomIncreaseSize(Object* fallingBot = nullptr);
  // Drops a piece: it stops being ground and falls away (see the header).
  void FallGround(Object* groundPiece);
  // The warning blink on a piece, until it is gone or the round is complete.
  Task AlertCr(ObjRef groundToAlert);

  std::vector<std::string> SurvivorNames() const override;
  PlayerControllerRoundThree* Player() const;
  // The sequence drawn for this round (empty before play begins).
  const std::vector<ObjRef>& DrawnSequence() const { return drawn_; }
  int NavigationBuilds() const { return navBuilds_; }

  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void DressGround();
  void RebuildNavigation();
  void Celebrate();
  Task FallGroundCr();

  std::vector<ObjRef> drawn_;
  int navBuilds_ = 0;
};

}  // namespace sb::game
