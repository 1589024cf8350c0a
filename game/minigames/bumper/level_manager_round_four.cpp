/*
 * Directs one bumper round: it seats the fighters in painted cars, hands the round to the shared
 * last-fighter routine and keeps the roster that routine reads. Start needs groundPieces, allBots,
 * playerObj, carPrefab and carsMaterials filled beforehand. Fighters call back during play,
 * through RebuildNavigation when they start and BotDead when a bot drowns.
 */
#include "game/minigames/bumper/level_manager_round_four.h"

#include "engine/nav/nav.h"
#include "engine/render/render.h"
#include "game/fighters/built_in_player.h"
#include "game/minigames/bumper/bumper_autoplay.h"
#include "game/minigames/bumper/player_controller_round_four.h"
#include "game/shell/game_manager.h"

namespace sb::game {

namespace {
constexpr const char* kCarName = "BumperCar";
}

void LevelManagerRoundFour::OnCreate() {
  result.SetTimeScale(1);
  startGame = false;
}

void LevelManagerRoundFour::Start() {
  minigames::DressRoundTwoGround(*this, groundPieces, roundIndex);
  SeatInCars();
  if (fighters::BuiltInPlayer()) bumper::InstallAutoplay(Obj().GetEngine(), *this);
  minigames::StartLastFighterRound(
      *this, result,
      [](Object* bot) {
        if (auto* pc = bot->Get<PlayerControllerRoundFour>()) pc->LoadRandomAvatar();
      },
      [this] {
        // The winner sits up with the run flag as well as its dance.
        PlayerControllerRoundFour* player = Player();
        minigames::CelebrateLastFighter({playerObj.Get(), player ? player->anim.Get() : nullptr,
                                         player ? player->camMovePosGO.Get() : nullptr, true},
                                        levelCam.Get());
      });
}

void LevelManagerRoundFour::OnDestroy() { bumper::UninstallAutoplay(this); }

// Without a template nobody gets a car, and without paints the cars keep their own material;
// neither case stops the round.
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
    // CarOf searches the fighter for the name kCarName, so this guard works only because each
    // clone is renamed below.
    if (CarOf(f)) continue;  // seated once, even if the arena is shown again
    Object* car = e.CloneUnder(carPrefab.Get(), f, true);
    if (!car) continue;
    car->SetName(kCarName);
    // The template lies on its back; this quarter turn stands the car up under the fighter.
    car->SetLocalEuler({-90, 0, 0});
    car->SetActive(true);
    if (carsMaterials.empty()) continue;
    // The upper bound is exclusive, so six paints give indices 0 to 5. Each car draws
    // independently, so two cars can share a paint.
    const auto& paint = carsMaterials[size_t(e.Rand().Range(0, int(carsMaterials.size())))];
    Object* body = car->FindDeep("Body");
    // Only a template without a "Body" falls back to the first renderer found among its children.
    auto* r = body ? body->Get<MeshRenderer>() : car->GetInChildren<MeshRenderer>(true);
    if (r) r->material = paint;
  }
}

Object* LevelManagerRoundFour::CarOf(Object* fighter) { return fighter ? fighter->Find(kCarName) : nullptr; }

PlayerControllerRoundFour* LevelManagerRoundFour::Player() const {
  return playerObj ? playerObj->Get<PlayerControllerRoundFour>() : nullptr;
}

void LevelManagerRoundFour::RebuildNavigation() {
  GameManager* gm = GameManager::Instance();
  // The arena's own surface wins; the game manager's shared one serves only when none was set, and
  // with neither the call does nothing.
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
