// The game's scenes, built by code: 0 boot and splash, 1 the game, 2 the tutorial.
//
// The runner calls RegisterGameScenes once, after the platform session and the audio system are
// up and before it loads scene 0. It installs the publisher services (level counter, adverts as
// the runner's flags say, analytics in the state folder), the sound table's players, and the
// three scene builders.
//   scene 0: the publisher layer's logging on, the services loaded; the splash waits until they
//            report loaded, shows the banner and opens the tutorial while "Tutorial" is 0, else
//            the game
//   scene 1: the game director with every panel of a match, three round-one arenas in the water,
//            the coin toss, the lobby stand, the camera, the turning sky and the surviving audio
//            manager
//   scene 2: the tutorial: the punch stage and the bomb stage in the water, their fighters and
//            cameras, the prompts, the countdown and the completed panel; it ends by loading
//            the game scene
//
// Where scene builders live: a round's own scene data (its arena, fighters, templates and
// director) is built in a *_scene.{h,cpp} file beside its components in the round's folder
// (arena_scene, punchall_scene, each mini-game's, powerup_scene); this folder builds the game's
// scenes and the panels every round shares (menus, results, chest, reward, power-up panel) and
// calls the rounds' builders. Components never build scene data.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/minigames/registry.h"
#include "game/scenes/run_flags.h"
#include "game/services/game_application.h"

namespace sb::game {

struct GameStartOptions {
  RewardedMode rewarded = RewardedMode::ready;
  InterstitialMode interstitial = InterstitialMode::ready;
  bool offline = false;     // the device reports no network
  std::string stateFolder;  // the publisher layer's files; empty keeps them in memory
  bool headless = false;
  bool unlockPowerups = false;  // write every power-up's unlock key into the profile first
  // The second round of every match of the run (none: the wheel's own pick). It counts as
  // unlocked for the run only; nothing is written to the profile.
  GameType roundTwo = GameType::none;
  // The avatar model service's base address (--model-service); empty: none, the shipped avatar.
  std::string modelService;
  // Profile writes made before the game starts (after the power-up unlocks, so they win).
  std::vector<PrefWrite> prefs;
};

// What a game scene is built with.
struct GameSceneOptions {
  GameType roundTwo = GameType::none;  // as GameStartOptions::roundTwo
  // The second-round games to build, GameType order; empty means every registered game (tests
  // pass a table of their own).
  std::span<const RoundTwoGame> games;
};

inline constexpr int kBootScene = 0;
inline constexpr int kGameScene = 1;
inline constexpr int kTutorialScene = 2;

void RegisterGameScenes(Engine& engine, const GameStartOptions& options);

// The game director's main menu is shown (active in the hierarchy) in the running game scene.
bool MainMenuShown();

// Drops the publisher services RegisterGameScenes installed (the runner calls it before the
// engine goes; a later RegisterGameScenes installs fresh ones).
void ShutdownGameServices();

// The builders on their own (tests build one scene without the others).
void BuildBootScene(Engine& e);
void BuildGameScene(Engine& e, const GameSceneOptions& options = {});
struct TutorialSceneOptions {
  bool useAvatarModels = true;  // read the generated avatar models when they exist
};
void BuildTutorialScene(Engine& e, const TutorialSceneOptions& options = {});

}  // namespace sb::game
