// Scene 1: the game scene. The director, every panel of a match (traced by the director's field
// names), three round-one arenas, the mini-game roots, the elimination show root, the camera,
// the turning sky and the surviving audio manager. The camera is the current arena's.
//
// Components react the moment they are added to an active object, so every root is built
// hidden and the director is switched on last: its creation then finds the arenas, and its
// start-up shows the main menu.
#include "game/arena/level_manager.h"
#include "game/powerups/arena_powerups.h"
#include "game/powerups/powerup_scene.h"
#include "game/scenes/arenas.h"
#include "game/scenes/avatar_panels.h"
#include "game/scenes/kit.h"
#include "game/scenes/panels.h"
#include "game/scenes/scenes.h"
#include "game/scenes/sky.h"
#include "game/shell/game_manager.h"
#include "game/services/services.h"
#include "game/shell/skybox_controller.h"

namespace sb::game {

void BuildGameScene(Engine& e, const GameSceneOptions& options) {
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
  // Downloaded avatars share the generated skeleton: on it the carried bomb sits between the
  // raised hands, in the left hand's frame (the avatar generator prints this offset).
  gm->bombPosAvatar = {0.057f, -0.239f, -0.061f};
  gm->bombAnglesAvatar = {};
  gm->bombScaleAvatar = Vec3::One() * 0.9f;

  BuildSky(e);

  BuildArenas(e, *gm, DefaultGroundData());
  // The power-up catalogue; every round-one arena places its pickups from it and hides a key.
  BuildPowerupCatalogue(e, *gm);
  if (gm->levelsGO)
    for (Object* arena : gm->levelsGO->Children())
      if (auto* lm = arena->GetInChildren<LevelManager>(true)) DressArenaPowerups(e, *lm);
  BuildFreeGift(e, *gm);

  // The elimination show and the six mini-games fill these roots in their own builders.
  Object* fallwick = e.Create("Fallwick");
  fallwick->SetActive(false);
  fallwick->SetTraceName("fallwickGO");
  gm->fallwickGO = fallwick;
  // One hidden root a second-round game, GameType order; each registered game builds into its
  // own, and the director it leaves there is the one the game director drives.
  std::span<const RoundTwoGame> games = options.games.empty() ? RoundTwoGames() : options.games;
  gm->roundTwoDirectors.assign(6, {});
  for (int i = 0; i < 6; ++i) {
    GameType type = GameType(i + 1);
    std::string name(GameTypeName(type));
    Object* root = e.Create("RoundTwo " + name);
    root->SetActive(false);
    root->SetTraceName("roundTwo_" + name);
    gm->roundTwoGOList.push_back(root);
    for (const RoundTwoGame& g : games)
      if (g.type == type && g.build) g.build(e, *gm, root);
    gm->roundTwoDirectors[size_t(i)] = root->GetInChildren<MiniGameDirector>(true);
  }

  // The avatar holder before the panels: the shop and the show hand it on as they are built.
  gm->BitmojiGO = BuildBitmojiHolder(e);
  BuildPanels(e, *gm, options.roundTwo);
  director->SetActive(true);
}

}  // namespace sb::game
