#include "game/scenes/panels.h"

#include <functional>

#include "engine/anim/anim.h"
#include "game/arena/arena_anim.h"
#include "game/scenes/avatar_panels.h"
#include "game/scenes/chest_scene.h"
#include "game/scenes/kit.h"
#include "game/scenes/leaderboard_scene.h"
#include "game/scenes/main_menu_parts.h"
#include "game/scenes/powerup_panel_scene.h"
#include "game/scenes/reward_panel_scene.h"
#include "game/scenes/shop_scene.h"
#include "game/scenes/tutorial_slides.h"
#include "game/shell/game_manager.h"
#include "engine/ui/ui.h"
#include "game/ui/ui.h"
#include "game/arena/arena_scene.h"
#include "game/fighters/dressing.h"
#include "game/fighters/fighter_rules.h"
#include "game/minigames/circle/circle_hud.h"
#include "game/minigames/show/fall_show.h"
#include "game/ui/result_panels.h"
#include "game/ui/results_host_gm.h"
#include "game/ui/palette.h"
#include "game/ui/panel_keys.h"
#include "game/ui/pause_menu.h"
#include "game/ui/shop.h"
#include "game/ui/start_panel.h"

namespace sb::game {
namespace {

using namespace look;

using kit::ButtonObj;
using kit::Label;
using kit::Picture;

// Palette of the menus: bright, saturated, white text with dark outlines.
const Color kSky = Color::Hex(0x36b5ff);
const Color kPurple = Color::Hex(0x8e5cff);
const Color kDim{0, 0, 0, 0.55f};


// A button that calls a director operation (through a weak handle: the director may be gone).
std::function<void()> Call(GameManager& gm, void (GameManager::*op)()) {
  Ref<GameManager> ref(&gm);
  return [ref, op] {
    if (GameManager* g = ref.Get()) (g->*op)();
  };
}

Object* NewPanel(Object* canvas, const std::string& field, Color backdrop = Color{0, 0, 0, 0}) {
  Object* p = kit::Panel(canvas, field, backdrop);
  return p;
}

// A titled card for the screens whose contents come later: a title, a line and a way out.
Object* TitledPanel(Object* canvas, GameManager& gm, const std::string& field, const std::string& title,
                    const std::string& line, const std::string& buttonName, const std::string& buttonLabel,
                    std::function<void()> onClick) {
  Object* p = NewPanel(canvas, field, kDim);
  Object* card = Picture(p, "Card", "panel", kNight, kCenter, {0, 0}, {900, 1100});
  Label(card, "Title", title, 96, kTop, {0, 120}, {820, 160}, kGold);
  Label(card, "Line", line, 52, kCenter, {0, -40}, {780, 300});
  if (!buttonName.empty()) ButtonObj(card, buttonName, buttonLabel, kGreen, kBottom, {0, -150}, {560, 170}, std::move(onClick));
  (void)gm;
  return p;
}


// The stock avatar the player's figure starts as (the first of the avatar holder's templates).
Object* StockAvatar(GameManager& gm) {
  AvatarHolder* holder = gm.avatarHolder ? gm.avatarHolder->Get<AvatarHolder>() : nullptr;
  return holder && !holder->avatarPrefabs.empty() ? holder->avatarPrefabs[0].Get() : nullptr;
}

// The main menu's shop button, with its "new" badge.
Object* ShopButtonOn(Object* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                     std::function<void()> press) {
  Object* b = ButtonObj(parent, name, "Shop", kOrange, anchor, pos, size, std::move(press));
  Object* badge = Picture(b, "NewBadge", "pill", kPink, kTopRight, {10, -24}, {130, 64});
  Label(badge, "New", "NEW", 40, kCenter, {0, 0}, {120, 56});
  badge->SetActive(false);
  b->Add<ShopNewBadge>()->badge = badge;
  return b;
}

// The League Games button: the unlock fill of the next game along its foot and the number of
// games unlocked in a corner badge.
Object* LeagueGamesButtonOn(Object* parent, StartPanelController& spc, Vec2 anchor, Vec2 pos, Vec2 size) {
  Ref<StartPanelController> ref(&spc);
  Object* b = ButtonObj(parent, "LeagueGamesButtonClick", "Games", kPurple, anchor, pos, size, [ref] {
    if (ref) ref->LeagueGamesButtonClick();
  });
  Object* track = Picture(b, "UnlockBack", "pill", Color{0, 0, 0, 0.35f}, kBottom, {0, -14}, {size.x - 50, 24});
  spc.gamesFillImage = Picture(track, "UnlockFill", "pill", kGold, kCenter, {0, 0}, {size.x - 50, 24});
  if (auto* img = spc.gamesFillImage->Get<Image>()) {
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Horizontal;
  }
  Object* counter = Picture(b, "CounterBack", "circle", kPink, kTopRight, {16, -26}, {84, 84});
  spc.leagueIntTxt = Label(counter, "LeagueIntText", "2", 46, kCenter, {0, 0}, {80, 80}, Color::White(), "leagueIntTxt");
  return b;
}

ShopController* BuildMainMenu(Object* canvas, GameManager& gm) {
  Object* p = NewPanel(canvas, "startPanel");
  gm.startPanel = p;
  auto* spc = p->Add<StartPanelController>();
  // Balances: coin and points badges across the top.
  Object* coins = Picture(p, "CoinsBadge", "pill", Color{0, 0, 0, 0.35f}, kTopLeft, {40, 60}, {380, 110});
  Picture(coins, "CoinIcon", "coin", kGold, {0, 0.5f}, {10, 0}, {100, 100});
  gm.coinsTexts.push_back(Label(coins, "CoinsText", "0", 60, {0.6f, 0.5f}, {0, 0}, {240, 100}, Color::White(), "coinsText"));
  Object* points = Picture(p, "PointsBadge", "pill", Color{0, 0, 0, 0.35f}, kTopRight, {-40, 60}, {380, 110});
  Picture(points, "TrophyIcon", "trophy", kGold, {0, 0.5f}, {10, 0}, {100, 100});
  gm.pointsTexts.push_back(Label(points, "PointsText", "0", 60, {0.6f, 0.5f}, {0, 0}, {240, 100}, Color::White(), "pointsText"));
  // The Snap login incentive's coins: shown by the director when it pays, they burst in the
  // middle of the menu and fly to the coin badge.
  Object* incentive = UiBuild::Node(p, "IncentiveReward", kCenter, {0, -120}, {200, 200});
  auto* fly = incentive->Add<CoinsReward>();
  fly->destinaion = coins->Child(0);
  fly->amount = 15;
  fly->xYOffset = 220;
  fly->callOnStart = true;
  incentive->SetActive(false);
  gm.incentiveReward = incentive;
  Object* gear = ButtonObj(p, "SettingsButtonClick", "", kPurple, kTopRight, {-40, 200}, {140, 140},
                           Call(gm, &GameManager::SettingsButtonClick));
  Picture(gear, "Gear", "gear", Color::White(), kCenter, {0, -4}, {90, 90});
  // The rewarded coins and the Snap login share the place under the coin badge.
  menu::CoinsAndSnapButtons(p, *spc, kTopLeft, {40, 200});
  // Title, season, the league bar and the arena-theme road.
  Label(p, "Title", "SPLASH BRAWL", 130, kTop, {0, 330}, {1000, 180}, Color::White());
  spc->levelText = Label(p, "SeasonText", "SEASON 0", 56, kTop, {0, 470}, {600, 80}, kGold, "seasonText");
  menu::LeagueBar(p, *spc, gm, 560);
  menu::ThemeRoad(p, *spc, gm, kBottom, {0, -728});
  // Name field, the start-bigger boost and the big play button.
  Object* field = kit::Field(p, "NameField", "Enter Your Name..", kBottom, {-150, -560}, {640, 130}, 20);
  gm.nameField = field;
  spc->nameField = field;
  auto* fieldAnim = field->Add<Animator>();
  {
    AnimatorControllerBuilder b("NameField");
    b.State("Idle");
    b.State("InputFieldStartAnimation", Clips::Pop(0.45f, 1.1f));
    b.DefaultState("Idle");
    fieldAnim->SetController(b.Build());
    fieldAnim->unscaled = true;
  }
  menu::StartBiggerButton(p, *spc, kBottom, {355, -560});
  Object* play = ButtonObj(p, "TapToPlayButton", "PLAY", kGreen, kBottom, {0, -330}, {700, 220},
                           Call(gm, &GameManager::TapToPlayButton));
  // The play button breathes and a shine sweeps across it now and then.
  auto* pulse = play->Add<UIScale>();
  pulse->callOnStart = true;
  pulse->distance = 0.035f;
  pulse->speed = 3.2f;
  play->Add<Mask>();
  auto* shine = play->Add<UIShine>();
  shine->shine = Picture(play, "Shine", "shine", Color{1, 1, 1, 0.55f}, kCenter, {0, 0}, {160, 260});
  shine->offset = 430;
  shine->shine->SetAsFirstSibling();  // under the label
  spc->comingSoonGO = menu::NoticeTemplate(canvas->GetEngine(), "ComingSoonNotice", "Coming soon!", {0, 240});
  // The first-time slides sit right over the menu and under every card the menu opens.
  BuildTutorialSlides(canvas, gm);
  // The shop, the leaderboards and the menu's other cards.
  ShopController* shop = BuildShopPanel(canvas->GetEngine(), canvas, gm, StockAvatar(gm)).controller;
  spc->shopGO = shop;
  ObjRef ranks = BuildLeaderboardPanel(canvas).panel;
  Ref<GameManager> gmRef(&gm);
  Ref<StartPanelController> spcRef(spc);
  spc->shopButtonGO = ShopButtonOn(p, "ShopButtonClick", kBottom, {-340, -110}, {300, 150}, [spcRef] {
    if (spcRef) spcRef->ShopButtonClick();
  });
  spc->shopNewBtn = spc->shopButtonGO->Find("NewBadge");
  ButtonObj(p, "LeaderboardButton", "Ranks", kPink, kBottom, {0, -110}, {300, 150}, [gmRef, ranks] {
    if (GameManager* g = gmRef.Get()) g->VibrateWithAmountAs(15);
    if (ranks) ranks->SetActive(true);
  });
  LeagueGamesButtonOn(p, *spc, kBottom, {340, -110}, {300, 150});
  menu::LeaguePanel(canvas, *spc, gm);
  menu::LeagueGamesPanel(canvas, *spc, gm);
  menu::LeaguePopups(canvas, *spc);
  menu::ThemeUnlockedPopup(canvas, *spc);
  return shop;
}

void BuildMatchmaking(Object* canvas, GameManager& gm, const std::string& field, const std::string& round,
                      bool roundTwo) {
  Object* p = NewPanel(canvas, field, Color{0.1f, 0.25f, 0.6f, 0.3f});
  auto* mm = p->Add<MatchmakingPanelScript>();
  mm->roundTwo = roundTwo;
  mm->tips = MatchmakingTips();
  mm->roundTextGO = Label(p, "RoundText", round, 120, kTop, {0, 360}, {900, 180}, kGold, roundTwo ? "" : "roundText");
  mm->findingPlayersGO = Label(p, "FindingPlayers", "Finding Players...", 64, kTop, {0, 560}, {900, 110});
  Object* spinnerBox = Create("SpinnerBox", p);
  mm->loadingImg = Picture(spinnerBox, "Spinner", "spinner", Color::White(), kCenter, {0, 0}, {200, 200});
  Object* tipBox = Picture(p, "TipBox", "panel", kNight, kBottom, {0, -420}, {920, 300});
  mm->descriptionText = Label(tipBox, "TipText", "", 50, kCenter, {0, 0}, {860, 260}, Color::White(),
                              roundTwo ? "" : "tipText");
  Object* countdownBox = Create("CountdownBox", p);
  mm->countdownText = Label(countdownBox, "CountdownText", "Get Ready!", 90, kCenter, {0, 0}, {900, 160});
  mm->countdownGO = Create("CountdownGO", p);
  mm->countdownGO->SetActive(false);
  // 3, 2, 1, GO! where the round's title stood, clear of the player's fighter in the middle.
  mm->countdownNumber = Label(mm->countdownGO.Get(), "CountdownNumber", "3", 260, kTop, {0, 300}, {600, 400},
                              Color::White(), roundTwo ? "countdownNumberRoundTwo" : "countdownNumber");
  if (roundTwo) {
    gm.matchmakingPanelRoundTwo = p;
    gm.countdownTextMatchmakingRoundTwo = mm->countdownText;
  } else {
    gm.matchmakingPanel = p;
    gm.countdownTextMatchmaking = mm->countdownText;
  }
}

void BuildInGame(Object* canvas, GameManager& gm, const std::string& field, bool roundTwo) {
  Object* p = NewPanel(canvas, field);
  auto* hud = p->Add<InGamePanelController>();
  hud->roundTwo = roundTwo;
  if (!roundTwo) {
    Object* flash = UiBuild::Stretch(p, "StatusFlash");
    Image* img = flash->Add<Image>();
    img->SetSprite(Sprites::Get("edge_glow"));
    img->borderScale = 3;
    img->color = Color{1, 1, 1, 0};
    img->raycastTarget = false;  // taps go through to the arena and the joystick
    flash->SetActive(false);
    hud->statusFlash = flash;
  }
  Object* kills = Picture(p, "KillsBadge", "pill", Color{0, 0, 0, 0.35f}, kTopLeft, {40, 60}, {300, 110});
  Picture(kills, "SkullIcon", "skull", Color::White(), {0, 0.5f}, {10, 0}, {90, 90});
  hud->killAmountText = Label(kills, "KillAmountText", "0", 60, {0.65f, 0.5f}, {0, 0}, {160, 100}, Color::White(),
                              roundTwo ? "killsTextRoundTwo" : "killsText");
  // The timer sits in its own holder, which pops for the last seconds of the round.
  Object* timerHolder = UiBuild::Node(p, "TimerHolder", kTop, {0, 80}, {300, 150});
  timerHolder->Add<Animator>(arena::TimerPopController());
  hud->timerTxt = Label(timerHolder, "TimerText", "60", 110, {0.5f, 0.5f}, {0, 0}, {300, 150}, Color::White());
  // The pause button (Esc, the back key and a controller's Start press it too).
  Object* pause = ButtonObj(p, "PauseButton", "", Color{0, 0, 0, 0.35f}, kTopRight, {-40, 60}, {130, 130},
                            [ref = Ref<GameManager>(&gm)] {
                              if (ref)
                                if (auto* pm = ref->Obj().Get<PauseMenu>()) pm->PauseButton();
                            });
  Picture(pause, "BarLeft", "pill", Color::White(), kCenter, {-18, 0}, {26, 70});
  Picture(pause, "BarRight", "pill", Color::White(), kCenter, {18, 0}, {26, 70});
  if (auto* pm = gm.Obj().GetOrAdd<PauseMenu>()) pm->pauseButtons.push_back(pause);
  if (!roundTwo) {
    hud->statusText = Label(p, "StatusText", "", 80, kTop, {0, 260}, {900, 130}, Color::White(), "statusText");
    // The status words come in the safe blue or the bomb red, and mostly stand over the sea: a
    // white rim keeps them readable on water, grass and snow alike.
    if (Text* st = hud->statusText->Get<Text>()) {
      st->outlineColor = Color::White();
      st->outlineWidth = 7;
    }
    gm.inGamePanel = p;
  } else {
    gm.inGamePanelRoundTwo = p;
    hud->resetKillsOnStart = false;
    // The notice a knock-out of the player's shows for 2 s under the timer ("Name eliminated!").
    Object* notice = canvas->GetEngine().CreateTemplate("EliminationNotice");
    notice->Add<RectTransform>()->Place(kTop, {0, 250}, {820, 120});
    auto* backing = notice->Add<Image>();
    backing->SetSprite(Sprites::Get("pill"));
    backing->color = Color{0.85f, 0.16f, 0.22f, 0.85f};
    backing->raycastTarget = false;
    Label(notice, "Text", "", 58, kCenter, {0, 0}, {780, 110}, Color::White());
    hud->eliminationTextPrefab = notice;
    if (gm.inGamePanel) hud->previousInGamePanel = gm.inGamePanel->Get<InGamePanelController>();
    // The circle of immunity's layout (its second child, shown by that game only).
    BuildCircleHud(p, *hud);
  }
}

void BuildSettings(Object* canvas, GameManager& gm) {
  Object* p = NewPanel(canvas, "settingsPanelGO", kDim);
  gm.settingsPanelGO = p;
  Object* card = Picture(p, "SettingsPanel", "panel", kNight, kCenter, {0, 0}, {880, 1080});
  auto* spc = card->Add<SettingsPanelController>();
  Label(card, "Title", "Settings", 96, kTop, {0, 110}, {800, 150}, kGold);
  auto toggle = [&](const std::string& name, const std::string& label, float y, void (GameManager::*op)()) {
    Object* row = Create(name + "Row", card);
    Label(row, "Name", label, 60, {0.06f, 0}, {0, y}, {380, 120});
    Object* b = ButtonObj(card, name, "", kGreen, {0.9f, 0}, {0, y}, {260, 120}, Call(gm, op));
    Label(b, "State", "ON", 52, kCenter, {0, 0}, {240, 110});
    return b;
  };
  spc->musicButtonImage = toggle("AudioButtonClick", "Music", 250, &GameManager::AudioButtonClick);
  spc->SFXButtonImage = toggle("SFXButtonClick", "Sound", 400, &GameManager::SFXButtonClick);
  spc->vibrateButtonImage = toggle("VibrationButtonClick", "Vibration", 550, &GameManager::VibrationButtonClick);
  Ref<SettingsPanelController> ref(spc);
  ButtonObj(card, "ChatWithUsButton", "Chat with us", kPurple, kBottom, {0, -230}, {600, 130},
            [ref] { if (ref) ref->ChatWithUsButton(); });
  spc->crossPromo = ButtonObj(card, "CrossPromoButton", "More games", kOrange, kBottom, {0, -80}, {600, 110},
                              [] { CrossPromo::Instance().OpenMoreGames(); });
  ButtonObj(card, "CrossButton", "X", kPink, kTopRight, {-30, 30}, {110, 110}, [ref] { if (ref) ref->CrossButton(); });
}

// The pause panel of a round: Resume, Settings (the settings card opens over it), Main menu.
void BuildPausePanel(Object* canvas, GameManager& gm) {
  auto* pm = gm.Obj().GetOrAdd<PauseMenu>();
  Object* p = NewPanel(canvas, "pausePanel", kDim);
  pm->pausePanel = p;
  Object* card = Picture(p, "Card", "panel", kNight, kCenter, {0, 0}, {820, 900});
  Label(card, "Title", "Paused", 110, kTop, {0, 90}, {760, 160}, kGold);
  Ref<PauseMenu> ref(pm);
  auto call = [ref](void (PauseMenu::*op)()) {
    return [ref, op] {
      if (PauseMenu* m = ref.Get()) (m->*op)();
    };
  };
  ButtonObj(card, "ResumeButton", "Resume", kGreen, kTop, {0, 300}, {620, 170}, call(&PauseMenu::ResumeButton));
  ButtonObj(card, "SettingsButtonClick", "Settings", kPurple, kTop, {0, 500}, {620, 150}, call(&PauseMenu::SettingsButton));
  ButtonObj(card, "MainMenuButton", "Main menu", kPink, kTop, {0, 680}, {620, 150}, call(&PauseMenu::MainMenuButton));
}

// The quit card: the back key on the main menu asks before the game closes.
Object* BuildQuitPanel(Object* canvas, GameManager& gm) {
  Object* p = NewPanel(canvas, "quitPanel", kDim);
  Object* card = Picture(p, "Card", "panel", kNight, kCenter, {0, 0}, {820, 640});
  Label(card, "Title", "Leave the game?", 90, kTop, {0, 90}, {760, 150}, kGold);
  ButtonObj(card, "QuitYesButton", "Quit", kPink, kBottom, {-190, -90}, {330, 160}, [ref = Ref<GameManager>(&gm)] {
    if (ref) ref->VibrateWithAmountAs(kButtonVibration);
    // The same way out as closing the window: the main loop ends and the run closes cleanly.
    InputEvent quit;
    quit.kind = InputEventKind::Quit;
    InputQueue::Push(quit);
  });
  ButtonObj(card, "QuitNoButton", "Stay", kGreen, kBottom, {190, -90}, {330, 160}, [panel = ObjRef(p), ref = Ref<GameManager>(&gm)] {
    if (ref) ref->VibrateWithAmountAs(kButtonVibration);
    if (panel) panel->SetActive(false);
  });
  return p;
}

void BuildJoysticks(Object* canvas, GameManager& gm) {
  Object* root = NewPanel(canvas, "joystickGO");
  gm.joystickGO = root;
  Object* stick = UiBuild::AddJoystick(root, "DynamicJoystick")->GetObject();
  stick->SetTraceName("dynamicJoystick");
  gm.dynamicJoystick = stick;
  Object* stick2 = NewPanel(canvas, "dynamicJoystickRoundTwo");
  UiBuild::AddJoystick(stick2, "Joystick");
  gm.dynamicJoystickRoundTwo = stick2;
}

}  // namespace

const std::vector<std::string>& MatchmakingTips() {
  static const std::vector<std::string> tips = {
      "Bump into a safe player to pass them your bomb!",
      "Stay away from the edge: the water knocks you out.",
      "Grab power-ups to run faster and punch harder.",
      "When the timer hits zero, every bomber blows up!",
      "Keys open chests after the match. Look out for them!",
  };
  return tips;
}

void BuildPanels(Engine& e, GameManager& gm, GameType roundTwo) {
  Object* canvas = kit::CanvasRoot(e, "UI", 0);
  BuildJoysticks(canvas, gm);
  ShopController* shop = BuildMainMenu(canvas, gm);
  BuildMatchmaking(canvas, gm, "matchmakingPanel", "Round 1", false);
  BuildInGame(canvas, gm, "inGamePanel", false);
  gm.matchmakingPanelRoundTwo = BuildMatchmakingRoundTwo(e, canvas, &gm.countdownTextMatchmakingRoundTwo);
  BuildInGame(canvas, gm, "inGamePanelRoundTwo", true);


  // The result screens, the wheel and the elimination show.
  ResultPanelsConfig results;
  results.retry = Call(gm, &GameManager::RetryButton);
  results.botNames = fighters::BotNames();
  results.builtGames.clear();
  for (size_t i = 0; i < gm.roundTwoDirectors.size(); ++i)
    if (gm.roundTwoDirectors[i]) results.builtGames.push_back(GameType(int(i) + 1));
  results.roundTwo = roundTwo;
  ResultPanels built = BuildResultPanels(e, canvas, results);
  gm.levelCompletePanel = built.levelCompletePanel;
  gm.levelCompletePanelRoundTwo = built.levelCompletePanelRoundTwo;
  if (auto* lc = built.levelCompletePanelRoundTwo->Get<LCPanelController>()) lc->shopGO = shop ? &shop->Obj() : nullptr;
  gm.levelCompletePanelCircleOfImmunity = built.levelCompletePanelCircleOfImmunity;
  gm.levelFailedPanel = built.levelFailedPanel;
  gm.roundSelectionPanel = built.roundSelectionPanel;
  for (Object* t : built.coinsTexts) gm.coinsTexts.push_back(t);
  for (Object* t : built.pointsTexts) gm.pointsTexts.push_back(t);
  if (gm.fallwickGO) {
    FallShowConfig show;
    if (gm.avatarHolder && gm.avatarHolder->ChildCount() > 0) show.playerTemplate = gm.avatarHolder->Child(0);
    BuildFallShow(e, gm.fallwickGO.Get(), canvas, show);
  }
  gm.Obj().GetOrAdd<GameManagerResultsHost>();
  ObjRef chestCoins;
  gm.chestPanel = BuildChestPanel(e, canvas, &chestCoins);
  gm.coinsTexts.push_back(chestCoins);
  RewardPanelConfig reward;
  if (gm.avatarHolder)
    for (Object* a : gm.avatarHolder->Children()) reward.avatarTemplates.push_back(a);
  gm.rewardPanel = BuildRewardPanel(e, canvas, reward).panel;
  gm.powerupPanel = BuildPowerupPanel(e, canvas);
  gm.rateUsPanel = TitledPanel(canvas, gm, "rateUsPanel", "Enjoying the game?", "Rate us on the store!",
                               "RateUsButton", "Rate", Call(gm, &GameManager::RateUsButton));
  ButtonObj(gm.rateUsPanel->Child(0), "RateUsCrossButton", "X", kPink, kTopRight, {-30, 30}, {110, 110},
            Call(gm, &GameManager::RateUsCrossButton));
  gm.snapIncentive = TitledPanel(canvas, gm, "snapIncentive", "Play as your Bitmoji!",
                                 "Log in with Snapchat and get 500 coins.", "SnapIncentiveCrossButton", "Later",
                                 Call(gm, &GameManager::SnapIncentiveCrossButton));
  gm.loadingPanel = TitledPanel(canvas, gm, "loadingPanel", "Loading...", "", "", "", nullptr);
  // Sign-in, the welcome panel and scene, the avatar notice.
  BuildAvatarPanels(e, canvas, gm, StockAvatar(gm));

  BuildPausePanel(canvas, gm);
  BuildSettings(canvas, gm);

  // Drawn over everything: the connectivity notice.
  gm.internetPanel = TitledPanel(canvas, gm, "internetPanel", "No Internet Connection",
                                 "Please check your connection and try again.", "InternetRetryButton", "Retry",
                                 Call(gm, &GameManager::InternetRetryButton));

  // Over everything, the notice too: the card the back key opens on the main menu.
  auto* keys = gm.Obj().GetOrAdd<PanelKeys>();
  keys->mainMenu = gm.startPanel;
  keys->quitPanel = BuildQuitPanel(canvas, gm);
}

}  // namespace sb::game
