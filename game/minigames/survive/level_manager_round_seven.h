// LevelManagerRoundSeven: the director of the just-survive arena.
//
// When its arena is shown it dresses the round platform in round one's theme, brings the bots on
// one by one and starts the last-fighter-standing wait. Half a second after play begins the
// first balloon rolls out of the middle; every pop asks for the next one, 1.25 s later, at the
// middle with the template's rotation (BringNewBalloon), while the round is still on. The target
// marker spins and pulses every frame (sin(angle) x zoomDistance added to its scale, angle
// advancing by zoomSpeed x frame time: about +-10 % at 60 frames a second). Bots that drop into
// the water leave through BotDead; the round ends through `result`.
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/minigames/common/round_two_result.h"
#include "game/shell/flow_seams.h"
#include "game/ui/results_host.h"

namespace sb::game {

class LineRendererRoundSeven;
class PlayerControllerRoundSeven;

class LevelManagerRoundSeven final : public ComponentOf<LevelManagerRoundSeven, MiniGameDirector>,
                                     public RoundTwoRoster {
 public:
  static constexpr float kFirstBalloonDelay = 0.5f;
  static constexpr float kNextBalloonDelay = 1.25f;
  static constexpr float kMarkerHeight = 1.42f;
  // startGame, completed, allBots and wavepoints live on MiniGameDirector.
  ObjRef levelCam;
  ObjRef playerObj;
  ObjRef balloonPrefab;
  ObjRef middle;
  float recoilPower = 20;
  int roundIndex = 7;
  std::vector<ObjRef> groundPieces;
  ObjRef waterExplosionFx;
  ObjRef targetSprite;
  float targetSpriteRotationSpeed = 20;
  float zoomSpeed = 2;
  float zoomDistance = 0.0037f;
  float angle = 0;
  Ref<LineRendererRoundSeven> lineRenderer;
  minigames::RoundTwoResult result;

  // A new balloon at `position` with local rotation `angles`, kNextBalloonDelay later (none once
  // the round is over).
  void BringNewBalloon(Vec3 position, Vec3 angles);
  // The local rotation every balloon after the first starts with: the template's.
  Vec3 BalloonStartAngles() const;
  // A balloon marks its target: the marker there (at kMarkerHeight), the aim line drawn to it.
  void PlaceMarker(Vec3 balloon, Vec3 target);
  // A balloon popped at `at`: a splash there, the aim line off.
  void Popped(Vec3 at);
  // A bot dropped out: it leaves the roster and the scene (once).
  void BotDead(PlayerControllerRoundSeven* bot);
  PlayerControllerRoundSeven* Player() const;
  // Balloons made so far (the first included).
  int BalloonsMade() const { return made_; }
  std::vector<std::string> SurvivorNames() const override;

  void OnCreate() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void DressGround();
  void MakeBalloon(Vec3 position, Vec3 angles);
  Task FirstBalloonCr();
  Task NextBalloonCr(Vec3 position, Vec3 angles);
  int made_ = 0;
};

}  // namespace sb::game
