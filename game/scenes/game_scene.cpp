// Scene 1: the game scene. The director, every panel of a match (traced by the director's field
// names), three round-one arenas, the mini-game roots, the elimination show root, the camera,
// the turning sky and the surviving audio manager. The camera is the current arena's.
//
// Components react the moment they are added to an active object, so every root is built
// hidden and the director is switched on last: its creation then finds the arenas, and its
// start-up shows the main menu.
#include "game/arena/level_manager.h"
#include "game/minigames/punchall/punchall_scene.h"
#include "game/powerups/powerup_scene.h"
#include "game/scenes/arenas.h"
#include "game/scenes/kit.h"
#include "game/scenes/panels.h"
#include "game/scenes/scenes.h"
#include "game/scenes/sky.h"
#include "game/shell/game_manager.h"
#include "game/services/services.h"
#include "game/shell/skybox_controller.h"

namespace sb::game {

void BuildGameScene(Engine& e) {
  // The audio manager of the first game scene survives every reload; later ones remove themselves.
  Object* audio = e.Create("AudioManager");
  audio->SetTag("AudioManager");
  audio->Add<AudioManager>();
  AdvertCardView::Ensure(e);

  Object* director = e.Create("GameController");
  director->SetTag("GameController");
  director->SetActive(false);
  GameManager* gm = director->Add<GameManager>();
  gm->audioManager = AudioManager::instance();

  BuildSky(e);

  BuildArenas(e, *gm, DefaultGroundData());
  // The power-up catalogue; every round-one arena places its pickups from it and hides a key.
  BuildPowerupCatalogue(e, *gm);
  if (gm->levelsGO)
    for (Object* arena : gm->levelsGO->Children())
      if (auto* lm = arena->GetInChildren<LevelManager>(true)) DressArenaPowerups(e, *lm);

  // The elimination show and the six mini-games fill these roots in their own builders.
  Object* fallwick = e.Create("Fallwick");
  fallwick->SetActive(false);
  fallwick->SetTraceName("fallwickGO");
  gm->fallwickGO = fallwick;
  static const char* kRoundTwo[] = {"punchall", "snowball", "bumper", "circleOfImmunity", "jumpUp", "justSurvive"};
  for (const char* name : kRoundTwo) {
    Object* root = e.Create(std::string("RoundTwo ") + name);
    root->SetActive(false);
    root->SetTraceName(std::string("roundTwo_") + name);
    gm->roundTwoGOList.push_back(root);
  }
  BuildPunchAllArena(e, *gm, gm->roundTwoGOList[0]);

  BuildPanels(e, *gm);
  director->SetActive(true);
}

}  // namespace sb::game
