#include "game/minigames/bumper/level_manager_round_four.h"

#include "engine/nav/nav.h"
#include "engine/render/renderers.h"
#include "game/fighters/arena_camera.h"
#include "game/fighters/arena_theme.h"
#include "game/fighters/built_in_player.h"
#include "game/minigames/bumper/bumper_autoplay.h"
#include "game/minigames/bumper/player_controller_round_four.h"
#include "game/shell/game_manager.h"
#include "game/ui/in_game_panel.h"

namespace sb::game {

namespace {
constexpr const char* kCarName = "BumperCar";
}

void LevelManagerRoundFour::OnCreate() {
  result.SetTimeScale(1);
  startGame = false;
}

void LevelManagerRoundFour::Start() {
  DressGround();
  SeatInCars();
  // Bumper runs no clock: the round-two HUD's timer stays out of sight.
  if (GameManager* gm = GameManager::Instance(); gm && gm->inGamePanelRoundTwo)
    if (auto* hud = gm->inGamePanelRoundTwo->GetInChildren<InGamePanelController>(true))
      if (hud->timerTxt && hud->timerTxt->Parent()) hud->timerTxt->Parent()->SetActive(false);
  if (fighters::BuiltInPlayer()) bumper::InstallAutoplay(Obj().GetEngine(), *this);
  minigames::ArrivalOptions arrival;
  arrival.ready = [] {
    GameManager* gm = GameManager::Instance();
    return !gm || gm->tapped;
  };
  arrival.dress = [](Object* bot) {
    if (auto* pc = bot->Get<PlayerControllerRoundFour>()) pc->LoadRandomAvatar();
  };
  StartTask(minigames::BotArrivalCr(*this, allBots, arrival));
  StartTask(result.LastFighterStandingCr(*this, [this] { Celebrate(); }));
  StartTask([](LevelManagerRoundFour* self) -> Task {
    co_await WaitUntil{[self] { return self->startGame; }};
    self->result.Started();
  }(this));
}

void LevelManagerRoundFour::OnDestroy() { bumper::UninstallAutoplay(); }

void LevelManagerRoundFour::DressGround() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (groundPieces.empty()) {
    LogWarn("bumper", "the arena has no ground piece to dress");
    return;
  }
  GroundMaterialController& ground = gm->groundMaterialController();
  const std::string& material = ground.GetMaterial(roundIndex, gm->roundOneEnvironment);
  for (const ObjRef& piece : groundPieces)
    if (piece) fighters::ApplyGroundMaterial(piece.Get(), material);
  const std::string& scenery = ground.GetGameObjectByLevel(roundIndex, gm->roundOneEnvironment);
  fighters::BuildScenery(Obj().GetEngine(), scenery, Obj().Parent() ? Obj().Parent() : GetObject());
}

void LevelManagerRoundFour::SeatInCars() {
  if (!carPrefab) {
    LogWarn("bumper", "the arena has no car template: the fighters play without cars");
    return;
  }
  if (carsMaterials.empty()) LogWarn("bumper", "the arena has no car paint: the cars keep the template's look");
  Engine& e = Obj().GetEngine();
  std::vector<Object*> fighters;
  for (const ObjRef& b : allBots)
    if (b) fighters.push_back(b.Get());
  if (playerObj) fighters.push_back(playerObj.Get());
  for (Object* f : fighters) {
    if (CarOf(f)) continue;  // seated once, even if the arena is shown again
    Object* car = e.CloneUnder(carPrefab.Get(), f, true);
    if (!car) continue;
    car->SetName(kCarName);
    car->SetLocalEuler({-90, 0, 0});
    car->SetActive(true);
    if (carsMaterials.empty()) continue;
    const auto& paint = carsMaterials[size_t(e.Rand().Range(0, int(carsMaterials.size())))];
    Object* body = car->FindDeep("Body");
    auto* r = body ? body->Get<MeshRenderer>() : car->GetInChildren<MeshRenderer>(true);
    if (r) r->material = paint;
  }
}

Object* LevelManagerRoundFour::CarOf(Object* fighter) { return fighter ? fighter->Find(kCarName) : nullptr; }

void LevelManagerRoundFour::Celebrate() {
  PlayerControllerRoundFour* player = Player();
  GameManager* gm = GameManager::Instance();
  if (player && player->anim && gm) {
    player->anim->SetBool("Run", true);
    player->anim->SetBool(gm->GetEconomy().GetCurrentDanceAnimation(), true);
  }
  if (playerObj) playerObj->SetLocalEuler({0, 180, 0});
  auto* cc = levelCam ? levelCam->Get<CameraController>() : nullptr;
  if (!cc) return;
  if (player && player->camMovePosGO) cc->closeUpPoint = player->camMovePosGO;
  cc->FocusCameraOnPlayer();
}

PlayerControllerRoundFour* LevelManagerRoundFour::Player() const {
  return playerObj ? playerObj->Get<PlayerControllerRoundFour>() : nullptr;
}

void LevelManagerRoundFour::RebuildNavigation() {
  GameManager* gm = GameManager::Instance();
  Object* s = surface ? surface.Get() : (gm ? gm->navMeshSurface.Get() : nullptr);
  if (auto* ns = s ? s->Get<NavSurface>() : nullptr) ns->Rebuild();
}

std::vector<std::string> LevelManagerRoundFour::SurvivorNames() const {
  std::vector<std::string> out;
  for (const ObjRef& b : allBots)
    if (b)
      if (auto* pc = b->Get<PlayerControllerRoundFour>()) out.push_back(pc->playerName);
  return out;
}

void LevelManagerRoundFour::BotDead(PlayerControllerRoundFour* deadBotPC) {
  if (!deadBotPC) return;
  minigames::RemoveBot(*this, deadBotPC->GetObject());
}

}  // namespace sb::game
