/*
 * Builds the object trees of the main menu's extra parts and of the cards it opens, and stores
 * handles to the pieces that change later in StartPanelController or, for the games list, in
 * LeagueGamesPanelController. What is set here is a starting look: empty bars, blank names, first
 * badges, hidden tags. Button presses travel back to those controllers through weak handles. The
 * order of building matters: the coin badge must exist before the rewarded-coins button, and the
 * League Games button, which sets leagueIntTxt, before the games panel that copies it. Sibling
 * order matters too, since later children draw over earlier ones.
 */
#include "game/scenes/main_menu_parts.h"

#include <functional>

#include "engine/anim/anim.h"
#include "engine/ui/ui.h"
#include "game/scenes/kit.h"
#include "game/services/cross_promo.h"
#include "game/shell/game_manager.h"
#include "game/ui/coins_reward.h"
#include "game/ui/game_unlocked_popup.h"
#include "game/ui/league_games_panel.h"
#include "game/ui/league_rules.h"
#include "game/ui/palette.h"
#include "game/ui/panel_keys.h"
#include "game/ui/result_panels.h"
#include "game/ui/result_sprites.h"
#include "game/ui/start_panel.h"
#include "game/ui/ui_effects.h"

namespace sb::game::menu {
namespace {

using namespace look;
using kit::ButtonObj;
using kit::Label;
using kit::Picture;

// The backdrop of the cards, black at 60 percent, so the menu still shows faintly behind them.
const Color kDim{0, 0, 0, 0.6f};
const Color kBarBack{0, 0, 0, 0.4f};

// A button calling one of the menu's operations (through a weak handle).
template <class C>
std::function<void()> On(C* target, void (C::*op)()) {
  // The callback keeps this handle and not the raw pointer, so a press after the target is gone
  // finds null and does nothing.
  Ref<C> ref(target);
  return [ref, op] {
    if (C* c = ref.Get()) (c->*op)();
  };
}

// Makes an existing picture show a share of itself set by its fill amount, starting at zero. The
// object must already carry an Image, as the result of Picture does; there is no null check here.
Image* FilledBar(Object* o, FillMethod method) {
  auto* img = o->Get<Image>();
  img->type = ImageType::Filled;
  img->fillMethod = method;
  img->fillOrigin = 0;
  img->SetFill(0);
  return img;
}

// A popup's single button: the tap, the back key and the pad's A all close the popup.
void ClosesWithKeys(Object* button) { button->Add<ButtonKeys>()->roles = uint8_t(kBackKey | kConfirmKey); }

// The display form of a league's name, used for the row labels and also as the first part of the
// row objects' names.
std::string LeagueTitle(Leagues l) {
  std::string name(LeagueName(l));
  // Shifts the first letter by the distance between the ASCII cases, so the name must start with a
  // lower-case letter: 'r' is 114, and 114 - 97 + 65 = 82, 'R'. An empty name is left alone.
  if (!name.empty()) name[0] = char(name[0] - 'a' + 'A');
  return name;
}
}  // namespace

void LeagueBar(Object* menu, StartPanelController& spc, GameManager& gm, float y) {
  // The whole bar is the league button: a tap shows the league panel.
  Object* bar = ButtonObj(menu, "LeagueButtonClick", "", Color{0, 0, 0, 0.28f}, kTop, {0, y}, {960, 150},
                          On(&spc, &StartPanelController::LeagueButtonClick));
  // The result sprites are ensured before the badges are drawn below. The league panel and the
  // popups use the badge names without this step, so the bar has to be built ahead of them.
  EnsureResultSprites(gm.GetEconomy().UnlockGames());
  std::vector<std::string> badges = LeagueBadgeSprites();
  Object* track = Picture(bar, "ProgressBack", "pill", kBarBack, kCenter, {0, 0}, {620, 64});
  // Same size and centre as its track, so a full bar covers the track exactly; the points text is
  // added afterwards and therefore stays readable on top.
  spc.progressFillImage = Picture(track, "ProgressFill", "pill", Color::Hex(0xb06bff), kCenter, {0, 0}, {620, 64});
  FilledBar(spc.progressFillImage.Get(), FillMethod::Horizontal);
  spc.progressFillImage->SetTraceName("leagueProgressFill");
  spc.pointsProgressImgText = Label(track, "PointsProgressText", "0 / 100", 44, kCenter, {0, 0}, {600, 64},
                                    Color::White(), "pointsProgressImgText");
  // Starting pictures: entry 0 is the badge of league number 1 and entry 1 that of number 2. The
  // stored handles let the controller swap them for the player's own league and its neighbour.
  spc.leftProgressImage = Picture(bar, "LeftBadge", badges[0], Color::White(), kLeft, {30, 0}, {130, 130});
  spc.rightProgressImage = Picture(bar, "RightBadge", badges[1], Color::White(), kRight, {-30, 0}, {130, 130});
  // A child of the left badge, so the number moves and hides together with it.
  Object* number = Picture(spc.leftProgressImage.Get(), "NumberBack", "circle", kNight, kBottomRight, {16, 16}, {62, 62});
  spc.leagueNumberTxt = Label(number, "LeagueNumber", "1", 40, kCenter, {0, 0}, {60, 60}, Color::White(), "leagueNumberTxt");
}

void ThemeRoad(Object* menu, StartPanelController& spc, GameManager& gm, Vec2 anchor, Vec2 pos) {
  Object* road = Picture(menu, "ThemeRoad", "panel", Color{0, 0, 0, 0.25f}, anchor, pos, {960, 170});
  // The two ends of the road start as plain white circles with blank names; the controller puts
  // the themes in through these handles.
  spc.leftDisplayGround = Picture(road, "LeftTheme", "circle", Color::White(), kLeft, {48, -18}, {96, 96});
  spc.rightDisplayGround = Picture(road, "RightTheme", "circle", Color::White(), kRight, {-48, -18}, {96, 96});
  spc.leftTextGround = Label(road, "LeftThemeName", "", 30, kLeft, {10, 56}, {184, 40});
  spc.rightTextGround = Label(road, "RightThemeName", "", 30, kRight, {-10, 56}, {184, 40});
  Label(road, "Caption", "WIN TO UNLOCK THE NEXT ARENA", 30, kTop, {0, 10}, {560, 40}, kGold);
  // One mark a win needed (the catalogue's themes need up to five); a star on each win so far.
  Object* marks = UiBuild::Node(road, "Marks", kCenter, {0, 16}, {540, 70});
  // The layout spaces the marks, which is why they can all be created at the same position. Five
  // marks of 64 with four gaps of 22 take 408 of the 540 units available.
  auto* row = marks->Add<HorizontalLayout>();
  row->spacing = 22;
  // All five marks are made whatever the theme needs. They are stored from left to right, and each
  // one's star is its child 0, hidden until that win is made.
  for (int i = 0; i < 5; ++i) {
    Object* mark = Picture(marks, "Mark" + std::to_string(i + 1), "circle", Color{1, 1, 1, 0.35f}, kLeft, {0, 0}, {64, 64});
    Picture(mark, "Won", "star", kGold, kCenter, {0, 0}, {54, 54})->SetActive(false);
    spc.progressionImages.push_back(mark);
  }
  // Gathers the display sprite of every theme, not just the two on show, so that a later change of
  // theme finds its picture ready.
  std::vector<std::string> pictures;
  for (const GroundData& g : gm.groundMaterialController().groundData) pictures.push_back(g.displaySprite);
  EnsureThemeSprites(pictures);
}

Object* StartBiggerButton(Object* menu, StartPanelController& spc, Vec2 anchor, Vec2 pos) {
  Object* b = ButtonObj(menu, "StartBiggerRVButton", "", kOrange, anchor, pos, {300, 150},
                        On(&spc, &StartPanelController::StartBiggerRVButton));
  // Child 0: a soft glow; 1: the advert look; 2: the caption both looks share; 3: the coin look.
  Picture(b, "Glow", "glow", Color{1, 0.95f, 0.6f, 0.35f}, kCenter, {0, 0}, {360, 210});
  // The advert look and the coin look fill the same spot at the foot of the button, so just one of
  // them may be active at a time. The advert look is the one shown at first.
  Object* advert = UiBuild::Node(b, "AdvertLook", kBottom, {0, -8}, {280, 64});
  Picture(advert, "Video", "video", Color::White(), kLeft, {40, 0}, {60, 60});
  Label(advert, "Free", "FREE", 44, kLeft, {112, 0}, {130, 60});
  Label(b, "Caption", "START BIG", 44, kTop, {0, 12}, {280, 66});
  Object* coins = UiBuild::Node(b, "CoinLook", kBottom, {0, -8}, {280, 64});
  Picture(coins, "Coin", "coin", kGold, kLeft, {40, 0}, {60, 60});
  Label(coins, "Price", "100", 44, kLeft, {112, 0}, {130, 60});
  coins->SetActive(false);
  auto* anim = b->Add<Animator>();
  AnimatorControllerBuilder ac("StartBigger");
  // This parameter shares its name with a state but is a separate thing: true fades from Idle into
  // the looping pulse within 0.1 s, false fades back the same way. The button rests until the
  // parameter is set.
  ac.Bool("Bulge");
  ac.State("Idle");
  ac.State("Bulge", Clips::Pulse(0.7f, 0.07f)).Loop(true);
  ac.Transition("Idle", "Bulge").WhenBool("Bulge", true).Fade(0.1f);
  ac.Transition("Bulge", "Idle").WhenBool("Bulge", false).Fade(0.1f);
  ac.DefaultState("Idle");
  anim->SetController(ac.Build());
  spc.startBiggerRVGO = b;
  return b;
}

// Both buttons are built at the same anchor, position and size, so they must not be visible
// together. The coins button starts hidden, which leaves the place to the Snap button until the
// controller decides otherwise.
void CoinsAndSnapButtons(Object* menu, StartPanelController& spc, Vec2 anchor, Vec2 pos) {
  Object* coins = ButtonObj(menu, "GetCoinsRVButton", "", kOrange, anchor, pos, {300, 130},
                            On(&spc, &StartPanelController::GetCoinsRVButton));
  Picture(coins, "Video", "video", Color::White(), kLeft, {22, 0}, {64, 64});
  Picture(coins, "Coin", "coin", kGold, kLeft, {96, 0}, {64, 64});
  Label(coins, "Amount", "+300", 50, kLeft, {166, 0}, {120, 80});
  coins->SetActive(false);
  spc.getCoinsRVGO = coins;
  Object* snap = ButtonObj(menu, "SnapLoginButton", "", Color::Hex(0xfffc00), anchor, pos, {300, 130},
                           On(&spc, &StartPanelController::SnapLoginButton));
  Picture(snap, "Face", "heart", Color::Hex(0x222222), kLeft, {22, 0}, {64, 64});
  Label(snap, "Text", "Log in", 46, kLeft, {96, 0}, {190, 80}, Color::Hex(0x222222));
  // The dark lettering on this bright button goes without the outline that the menus give their
  // white text.
  if (Object* t = snap->Find("Text"))
    if (auto* text = t->Get<Text>()) text->outline = false;
  spc.snapButton = snap;
  // The coin shower of the rewarded coins, bursting from the button to the coin badge.
  Object* fly = UiBuild::Node(menu, "CoinsFly", anchor, pos, {200, 200});
  auto* cr = fly->Add<CoinsReward>();
  cr->amount = 12;
  cr->xYOffset = 200;
  // The coins fly to child 0 of the badge, its coin icon, so the badge must already stand in the
  // menu with the icon as its first child. If no badge is found, the destination stays unset.
  if (Object* badge = menu->Find("CoinsBadge")) cr->destinaion = badge->Child(0);
  spc.coinsFlyRT = fly;
}

// Makes a template, not a visible notice: the controller that receives it is expected to create
// copies, and each copy's animator starts in the Show state.
Object* NoticeTemplate(Engine& e, const std::string& name, const std::string& text, Vec2 pos) {
  Object* n = e.CreateTemplate(name);
  n->Add<RectTransform>()->Place(kCenter, pos, {820, 170});
  auto* img = n->Add<Image>();
  img->SetSprite(Sprites::Get("pill"));
  img->color = Color{0.08f, 0.05f, 0.25f, 0.92f};
  // Taps go through the notice to whatever it covers.
  img->raycastTarget = false;
  Label(n, "Text", text, 48, kCenter, {0, 0}, {780, 150});
  auto* anim = n->Add<Animator>();
  AnimatorControllerBuilder b("Notice");
  // The notice grows from 0.7 to 1.05 of its size by 0.18 s and settles at 1 by 0.3 s. It is fully
  // opaque from 0.15 s to 1.25 s and gone at 1.6 s, the length of the clip.
  b.State("Show", ClipBuilder("Show").Length(1.6f)
                      .Scale("", {{0, Vec3::One() * 0.7f}, {0.18f, Vec3::One() * 1.05f}, {0.3f, Vec3::One()}})
                      .Alpha("", {{0, 0}, {0.15f, 1}, {1.25f, 1}, {1.6f, 0}})
                      .Build());
  b.DefaultState("Show");
  anim->SetController(b.Build());
  // Runs on unscaled time, so the notice still plays out while the game's own time is slowed or
  // stopped.
  anim->unscaled = true;
  return n;
}

void LeaguePanel(Object* canvas, StartPanelController& spc, GameManager& gm) {
  Object* p = kit::Panel(canvas, "leaguePanel", kDim);
  spc.leaguePanel = p;
  Object* card = Picture(p, "Card", "panel", kNight, kCenter, {0, 0}, {940, 1480});
  Opening(card);
  Label(card, "Title", "Leagues", 100, kTop, {0, 60}, {800, 140}, kGold);
  const LeagueTable& t = gm.GetEconomy().LeagueConfig();
  std::vector<std::string> badges = LeagueBadgeSprites();
  // Display order, with the highest league at the top. It is separate from the league numbers,
  // which index the badges and the "you" marks.
  const Leagues order[5] = {Leagues::sapphire, Leagues::emerald, Leagues::topaz, Leagues::ruby, Leagues::amethyst};
  // Sized before the loop because the rows are visited in display order while each mark is stored
  // at its league number less one.
  spc.leagueYouMarks.assign(5, ObjRef());
  for (int i = 0; i < 5; ++i) {
    Leagues l = order[i];
    // Rows start at 230, 400, 570, 740 and 910: each is 150 tall with a gap of 20. Changing the
    // height means changing the step of 170 as well.
    Object* row = Picture(card, LeagueTitle(l) + "Row", "pill", Color{1, 1, 1, 0.1f}, kTop, {0, 230 + float(i) * 170},
                          {840, 150});
    Picture(row, "Badge", badges[size_t(LeagueNumber(l) - 1)], Color::White(), kLeft, {20, 0}, {130, 130});
    Object* name = Label(row, "Name", LeagueTitle(l), 56, kLeft, {170, 0}, {310, 90}, LeagueColor(LeagueNumber(l) - 1));
    if (auto* text = name->Get<Text>()) text->alignment = TextAnchor::MiddleLeft;
    // The top league has no upper end, so it shows its threshold with a plus sign: a value of 5000
    // would read "5000+ points". The others show both ends of their range. The casts drop any
    // fraction.
    std::string range = l == Leagues::sapphire
                            ? std::to_string(int64_t(t.sapphireEnd)) + "+ points"
                            : std::to_string(int64_t(LeagueRange(t, l).x)) + " - " +
                                  std::to_string(int64_t(LeagueRange(t, l).y)) + " points";
    Label(row, "Range", range, 40, kRight, {-26, 0}, {320, 90});
    // The player's own league wears a tag at the badge.
    Object* you = Picture(row, "You", "pill", kGold, kLeft, {6, 52}, {130, 52});
    Label(you, "Text", "YOU", 36, kCenter, {0, 0}, {120, 48}, kNight);
    if (auto* text = you->Child(0)->Get<Text>()) text->outline = false;
    // Hidden on every row at first; the controller shows the one that matches the player's league.
    you->SetActive(false);
    spc.leagueYouMarks[size_t(LeagueNumber(l) - 1)] = you;
  }
  spc.descriptionLeagueText = Label(card, "DescriptionText", "", 46, kBottom, {0, -230}, {820, 160});
  // The lines the controller can put into the description text, which itself starts blank.
  spc.descriptionsLeaguePanel = {
      "Win matches to earn league points and climb from Amethyst to Sapphire!",
      "The higher you finish in a round, the more points you take home.",
      "Every point you earn counts on the leaderboards too.",
      "Reach Sapphire to join the very best brawlers!",
  };
  ButtonObj(card, "LeaguePanelCrossButton", "X", kPink, kTopRight, {-30, 30}, {110, 110},
            On(&spc, &StartPanelController::LeaguePanelCrossButton));
  // OK does the same as the X in the corner: both call LeaguePanelCrossButton.
  ButtonObj(card, "LeaguePanelOkButton", "OK", kGreen, kBottom, {0, -70}, {400, 140},
            On(&spc, &StartPanelController::LeaguePanelCrossButton));
}

void LeaguePopups(Object* canvas, StartPanelController& spc) {
  std::vector<std::string> badges = LeagueBadgeSprites();
  // Builds one league-change card. The promotion and the demotion share this layout and differ in
  // the panel name, title, colour, button and operation. The last three arguments are outputs:
  // they receive the old badge, the new badge and the league name, so the caller must pass the
  // fields that belong to the same popup.
  auto popup = [&](const std::string& field, const std::string& title, Color titleColor, const std::string& button,
                   const std::string& label, void (StartPanelController::*op)(), ObjRef* previous, ObjRef* to,
                   ObjRef* name) {
    Object* p = kit::Panel(canvas, field, kDim);
    Object* card = Picture(p, "Card", "panel", kNight, kCenter, {0, 0}, {900, 960});
    Opening(card);
    Label(card, "Title", title, 100, kTop, {0, 60}, {820, 140}, titleColor);
    *previous = Picture(card, "PreviousBadge", badges[0], Color::White(), kTop, {-250, 260}, {210, 210});
    Picture(card, "Arrow", "arrow", Color::White(), kTop, {0, 320}, {110, 110});
    *to = Picture(card, "NewBadge", badges[1], Color::White(), kTop, {250, 230}, {270, 270});
    Label(card, "YourLeague", "Your league is now", 48, kTop, {0, 540}, {800, 70});
    *name = Label(card, "LeagueName", "", 90, kTop, {0, 610}, {800, 120}, kGold);
    // Both badges hold starting pictures and the league name is blank, in the demotion card as
    // well, so the controller has to fill them before it shows the panel.
    Object* b = ButtonObj(card, button, label, kGreen, kBottom, {0, -70}, {480, 150}, On(&spc, op));
    ClosesWithKeys(b);
    return p;
  };
  spc.leagueIncrementedPanel = popup("leagueIncrementedPanel", "PROMOTED!", kGold, "LeaguePromotedClaimBtn", "GREAT!",
                                     &StartPanelController::LeaguePromotedClaimBtn, &spc.promotionPrevious,
                                     &spc.promotionToImage, &spc.promotionToNameText);
  // The same card with a red heading. It writes the demotion handles, leaving those of the
  // promotion card untouched.
  spc.leagueDecrementedPanel = popup("leagueDecrementedPanel", "DEMOTED", Color::Hex(0xff6b6b),
                                     "LeagueDeprecatedContinueBtn", "CONTINUE",
                                     &StartPanelController::LeagueDeprecatedContinueBtn, &spc.demotionPrevious,
                                     &spc.demotionToImage, &spc.demotionToNameText);
}

void ThemeUnlockedPopup(Object* canvas, StartPanelController& spc) {
  Object* p = kit::Panel(canvas, "themeUnlockedPopup", kDim);
  spc.themeUnlockedPopup = p;
  Object* card = Picture(p, "Card", "panel", kNight, kCenter, {0, 0}, {880, 980});
  Opening(card);
  Label(card, "Title", "NEW ARENA!", 100, kTop, {0, 60}, {800, 140}, kGold);
  // Added before the arena picture so that it lies behind it. At 560 wide against 400 it shows 80
  // units on either side, and it takes no taps.
  Picture(card, "Glow", "glow", Color{1, 0.85f, 0.3f, 0.7f}, kTop, {0, 170}, {560, 560})->Get<Image>()->raycastTarget = false;
  // A plain circle and a blank name stand in until the controller sets the unlocked arena's own
  // through these two handles.
  spc.themeUnlockedImage = Picture(card, "ThemeImage", "circle", Color::White(), kTop, {0, 220}, {400, 400});
  spc.themeUnlockedName = Label(card, "ThemeName", "", 76, kTop, {0, 650}, {800, 110}, Color::White(), "themeUnlockedName");
  Object* b = ButtonObj(card, "ThemeUnlockedClaimButton", "CLAIM", kGreen, kBottom, {0, -70}, {480, 150},
                        On(&spc, &StartPanelController::ThemeUnlockedClaimButton));
  ClosesWithKeys(b);
}

namespace {
// One card of the league games list.
LeagueGamesPalletScript* Pallet(Object* content, int index, const UnlockGameData& game) {
  // Object names count from one, so index 0 becomes "Pallet1". The position is left at zero
  // because the list's vertical layout places the cards.
  Object* card = Picture(content, "Pallet" + std::to_string(index + 1), "panel_small", kCard, kTop, {0, 0}, {900, 270});
  card->Get<Image>()->borderScale = 1.5f;
  auto* ps = card->Add<LeagueGamesPalletScript>();
  ps->comingSoon = game.ComingSoon();
  Object* frame = Picture(card, "Frame", "panel_small", kNight, kLeft, {22, 0}, {226, 226});
  // The gray picture lies under a colour one of the same size and place. As the colour picture's
  // vertical fill rises from zero, it covers more of the gray, so the game appears to colour in.
  Picture(frame, "Gray", game.grayscaleSprite, Color::White(), kCenter, {0, 0}, {200, 200});
  ps->fillImage = Picture(frame, "Fill", game.rgbSprite, Color::White(), kCenter, {0, 0}, {200, 200});
  FilledBar(ps->fillImage.Get(), FillMethod::Vertical);
  // Added after both pictures, so the lock draws on top of them.
  ps->lockGO = Picture(frame, "Lock", "lock", Color::White(), kCenter, {0, 0}, {100, 100});
  ps->gameName = Label(card, "GameName", game.gameName, 56, kTopLeft, {270, 26}, {380, 80}, kViolet);
  if (auto* t = ps->gameName->Get<Text>()) {
    t->outline = false;
    t->alignment = TextAnchor::MiddleLeft;
  }
  ps->percentTxt = Label(card, "PercentText", "", 60, kTopLeft, {270, 116}, {380, 120}, kViolet);
  if (auto* t = ps->percentTxt->Get<Text>()) {
    t->outline = false;
    t->alignment = TextAnchor::MiddleLeft;
  }
  // The check, the extra button and the coming-soon tag all sit at the card's right side and
  // overlap, so the card's script has to choose which one is seen.
  ps->checkImage = Picture(card, "Check", "circle", kGreen, kRight, {-50, 0}, {140, 140});
  Picture(ps->checkImage.Get(), "Tick", "check", Color::White(), kCenter, {0, 0}, {96, 96});
  // Created without an action; LeagueGamesPanel adds the listener once the card is returned,
  // because that is where the list's controller is known.
  Object* extra = ButtonObj(card, "GetExtraAmountRV", "", kOrange, kRight, {-24, 0}, {230, 170}, nullptr);
  Picture(extra, "Video", "video", Color::White(), kTop, {0, 12}, {56, 56});
  ps->unlockRVTxt = Label(extra, "UnlockRVText", "+50%\nEXTRA", 40, kBottom, {0, -10}, {210, 96});
  ps->GetExtraButton = extra;
  Object* soon = Picture(card, "ComingSoon", "pill", kPink, kRight, {-24, 0}, {230, 90});
  Label(soon, "Text", "COMING SOON", 34, kCenter, {0, 0}, {214, 80});
  // Starts hidden even for a game that is coming soon; the flag stored in comingSoon above carries
  // that fact to the script.
  soon->SetActive(false);
  ps->comingSoonGO = soon;
  return ps;
}
}  // namespace

void LeagueGamesPanel(Object* canvas, StartPanelController& spc, GameManager& gm) {
  Object* p = kit::Panel(canvas, "leagueGamesPanel", kDim);
  spc.leagueGamesPanel = p;
  auto* lg = p->Add<LeagueGamesPanelController>();
  // Child 0: the title; child 1: the card (the not-ready notice shows over it).
  Label(p, "Title", "League Games", 100, kTop, {0, 70}, {900, 140}, kGold);
  Object* card = Picture(p, "Card", "panel", kNight, kCenter, {0, 110}, {980, 1500});
  ScrollView* sv = UiBuild::AddScrollView(card, "Scroll", kTop, {0, 30}, {940, 1250});
  lg->scrollRect = sv;
  lg->contentPanel = sv->content.Get() ? &sv->content->Obj() : nullptr;
  // This spacing of 30 and the card height of 270 add up to the pitch of 300 set below. Change one
  // of the three and the others must follow, or the pitch no longer matches where the cards sit.
  if (auto* layout = lg->contentPanel ? lg->contentPanel->Get<VerticalLayout>() : nullptr) layout->spacing = 30;
  lg->cardPitch = 300;
  lg->scrollSpeed = 6;
  lg->imageFillingSpeed = 0.8f;
  const std::vector<UnlockGameData>& games = gm.GetEconomy().UnlockGames();
  // Must come before the loop, whose cards use the games' gray and colour sprites.
  EnsureResultSprites(games);
  Ref<LeagueGamesPanelController> ref(lg);
  // The cards are stored in the order of the games, so the same index finds a game and its card.
  for (size_t i = 0; i < games.size(); ++i) {
    LeagueGamesPalletScript* ps = Pallet(lg->contentPanel.Get(), int(i), games[i]);
    // The listener passes no card index, so the controller must work out for itself which game the
    // extra amount is for.
    if (auto* b = ps->GetExtraButton->Get<Button>())
      b->AddListener([ref] {
        if (ref) ref->GetExtraAmountRV();
      });
    lg->pallets.push_back(ps);
  }
  lg->crossPromo = ButtonObj(card, "CrossPromoButton", "More games", Color::Hex(0x8e5cff), kBottom, {-230, -60}, {420, 120},
                             [] { CrossPromo::Instance().OpenMoreGames(); });
  ButtonObj(card, "LeagueGamesPanelCrossButton", "Back", kPink, kBottom, {230, -60}, {420, 120},
            On(&spc, &StartPanelController::LeagueGamesPanelCrossButton));
  // The controller receives a template here, so nothing appears until it makes a copy.
  lg->adNotReadyPrefab = NoticeTemplate(canvas->GetEngine(), "AdNotReadyNotice", "No video ready. Try again later!",
                                        {0, 200});
  // Takes the handle as it is at this moment: the League Games button with its counter must
  // already be built, or this one stays empty.
  lg->leagueIntTxt = spc.leagueIntTxt;
  // The popup for what an advert unlocked, over the list.
  Object* popup = BuildGameUnlockedPopup(p, "leagueGamesUnlockedPopup");
  // The popup is the panel's last child, so it draws over the card. The flag tells its controller
  // that it belongs to this list, and the handle lets the list open it.
  if (auto* pop = popup->Get<GameUnlockedPopupController>()) {
    pop->isLeagueGamesPanel = true;
    lg->unlockedPopupGO = pop;
  }
}

}  // namespace sb::game::menu
