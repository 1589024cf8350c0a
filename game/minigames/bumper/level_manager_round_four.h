// LevelManagerRoundFour: the director of the bumper arena.
//
// When its arena is shown it dresses the rink in round one's theme, seats every fighter (the bots
// in list order, then the player) in a copy of the car template painted with one of the car
// paints, brings the bots on one by one and starts the last-fighter-standing wait. It brings no
// bombs and no pickups: the cars and the water do all the work. Bots that fall in leave through
// BotDead; the round ends through `result`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "game/minigames/common/minigame_common.h"
#include "game/shell/flow_seams.h"
#include "game/ui/results_host.h"

namespace sb::game {

class PlayerControllerRoundFour;

class LevelManagerRoundFour final : public ComponentOf<LevelManagerRoundFour, MiniGameDirector>,
                                    public RoundTwoRoster {
 public:
  // startGame, completed, allBots and wavepoints live on MiniGameDirector.
  ObjRef levelCam;
  ObjRef playerObj;
  ObjRef carPrefab;  // the car template every fighter is seated in
  std::vector<std::shared_ptr<const MaterialData>> carsMaterials;  // the paints; each car gets one
  int roundIndex = 5;
  std::vector<ObjRef> groundPieces;
  ObjRef surface;  // the object carrying the rink's navigation surface
  minigames::RoundTwoResult result;

  // A bot fell in: it leaves the roster and the scene (once).
  void BotDead(PlayerControllerRoundFour* deadBotPC);
  // RoundTwoRoster: the bots still in, by their tags' names.
  std::vector<std::string> SurvivorNames() const override;
  PlayerControllerRoundFour* Player() const;
  // Rebuilds the rink's navigation mesh (a fighter asks when it starts; one build a frame at most).
  void RebuildNavigation();
  // The car a fighter sits in (its seated copy of the template), or null.
  static Object* CarOf(Object* fighter);

  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SeatInCars();
};

}  // namespace sb::game
