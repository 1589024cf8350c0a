/*
 * Directs a just-survive round by keeping a chain of balloons going. Start prepares the arena and
 * launches a task that waits for startGame and makes the first balloon; after that each balloon
 * calls back, through PlaceMarker when a run begins and through BringNewBalloon and Popped when it
 * bursts. The shared result object says whether the round is over, and it is asked again after
 * each delay, so a balloon ordered just before the end is not made.
 */
#include "game/minigames/survive/level_manager_round_seven.h"

#include <cmath>

#include "game/fighters/arena_theme.h"
#include "game/minigames/common/bot_roster.h"
#include "game/minigames/common/stick_policy.h"
#include "game/minigames/common/round_two_result.h"
#include "game/minigames/common/round_two_start.h"
#include "game/minigames/survive/balloon_controller_round_seven.h"
#include "game/minigames/survive/line_renderer_round_seven.h"
#include "game/minigames/survive/player_controller_round_seven.h"
#include "game/minigames/survive/survive_autoplay.h"
#include "game/shell/game_manager.h"

namespace sb::game {

void LevelManagerRoundSeven::OnCreate() {
  result.SetTimeScale(1);
  // FirstBalloonCr waits on this flag, so it starts out false and the round stays without balloons
  // until play is switched on.
  startGame = false;
}

void LevelManagerRoundSeven::Start() {
  DressGround();
  if (targetSprite) targetSprite->SetActive(false);  // shown once a balloon has a target
  survive::InstallAutoplayIfRunning(Obj().GetEngine(), *this);
  minigames::StartLastFighterRound(
      *this, result,
      [](Object* bot) {
        if (auto* pc = bot->Get<PlayerControllerRoundSeven>()) pc->LoadRandomAvatar();
      },
      [this] {
        // The player is looked up when the celebration runs, not when it is registered, and a
        // missing one leaves the animation and close-up null.
        PlayerControllerRoundSeven* p = Player();
        minigames::Winner w;
        w.fighter = playerObj.Get();
        w.anim = p ? p->anim.Get() : nullptr;
        w.closeUp = p ? p->camMovePosGO.Get() : nullptr;
        minigames::CelebrateLastFighter(w, levelCam.Get());
      });
  StartTask(FirstBalloonCr());
}

// Start may have installed a stick policy for this director, so it is taken out when the director
// goes.
void LevelManagerRoundSeven::OnDestroy() { minigames::UninstallStickPolicy(this); }

void LevelManagerRoundSeven::DressGround() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  const std::string& material = gm->groundMaterialController().GetMaterial(roundIndex, gm->roundOneEnvironment);
  for (const ObjRef& piece : groundPieces)
    if (piece) fighters::ApplyGroundMaterial(piece.Get(), material);
}

void LevelManagerRoundSeven::Update() {
  if (!targetSprite) return;
  if (result.Complete(*this) && targetSprite->ActiveSelf()) targetSprite->SetActive(false);
  float dt = GameTime().deltaTime;
  targetSprite->Rotate({0, targetSpriteRotationSpeed * dt, 0});
  Vec3 s = targetSprite->LocalScale();
  // The step is per frame, not per second. At 60 frames a second the angle grows by 1/30 a frame,
  // so the rising half of the sine lasts about 94 frames and adds about 94 x 0.64 x 0.0037 = 0.22
  // before the scale shrinks back.
  float step = std::sin(angle) * zoomDistance;
  targetSprite->SetLocalScale({s.x + step, s.y + step, s.z + step});
  angle += dt * zoomSpeed;
}

Task LevelManagerRoundSeven::FirstBalloonCr() {
  co_await WaitUntil{[this] { return startGame; }};
  co_await Wait{kFirstBalloonDelay};
  if (!result.Complete(*this)) MakeBalloon(middle ? middle->Position() : Vec3{}, {0, 0, 0});
}

void LevelManagerRoundSeven::BringNewBalloon(Vec3 position, Vec3 angles) {
  StartTask(NextBalloonCr(position, angles));
}

Task LevelManagerRoundSeven::NextBalloonCr(Vec3 position, Vec3 angles) {
  co_await Wait{kNextBalloonDelay};
  if (!result.Complete(*this)) MakeBalloon(position, angles);
}

Vec3 LevelManagerRoundSeven::BalloonStartAngles() const {
  return balloonPrefab ? balloonPrefab->LocalEuler() : Vec3{};
}

void LevelManagerRoundSeven::MakeBalloon(Vec3 position, Vec3 angles) {
  if (!balloonPrefab) {
    LogWarn("survive", "the arena has no balloon to roll");
    return;
  }
  // The clone goes under the director's own parent, which is where the autoplay looks for
  // balloons.
  Object* b = Obj().GetEngine().CloneAt(balloonPrefab.Get(), position, Quat::Identity(), Obj().Parent());
  auto* bc = b ? b->Get<BalloonControllerRoundSeven>() : nullptr;
  if (!bc) return;
  ++made_;
  // This has to come before Setup, whose first check pops a balloon that has no director.
  bc->levelManager = this;
  bc->Setup(angles, position);
}

// The marker moves before the line is set up, because the line takes its length and direction from
// the marker's position. The target's height is dropped: (3, 0, 4) puts the marker at (3, 1.42,
// 4). The line object is switched on each time, since a pop or a finished line leaves it off.
void LevelManagerRoundSeven::PlaceMarker(Vec3 balloon, Vec3 target) {
  if (targetSprite) {
    targetSprite->SetActive(true);
    targetSprite->SetPosition({target.x, kMarkerHeight, target.z});
  }
  if (LineRendererRoundSeven* line = lineRenderer.Get()) {
    line->Obj().SetActive(true);
    line->Setup(balloon, targetSprite ? targetSprite->Position() : Vec3{target.x, kMarkerHeight, target.z});
  }
}

void LevelManagerRoundSeven::Popped(Vec3 at) {
  if (waterExplosionFx) Obj().GetEngine().CloneAt(waterExplosionFx.Get(), at, Quat::Identity());
  if (lineRenderer) lineRenderer->Obj().SetActive(false);
}

void LevelManagerRoundSeven::BotDead(PlayerControllerRoundSeven* bot) {
  if (bot) minigames::RemoveBot(*this, bot->GetObject());
}

PlayerControllerRoundSeven* LevelManagerRoundSeven::Player() const {
  return playerObj ? playerObj->Get<PlayerControllerRoundSeven>() : nullptr;
}

// Only bots are listed; the player's name is not added here.
std::vector<std::string> LevelManagerRoundSeven::SurvivorNames() const {
  std::vector<std::string> out;
  for (Object* b : minigames::LiveBots(*this))
    if (auto* pc = b->Get<PlayerControllerRoundSeven>()) out.push_back(pc->playerName);
  return out;
}

}  // namespace sb::game
