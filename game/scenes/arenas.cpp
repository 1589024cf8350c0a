#include "game/scenes/arenas.h"

#include "game/scenes/kit.h"
#include "game/shell/game_manager.h"
#include "game/shell/level_manager.h"
#include "game/shell/toss_coin.h"

namespace sb::game {
namespace {

constexpr int kWalkable = 11;

struct ThemeLook {
  Color floor, edge, water, prop;
};

ThemeLook LookFor(int theme) {
  switch (theme) {
    case 1: return {Color::Hex(0xf2d18b), Color::Hex(0xd9a94e), Color::Hex(0x1fb5d6), Color::Hex(0x2e9e4f)};  // beach
    case 2: return {Color::Hex(0xe8f4ff), Color::Hex(0xa9cdf0), Color::Hex(0x2a7fd4), Color::Hex(0x7fb8e6)};  // ice
    default: return {Color::Hex(0x7cd65a), Color::Hex(0x4ea83a), Color::Hex(0x2496e0), Color::Hex(0xf08a3c)};  // meadow
  }
}

// The coin toss: the coin (body and toss script) with its two faces as grandchildren, its own
// ground, the shine behind it and the status texts.
Object* BuildToss(Object* arena) {
  Object* toss = Create("Toss", arena);
  toss->SetTraceName("tossGO");
  toss->SetLocalPosition({0, 0, 4});
  Object* ground = kit::Box(toss, "TossGround", {0, 0.25f, 0}, {3, 0.5f, 3}, Color::Hex(0xffffff), true);
  ground->SetTag("TossGround");
  ground->SetLayer(kWalkable);

  Object* coin = Create("Coin", toss);
  coin->SetLocalPosition({0, 1.2f, 0});
  auto* tcs = coin->Add<TossCoinScript>();
  tcs->forcesListRed = {{7.0f, 6.0f}, {7.5f, 7.0f}, {8.0f, 5.0f}};
  tcs->forcesListBlue = {{7.0f, 5.5f}, {7.5f, 6.5f}, {8.0f, 7.5f}};
  Object* model = Create("CoinModel", coin);
  Object* red = kit::Disc(model, "RedFace", {0, 0.06f, 0}, 0.7f, 0.06f, Color::Hex(0xff3b3b));
  red->Add<CoinScript>()->thisColor = TossCoinScript::Clr::red;
  Object* blue = kit::Disc(model, "BlueFace", {0, -0.06f, 0}, 0.7f, 0.06f, Color::Hex(0x2f8cff));
  blue->Add<CoinScript>()->thisColor = TossCoinScript::Clr::blue;

  Object* shine = Create("RadialShine", toss);
  shine->SetLocalPosition({0, 1.5f, -0.5f});
  tcs->radialShine = shine;
  tcs->tapToTossText = Create("TapToTossText", toss);
  tcs->safeText = Create("SafeText", toss);
  tcs->safeText->SetTraceName("safeText");
  tcs->bombedText = Create("BombedText", toss);
  tcs->bombedText->SetTraceName("bombedText");
  tcs->redP = Create("RedP", toss);
  tcs->blueP = Create("BlueP", toss);
  return toss;
}

Object* BuildArena(Engine& e, Object* levels, int index, const GroundData& theme) {
  ThemeLook look = LookFor(index);
  Object* arena = Create("Arena" + std::to_string(index + 1) + " " + theme.levelName, levels);
  arena->SetTraceName("level" + std::to_string(index));
  auto* lm = arena->Add<LevelManager>();
  lm->roundIndex = 0;
  arena->Add<LevelsScript>()->levelManager = lm;

  Object* water = kit::Box(arena, "Water", {0, -1.0f, 0}, {80, 1, 80}, look.water, true);
  water->SetTag("OceanBed");
  Object* ground = kit::Box(arena, "Ground", {0, 0, 0}, {14, 1, 14}, look.floor, true);
  ground->SetLayerRecursive(kWalkable);
  kit::Box(ground, "Rim", {0, -0.3f, 0}, {14.6f, 0.6f, 14.6f}, look.edge, false);
  Object* scenery = Create("Scenery " + theme.objectsPrefabOne, arena);
  for (int i = 0; i < 4; ++i) {
    float x = (i % 2 ? 1.0f : -1.0f) * 9.0f, z = (i / 2 ? 1.0f : -1.0f) * 9.0f;
    kit::Box(scenery, "Prop" + std::to_string(i), {x, 0.5f, z}, {1.5f, 2.5f, 1.5f}, look.prop, true);
  }

  Object* wavepoints = Create("Wavepoints", arena);
  for (int i = 0; i < 8; ++i) {
    float a = float(i) / 8.0f * 6.2831853f;
    Create("Wavepoint" + std::to_string(i), wavepoints)->SetLocalPosition({5 * std::cos(a), 0.6f, 5 * std::sin(a)});
  }
  Create("AIBots", arena);

  Object* stand = kit::Disc(arena, "LobbyStand", {0, 0.6f, -1}, 1.4f, 0.4f, Color::Hex(0xffd23f));
  lm->playersPlace = stand;
  kit::Box(stand, "LobbyAvatar", {0, 1.2f, 0}, {0.8f, 1.8f, 0.5f}, Color::Hex(0xff7eb6), false);

  Object* player = kit::Box(arena, "Player", {0, 1.0f, 2}, {0.8f, 1.8f, 0.5f}, Color::Hex(0x2f8cff), false);
  player->SetTag("Player");
  player->SetActive(false);
  lm->playerObj = player;

  Object* cam = Create("LevelCam", arena);
  cam->SetLocalPosition({0, 16, 15});
  cam->SetLocalEuler({-48, 180, 0});
  Object* confetti = Create("Confetti", cam);
  confetti->SetActive(false);
  lm->levelCam = cam;

  Object* toss = BuildToss(arena);
  lm->tossGO = toss;
  (void)e;
  return arena;
}

}  // namespace

Object* BuildArenas(Engine& e, GameManager& gm, const std::vector<GroundData>& themes) {
  Object* levels = e.Create("Levels");
  levels->SetTraceName("levelsGO");
  for (int i = 0; i < 3; ++i) BuildArena(e, levels, i, themes[size_t(i) % themes.size()]);
  gm.levelsGO = levels;
  return levels;
}

}  // namespace sb::game
