#include "game/minigames/punchall/level_manager_round_two.h"

#include "game/fighters/arena_camera.h"
#include "game/fighters/arena_theme.h"
#include "game/fighters/built_in_player.h"
#include "game/minigames/punchall/bomber_script_round_two.h"
#include "game/minigames/punchall/player_controller_round_two.h"
#include "game/minigames/punchall/punchall_autoplay.h"
#include "game/powerups/powerup_manager.h"
#include "game/powerups/powerup_script.h"
#include "game/shell/game_manager.h"

namespace sb::game {

void LevelManagerRoundTwo::OnCreate() {
  result.SetTimeScale(1);
  startGame = false;
}

void LevelManagerRoundTwo::Start() {
  bombsInGame = 0;
  DressGround();
  // Punch-all runs no clock.
  minigames::HideRoundTwoTimer();
  // The runner's built-in player carries on into punch-all.
  if (fighters::BuiltInPlayer()) punchall::InstallAutoplay(Obj().GetEngine(), *this);
  minigames::ArrivalOptions arrival;
  arrival.ready = [] {
    GameManager* gm = GameManager::Instance();
    return !gm || gm->tapped;
  };
  arrival.dress = [](Object* bot) {
    if (auto* pc = bot->Get<PlayerControllerRoundTwo>()) pc->LoadRandomAvatar();
  };
  StartTask(minigames::BotArrivalCr(*this, allBots, arrival));
  StartTask(result.LastFighterStandingCr(*this, [this] { Celebrate(); }));
  StartTask([](LevelManagerRoundTwo* self) -> Task {
    co_await WaitUntil{[self] { return self->startGame; }};
    self->result.Started();
  }(this));
}

void LevelManagerRoundTwo::OnDestroy() { punchall::UninstallAutoplay(); }

void LevelManagerRoundTwo::DressGround() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (groundPieces.empty()) {
    LogWarn("punchall", "the arena has no ground piece to dress");
    return;
  }
  GroundMaterialController& ground = gm->groundMaterialController();
  const std::string& material = ground.GetMaterial(roundIndex, gm->roundOneEnvironment);
  for (const ObjRef& piece : groundPieces)
    if (piece) fighters::ApplyGroundMaterial(piece.Get(), material);
  // The theme's scenery stands around the platform. It goes under the arena rather than under
  // the ground piece: the piece is scaled to its radius and shrinks, and the scenery must not.
  if (groundPieces.front()) {
    const std::string& scenery = ground.GetGameObjectByLevel(roundIndex, gm->roundOneEnvironment);
    fighters::BuildScenery(Obj().GetEngine(), scenery, Obj().Parent() ? Obj().Parent() : GetObject());
  }
}

void LevelManagerRoundTwo::Celebrate() {
  PlayerControllerRoundTwo* player = Player();
  GameManager* gm = GameManager::Instance();
  if (player && player->anim && gm) player->anim->SetBool(gm->GetEconomy().GetCurrentDanceAnimation(), true);
  if (playerObj) playerObj->SetLocalEuler({0, 180, 0});
  auto* cc = levelCam ? levelCam->Get<CameraController>() : nullptr;
  if (!cc) return;
  if (player && player->camMovePosGO) cc->closeUpPoint = player->camMovePosGO;
  cc->FocusCameraOnPlayer();
}

PlayerControllerRoundTwo* LevelManagerRoundTwo::Player() const {
  return playerObj ? playerObj->Get<PlayerControllerRoundTwo>() : nullptr;
}

Object* LevelManagerRoundTwo::GetUniqueWavepoint() {
  Object* w = minigames::PickSpawnPoint(wavepoints, picker_, Obj().GetEngine().Rand());
  if (!w) return nullptr;
  if (uniquePoints.size() >= 2) uniquePoints.erase(uniquePoints.begin());
  uniquePoints.push_back(w);
  return w;
}

void LevelManagerRoundTwo::BringBomb() {
  if (bombsInGame >= totalBombs || completed || result.Decided()) return;
  ++bombsInGame;
  StartTask(BringBombCr());
}

Task LevelManagerRoundTwo::BringBombCr() {
  co_await Wait{1.0f};
  if (!bombGO) co_return;
  Object* w = GetUniqueWavepoint();
  if (!w) co_return;
  Object* tmpl = bombGO.Get();
  Vec3 p = w->Position();
  Object* bomb = Obj().GetEngine().CloneAt(tmpl, {p.x, tmpl->Position().y, p.z}, tmpl->Rotation());
  if (auto* bs = bomb ? bomb->Get<BomberScriptRoundTwo>() : nullptr) bs->levelManager = this;
}

void LevelManagerRoundTwo::BringPowerup() {
  PowerupManager* pm = PowerupManager::Instance();
  if (!pm || !pm->IsPowerupUnlockedOfType(Powerups::megaPunch)) return;
  if (powerupsInGame >= totalPowerups || completed || result.Decided()) return;
  ++powerupsInGame;
  StartTask(BringPowerupCr());
}

Task LevelManagerRoundTwo::BringPowerupCr() {
  co_await Wait{2.5f};
  if (!punchPowerupGO) co_return;
  Object* w = GetUniqueWavepoint();
  if (!w) co_return;
  Object* tmpl = punchPowerupGO.Get();
  Vec3 p = w->Position();
  Object* pu = Obj().GetEngine().CloneAt(tmpl, {p.x, tmpl->Position().y, p.z}, tmpl->Rotation(), Obj().Parent());
  if (auto* ps = pu ? pu->Get<PowerUpScript>() : nullptr) {
    ps->roundOne = false;
    ps->levelManagerRoundTwo = this;
  }
}

std::vector<std::string> LevelManagerRoundTwo::SurvivorNames() const {
  std::vector<std::string> out;
  for (const ObjRef& b : allBots)
    if (b)
      if (auto* pc = b->Get<PlayerControllerRoundTwo>()) out.push_back(pc->playerName);
  return out;
}

void LevelManagerRoundTwo::BotDead(PlayerControllerRoundTwo* deadBotPC) {
  if (!deadBotPC) return;
  minigames::RemoveBot(*this, deadBotPC->GetObject());
}

}  // namespace sb::game
