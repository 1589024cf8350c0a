// The result screens as scene data. Palette: a deep violet backdrop, white cards, saturated
// buttons (green go, orange adverts, pink leave), gold for rewards; big outlined numbers.
#include "game/ui/result_panels.h"

#include "engine/anim/anim.h"
#include "engine/ui/ui.h"
#include "game/ui/coins_reward.h"
#include "game/ui/fit_panel.h"
#include "game/ui/game_selection_panel.h"
#include "game/ui/game_unlocked_popup.h"
#include "game/ui/ui_effects.h"
#include "game/ui/lc_panel.h"
#include "game/ui/shop.h"
#include "game/ui/lf_panel.h"
#include "game/ui/matchmaking_round_two.h"
#include "game/ui/result_sprites.h"
#include "game/ui/palette.h"

namespace sb::game {
namespace {

using namespace look;

// Alpha 0.82 lets a little of the scene through. Panels that need another depth pass their own
// colour to Panel().
const Color kBackdrop{0.09f, 0.05f, 0.26f, 0.82f};
const Color kCardEdge = Color::Hex(0x6a4cff);
const Color kRowBg = Color::Hex(0xeeeaff);


// The place badges' colours: the avatars' shirt colours, first to fifth.
const uint32_t kPlaceColors[5] = {0xffc531, 0xb8c4d6, 0xe08b4a, 0x4fb7ff, 0xff6f91};

// Finds the sprite by name and returns the object, not its Image, so callers go through
// Get<Image>() for the border, the fill or the taps. Positions count from the anchor with y
// growing downwards, and the same edge of the image is placed there: with kTop, y is the distance
// down to its top edge.
Object* Img(Object* parent, const std::string& name, const std::string& sprite, Color c, Vec2 anchor, Vec2 pos, Vec2 size) {
  return UiBuild::AddImage(parent, name, Sprites::Get(sprite), c, anchor, pos, size)->GetObject();
}

// The common base of the screens: a full-size child of `canvas` with a backdrop, named and traced
// by the same string. It comes back inactive, so a new panel shows nothing until something
// activates it.
Object* Panel(Object* canvas, const std::string& trace, Color backdrop = kBackdrop) {
  Object* p = UiBuild::Stretch(canvas, trace, 0);
  p->Add<FitReferenceHeight>();  // whole above the banner's strip too
  auto* img = p->Add<Image>();
  img->color = backdrop;
  p->SetActive(false);
  p->SetTraceName(trace);
  return p;
}

// The shadow is a sibling made just before the card, so it draws behind it, 14 units lower. Only
// the card is returned: hiding, moving or animating it leaves the shadow where it is, so a caller
// that must hide both needs a common parent for them.
Object* Card(Object* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, Color c = kCard) {
  Object* shadow = Img(parent, name + "Shadow", "panel", Color{0, 0, 0, 0.3f}, anchor, pos + Vec2{0, 14}, size);
  shadow->Get<Image>()->borderScale = 2;
  shadow->Get<Image>()->raycastTarget = false;
  Object* card = Img(parent, name, "panel", c, anchor, pos, size);
  card->Get<Image>()->borderScale = 2;
  return card;
}

// What the coin fly-ins of a panel copy and where they land.
struct FlyIns {
  Object* coinTemplate = nullptr;
  Object* trophyTemplate = nullptr;
  Object* coinBadge = nullptr;    // the icon of the panel's coin balance
  Object* pointsBadge = nullptr;  // the icon of the panel's points balance
};

// Makes the object that CoinsReward is given to copy. Taps are off on its image, so copies in
// flight don't catch a press meant for a button below them.
Object* FlyTemplate(Engine& e, const std::string& name, const std::string& sprite, Color c, float size) {
  Object* t = e.CreateTemplate(name);
  t->Add<RectTransform>()->Place(kCenter, {0, 0}, {size, size});
  auto* img = t->Add<Image>();
  img->SetSprite(Sprites::Get(sprite));
  img->color = c;
  img->raycastTarget = false;
  return t;
}

// The coin and points balances across the top of a result panel; their texts go to `out`.
void BalanceBadges(Object* p, FlyIns& fly, ResultPanels& out) {
  // Each of the three level-complete panels appends one coin text and one points text, in build
  // order: round one, round two, circle of immunity. The badge icons go into the caller's `fly`,
  // so this has to run before any FlyIn() that aims at them.
  Object* coins = Img(p, "CoinsBadge", "pill", Color{0, 0, 0, 0.35f}, {0, 0}, {36, 20}, {330, 96});
  coins->Get<Image>()->borderScale = 2;
  coins->Get<Image>()->raycastTarget = false;
  fly.coinBadge = Img(coins, "CoinIcon", "coin_color", Color::White(), kLeft, {4, 0}, {96, 96});
  out.coinsTexts.push_back(Txt(coins, "CoinsText", "0", 52, Color::White(), {0.62f, 0.5f}, {0, -2}, {200, 84}));
  Object* points = Img(p, "PointsBadge", "pill", Color{0, 0, 0, 0.35f}, {1, 0}, {-36, 20}, {330, 96});
  points->Get<Image>()->borderScale = 2;
  points->Get<Image>()->raycastTarget = false;
  fly.pointsBadge = Img(points, "TrophyIcon", "trophy", kGold, kLeft, {14, 0}, {80, 80});
  out.pointsTexts.push_back(Txt(points, "PointsText", "0", 52, Color::White(), {0.62f, 0.5f}, {0, -2}, {200, 84}));
}

// Puts a coin fly-in on `anchor`: `amount` copies of `prefab` burst there and fly to `to`.
CoinsReward* FlyIn(Object* anchor, Object* prefab, Object* to, Object* panel, int amount, float spread) {
  if (!anchor) return nullptr;
  // GetOrAdd keeps it to one fly-in per object: a second call on the same anchor changes the
  // settings of the first one instead of adding another burst.
  auto* fly = anchor->GetOrAdd<CoinsReward>();
  fly->rewardPrefab = prefab;
  fly->destinaion = to;
  fly->parent = panel;
  fly->amount = amount;
  fly->xYOffset = spread;
  return fly;
}

// Binds a controller's method as a button callback. It captures a Ref and not the bare pointer, so
// a press that comes after the controller is gone does nothing instead of calling into a dead
// object.
template <class C>
std::function<void()> On(C* c, void (C::*op)()) {
  Ref<C> ref(c);
  return [ref, op] {
    if (C* p = ref.Get()) (p->*op)();
  };
}

// A controller that plays one looping clip from the start.
ControllerPtr Looping(const std::string& name, ClipPtr clip) {
  // The one name serves for the controller, its only state and the default state, so the clip
  // plays as soon as the animator runs.
  AnimatorControllerBuilder b(name);
  b.State(name, std::move(clip)).Loop(true);
  b.DefaultState(name);
  return b.Build();
}


// Five rank rows under `card`, `top` units down. Fills the panel's lists.
void RankRows(LCPanelController* lc, Object* card, float top) {
  // Coins by place, first to fifth. They are written into the rows once, here; only the name and
  // kill labels are handed to the controller.
  static const int kBase[5] = {100, 65, 50, 35, 20};
  for (int i = 0; i < 5; ++i) {
    // Rows are 132 high at steps of 150, which leaves gaps of 18. With top = 150 they start at
    // 150, 300, 450, 600 and 750, and the last one ends at 882.
    Object* row = Img(card, results::Num("Row", i + 1), "panel_small", kRowBg, kTop, {0, top + float(i) * 150}, {880, 132});
    row->Get<Image>()->borderScale = 1.5f;
    Object* place = Img(row, "Place", "circle", Color::Hex(kPlaceColors[i]), kLeft, {24, 0}, {100, 100});
    Txt(place, "Number", std::to_string(i + 1), 56, Color::White(), kCenter, {0, -2}, {90, 90});
    Object* name = Txt(row, "Name", "Player", 50, kViolet, kLeft, {150, 0}, {330, 100}, "", false);
    name->Get<Text>()->alignment = TextAnchor::MiddleLeft;
    Object* skull = Img(row, "Skull", "skull", kViolet, kLeft, {500, 0}, {70, 70});
    Object* kt = Txt(skull, "Kills", "x0", 46, kViolet, kRight, {120, 0}, {110, 80}, "", false);
    kt->Get<Text>()->alignment = TextAnchor::MiddleLeft;
    // Left enough that the widest pay ("100") ends inside the row.
    Object* cash = Img(row, "Cash", "coin", Color::Hex(0xf5b400), kLeft, {676, 0}, {70, 70});
    // The label's right edge lies 120 past the icon's: 676 + 70 + 120 = 866, within the row's 880.
    Object* ct = Txt(cash, "Coins", std::to_string(kBase[i]), 46, kViolet, kRight, {120, 0}, {110, 80}, "", false);
    ct->Get<Text>()->alignment = TextAnchor::MiddleLeft;
    // Both lists grow once per row, so index i means the same place in each: ranks[0] and
    // killsTxtList[0] are the first row.
    lc->ranks.push_back(name);
    lc->killsTxtList.push_back(kt);
  }
}

// The header of a result panel: badge, level text and "You Are #n".
void Header(LCPanelController* lc, Object* p, const std::string& levelTrace) {
  lc->levelText = Txt(p, "LevelText", "ROUND 1", 84, kGold, kTop, {0, 120}, {900, 120}, levelTrace);
  Object* ribbon = Img(p, "Ribbon", "pill", kPink, kTop, {0, 250}, {760, 150});
  ribbon->Get<Image>()->borderScale = 2;
  // The level text's trace name also picks this one: "levelText" gives "numberText", and any other
  // value gives the round two name. Renaming the round one trace therefore changes this label's
  // trace too.
  lc->numberText = Txt(ribbon, "NumberText", "", 92, Color::White(), kCenter, {40, -4}, {560, 130},
                       levelTrace == "levelText" ? "numberText" : "numberTextRoundTwo");
  // The amethyst badge is only the starting picture. Aspect is preserved so that a league badge of
  // another shape isn't stretched to the 190 square.
  lc->badgeImg = Img(ribbon, "Badge", "Sprites/Leagues/amethyst", Color::White(), kLeft, {-40, 0}, {190, 190});
  lc->badgeImg->Get<Image>()->preserveAspect = true;
}

// The reward strip: kills x k and the coins they are worth, and the points earned.
void RewardStrip(LCPanelController* lc, Object* card, float y, const std::string& pointsTrace, const FlyIns& fly,
                 Object* panel, bool roundTwo) {
  Object* strip = Img(card, "RewardBar", "pill", Color::Hex(0x2b2d6e), kTop, {0, y}, {860, 120});
  strip->Get<Image>()->borderScale = 2;
  Img(strip, "SkullIcon", "skull", Color::White(), kLeft, {30, 0}, {70, 70});
  lc->killsTextRewardBar = Txt(strip, "KillsText", "x 0", 52, Color::White(), kLeft, {110, 0}, {150, 90});
  Img(strip, "CoinIcon", "coin", kGold, kLeft, {280, 0}, {70, 70});
  lc->coinsTextRewardBar = Txt(strip, "CoinsText", "0", 52, kGold, kLeft, {360, 0}, {130, 90});
  Object* pts = Img(strip, "Points", "pill", kGold, kRight, {-20, 0}, {300, 96});
  Img(pts, "Trophy", "trophy", Color::Hex(0x8a5a00), kLeft, {16, 0}, {70, 70});
  lc->pointsTextLCPanel = Txt(pts, "PointsText", "+0", 56, Color::White(), kCenter, {30, -2}, {180, 90}, pointsTrace);
  // A large coin over the strip that doubles as the starting point of the coin burst. It starts
  // hidden, but its fly-in is set up right away, so showing it later needs no more wiring.
  lc->coinReward = Img(card, "CoinReward", "coin_color", Color::White(), kTop, {0, y - 40}, {160, 160});
  lc->coinReward->SetActive(false);
  FlyIn(lc->coinReward.Get(), fly.coinTemplate, fly.coinBadge, panel, 12, 140);
  // The points fly from the strip in round one and from the points pill in round two.
  FlyIn(roundTwo ? pts : strip, fly.trophyTemplate, fly.pointsBadge, panel, 6, 90);
}

// The triple-coins advert button. Its caption sits in a holder, so the caption's grandparent,
// where the bonus coins burst from, is the button itself.
Object* TripleCoinsButton(LCPanelController* lc, Object* p, const FlyIns& fly, const std::string& start,
                          const std::string& trace) {
  // Between the card (its bottom at 1420) and the continue button (its top at 1640).
  Object* triple = Btn(p, "TripleCoinsRV", "", kOrange, kBottom, {0, -305}, {700, 160}, On(lc, &LCPanelController::TripleCoinsRV));
  // The button is 160 high with its bottom 305 above the panel's. On the 1920 high layout it spans
  // 1455 to 1615, which leaves 35 units to the card above and 25 to the continue button below.
  lc->claimRVBtn = triple;
  // The video and the loading picture share one position and size, so changing from one to the
  // other doesn't shift the caption.
  lc->videoImgClaimButton = Img(triple, "Video", "video", Color::White(), kLeft, {40, -4}, {90, 90});
  lc->loadingImgClaimButton = Img(triple, "Loading", "spinner", Color::White(), kLeft, {40, -4}, {90, 90});
  Img(triple, "Coin", "coin", kGold, kLeft, {160, -4}, {80, 80});
  // Stretched without a margin, the holder has the button's own size and centre, so the caption's
  // offset reads as if it sat directly on the button.
  Object* holder = UiBuild::Stretch(triple, "RvHolder", 0);
  lc->rvText = Txt(holder, "RvText", start, 76, Color::White(), kCenter, {70, -6}, {380, 130}, trace);
  FlyIn(triple, fly.coinTemplate, fly.coinBadge, p, 15, 160);
  return triple;
}

// Builds either round's win panel. `fly` is taken by value: both rounds share the templates, but
// each call fills in its own badges, so coins fly to the balance of the panel they burst on. Round
// one returns early, and its controller's continue, advert, shop and fill card fields stay unset.
Object* LevelComplete(Object* canvas, const ResultPanelsConfig& cfg, bool roundTwo, FlyIns fly, ResultPanels& out) {
  Object* p = Panel(canvas, roundTwo ? "levelCompletePanelRoundTwo" : "levelCompletePanel");
  BalanceBadges(p, fly, out);
  auto* lc = p->Add<LCPanelController>();
  lc->roundTwo = roundTwo;
  // Only the round two panel has the unlock fill card, so the one argument sets both flags.
  lc->hasGameIncremental = roundTwo;
  lc->playerNames = cfg.botNames;
  lc->leagueBadges = LeagueBadgeSprites();
  Header(lc, p, roundTwo ? "levelTextRoundTwo" : "levelText");
  Object* card = Card(p, "Card", kTop, {0, 400}, {960, 1020});
  Opening(card);
  Txt(card, "Title", roundTwo ? "VICTORY!" : "ROUND 1 WON!", 70, kGold, kTop, {0, 30}, {800, 100});
  RankRows(lc, card, 150);
  // The rows end at 882; the strip takes 900 to 1020, down to the card's lower edge. A sixth row
  // or a taller one would need a new strip position and a taller card.
  RewardStrip(lc, card, 900, roundTwo ? "pointsTextRoundTwo" : "pointsText", fly, p, roundTwo);
  if (!roundTwo) {
    Object* pill = Img(p, "NextRound", "pill", kGreen, kBottom, {0, -230}, {900, 170});
    pill->Get<Image>()->borderScale = 2;
    lc->nextRoundStartText = Txt(pill, "NextRoundStartText", "", 70, Color::White(), kCenter,
                                 {0, -4}, {860, 150}, "nextRoundStartText");
    // This animator leaves `unscaled` at its default, unlike the one Opening() adds to the card.
    auto* pulse = pill->Add<Animator>();
    pulse->SetController(Looping("Pulse", Clips::Pulse(0.9f, 0.04f)));
    return p;
  }
  // Round two: triple coins, continue, and the unlock fill card the continue brings up.
  lc->pointsTextLCPanelTwo = lc->pointsTextLCPanel;
  TripleCoinsButton(lc, p, fly, "+0", "rvText");
  // PanelKeys reads a button's keys from its object name, so "ContinueButton" is more than a
  // label: renaming the object can change which key presses it.
  lc->continueButton = Btn(p, "ContinueButton", "CONTINUE", kGreen, kBottom, {0, -140}, {560, 140},
                           On(lc, &LCPanelController::ContinueButton));
  // The shop, with its "new" badge when the coins reach the cheapest dance not owned yet.
  Object* shop = Btn(p, "ShopButton", "Shop", kViolet, kBottomRight, {-24, -140}, {210, 140},
                     On(lc, &LCPanelController::ShopButton));
  Object* badge = Img(shop, "NewBadge", "pill", kPink, kTopRight, {10, -24}, {120, 60});
  Txt(badge, "New", "NEW", 38, Color::White(), kCenter, {0, 0}, {110, 54});
  // The same badge object goes to ShopNewBadge and to the controller's shopNewBtn, so keep both in
  // mind when changing when it shows.
  shop->Add<ShopNewBadge>()->badge = badge;
  lc->shopNewBtn = badge;
  // The unlock fill card.
  Object* fill = Panel(p, "fillArea", Color{0.05f, 0.02f, 0.18f, 0.75f});
  // Panel() is used here with the result panel as its parent. The fill card therefore starts
  // hidden, lies over everything built before it, and disappears along with the result panel.
  lc->fillAreaGO = fill;
  Object* fcard = Card(fill, "FillCard", kCenter, {0, -40}, {900, 1200});
  Txt(fcard, "Title", "NEW GAME", 80, kGold, kTop, {0, 50}, {800, 110});
  Object* frame = Img(fcard, "Frame", "panel_small", Color::Hex(0x2b2d6e), kTop, {0, 190}, {520, 520});
  frame->Get<Image>()->borderScale = 2;
  // The first game's pictures are placeholders for the build; with no games configured a plain
  // circle stands in, which keeps games[0] from being read on an empty list.
  Object* grey = Img(frame, "GrayscaleImg", cfg.games.empty() ? "circle" : cfg.games[0].grayscaleSprite,
                     Color::White(), kCenter, {0, 0}, {460, 460});
  Object* colour = Img(frame, "FillImg", cfg.games.empty() ? "circle" : cfg.games[0].rgbSprite, Color::White(), kCenter,
                       {0, 0}, {460, 460});
  auto* ci = colour->Get<Image>();
  // The colour picture lies exactly over the grey one, with the same centre and size. Filling it
  // vertically uncovers colour in proportion to the progress, and the grey shows through where it
  // isn't filled yet.
  ci->type = ImageType::Filled;
  ci->fillMethod = FillMethod::Vertical;
  ci->fillOrigin = 0;
  lc->fill.fillImg = colour;
  lc->fill.grayscaleImg = grey;
  lc->fill.gameNameText = Txt(fcard, "GameNameText", "", 64, kViolet, kTop, {0, 740}, {800, 100}, "gameNameText", false);
  lc->fill.fillPercentTxt = Txt(frame, "FillPercentTxt", "0%", 110, Color::White(), kCenter, {0, 0}, {400, 160},
                                "fillPercentTxt");
  // The two buttons share the card's lower edge. Counted from its centre, this one spans -390 to
  // -10 and the next one 20 to 380, so 30 units keep them apart.
  Object* claim = Btn(fcard, "GetExtraAmountRV", "", kOrange, kBottom, {-200, -120}, {380, 190},
                      On(lc, &LCPanelController::GetExtraAmountRV));
  lc->claimButtonFillGO = claim;
  lc->videoImgGetExtraAmountButton = Img(claim, "Video", "video", Color::White(), kLeft, {26, -4}, {70, 70});
  lc->loadingImgGetExtraAmountButton = Img(claim, "Loading", "spinner", Color::White(), kLeft, {26, -4}, {70, 70});
  lc->fill.unlockRVButtonTxt = Txt(claim, "UnlockRVButtonTxt", "+50%\nEXTRA", 50, Color::White(), kCenter, {40, -4},
                                   {260, 160}, "unlockRVButtonTxt");
  // Runs the same handler as the panel's CONTINUE, and its object has the same name too. A change
  // to LCPanelController::ContinueButton affects both presses, and a search by name under this
  // panel can meet either button.
  lc->noThanksButtonFillGO = Btn(fcard, "ContinueButton", "NO THANKS", kPink, kBottom, {200, -120}, {360, 150},
                                 On(lc, &LCPanelController::ContinueButton));
  return p;
}

Object* CircleComplete(Object* canvas, FlyIns fly, ResultPanels& out) {
  Object* p = Panel(canvas, "levelCompletePanelCircleOfImmunity");
  BalanceBadges(p, fly, out);
  // The win controller is used again for this mode, told apart by circleOfImmunity. Header() and
  // RankRows() aren't called, so numberText, badgeImg and the rank lists stay unset, and
  // hasGameIncremental isn't set because there is no fill card.
  auto* lc = p->Add<LCPanelController>();
  lc->circleOfImmunity = true;
  lc->roundTwo = true;
  lc->levelText = Txt(p, "LevelText", "SEASON 0", 84, kGold, kTop, {0, 140}, {900, 120});
  Object* card = Card(p, "Card", kTop, {0, 360}, {900, 900});
  Opening(card);
  Img(card, "Crown", "crown", kGold, kTop, {0, 40}, {260, 200});
  lc->rankTxtCircleOfImmunity = Txt(card, "RankText", "You Are #1", 100, kPink, kTop, {0, 280}, {800, 140}, "rankTxtCircleOfImmunity");
  lc->scoreTxtCircleOfImmunity = Txt(card, "ScoreText", "Your Score: 0", 70, kViolet, kTop, {0, 440}, {800, 110},
                                     "scoreTxtCircleOfImmunity", false);
  Object* coins = Img(card, "Coins", "pill", Color::Hex(0x2b2d6e), kTop, {0, 600}, {420, 120});
  Img(coins, "Coin", "coin", kGold, kLeft, {30, 0}, {80, 80});
  Txt(coins, "Amount", "+20", 64, kGold, kCenter, {40, -2}, {260, 100});
  // The caption starts at three times the fixed +20 shown on the card.
  TripleCoinsButton(lc, p, fly, "+60", "");
  lc->continueButton = Btn(p, "ContinueButton", "CONTINUE", kGreen, kBottom, {0, -140}, {560, 140},
                           On(lc, &LCPanelController::ContinueButton));
  return p;
}

// Unlike the win panels this one has no balance badges and no fly-ins, so it needs neither `fly`
// nor `out`.
Object* LevelFailed(Object* canvas, const ResultPanelsConfig& cfg) {
  Object* p = Panel(canvas, "levelFailedPanel");
  auto* lf = p->Add<LFPanelController>();
  lf->levelText = Txt(p, "LevelText", "SEASON 0 FAILED", 84, Color::Hex(0xff6b6b), kTop, {0, 140}, {960, 130}, "levelFailedText");
  Object* card = Card(p, "Card", kTop, {0, 320}, {940, 1080});
  Opening(card);
  Object* sad = Img(card, "Icon", "circle", Color::Hex(0xff6b6b), kTop, {0, 40}, {220, 220});
  Img(sad, "Cross", "cross", Color::White(), kCenter, {0, 0}, {130, 130});
  lf->hintText = Txt(card, "HintText", "So close! Try again!", 60, kViolet, kTop, {0, 300},
                     {820, 80}, "", false);
  // Score and rank start empty because they use the hint's part of the card: the hint covers 300
  // to 380, the score 280 to 360 and the rank 350 to 430. Text in all three at once would overlap.
  lf->scoreText = Txt(card, "ScoreText", "", 56, kViolet, kTop, {0, 280}, {800, 80}, "", false);
  lf->rankText = Txt(card, "RankText", "", 56, kViolet, kTop, {0, 350}, {800, 80}, "", false);
  Object* strip = Img(card, "RewardBar", "pill", Color::Hex(0x2b2d6e), kTop, {0, 430}, {760, 130});
  strip->Get<Image>()->borderScale = 2;
  Img(strip, "SkullIcon", "skull", Color::White(), kLeft, {40, 0}, {80, 80});
  lf->killsTextRewardBar = Txt(strip, "KillsText", "x 0", 60, Color::White(), kLeft, {140, 0}, {200, 100}, "killsTextRewardBar");
  Img(strip, "CoinIcon", "coin", kGold, kLeft, {400, 0}, {80, 80});
  lf->coinsTextRewardBar = Txt(strip, "CoinsText", "0", 60, kGold, kLeft, {500, 0}, {200, 100}, "coinsTextRewardBar");
  // The unlock progress: the next game's picture filling up, with the advert button.
  Object* progress = UiBuild::Node(card, "Progress", kTop, {0, 600}, {900, 440});
  // The picture, the game's name and the advert button hang under this one node, so the controller
  // can hide the whole unlock block through a single reference.
  lf->progressGO = progress;
  Object* frame = Img(progress, "Frame", "panel_small", Color::Hex(0x2b2d6e), kLeft, {40, 0}, {380, 380});
  frame->Get<Image>()->borderScale = 2;
  Object* grey = Img(frame, "GrayscaleImg", cfg.games.empty() ? "circle" : cfg.games[0].grayscaleSprite, Color::White(),
                     kCenter, {0, 0}, {340, 340});
  Object* colour = Img(frame, "FillImg", cfg.games.empty() ? "circle" : cfg.games[0].rgbSprite, Color::White(), kCenter,
                       {0, 0}, {340, 340});
  colour->Get<Image>()->type = ImageType::Filled;
  colour->Get<Image>()->fillMethod = FillMethod::Vertical;
  lf->fill.fillImg = colour;
  lf->fill.grayscaleImg = grey;
  // The "lf" in these trace names keeps the labels apart from the round two fill card's, which use
  // the same names without it.
  lf->fill.fillPercentTxt = Txt(frame, "FillPercentTxt", "0%", 90, Color::White(), kCenter, {0, 0}, {300, 130}, "lfFillPercentTxt");
  lf->fill.gameNameText = Txt(progress, "GameNameText", "", 52, kViolet, kLeft, {460, -110}, {420, 90}, "", false);
  // Both sit right of the frame, which ends at 420. Counted from the block's middle, the name
  // covers -155 to -65 and the button -30 to 150, so they don't touch.
  Object* claim = Btn(progress, "GetExtraAmountRV", "", kOrange, kLeft, {470, 60}, {400, 180}, On(lf, &LFPanelController::GetExtraAmountRV));
  lf->claimButtonFillGO = claim;
  lf->videoImgGetExtraAmountButton = Img(claim, "Video", "video", Color::White(), kLeft, {26, -4}, {70, 70});
  lf->loadingImgGetExtraAmountButton = Img(claim, "Loading", "spinner", Color::White(), kLeft, {26, -4}, {70, 70});
  lf->fill.unlockRVButtonTxt = Txt(claim, "UnlockRVButtonTxt", "+20%\nEXTRA", 50, Color::White(), kCenter, {40, -4},
                                   {280, 160}, "lfUnlockRVButtonTxt");
  // The callback comes from the config and doesn't pass through On(), so there is no Ref guarding
  // it here: whatever it captures has to outlive the button or check for itself.
  lf->retryButton = Btn(p, "RetryButton", "RETRY", kGreen, kBottom, {0, -200}, {620, 180}, cfg.retry);
  return p;
}

// The one builder behind both the popup of BuildResultPanels() and the public
// BuildGameUnlockedPopup(), so a change of layout reaches both.
Object* Popup(Object* canvas, const std::string& traceName) {
  Object* p = Panel(canvas, traceName, Color{0.05f, 0.02f, 0.18f, 0.8f});
  auto* pop = p->Add<GameUnlockedPopupController>();
  Object* card = Card(p, "Card", kCenter, {0, 0}, {820, 980});
  Opening(card);
  pop->titleText = Txt(card, "Title", "UNLOCKED!", 90, kGold, kTop, {0, 50}, {760, 120});
  // Made before the picture and the button, so it draws behind them. It spans 380 to 1020 and the
  // claim button 770 to 910; with taps off, the glow can't take a press in that area.
  Img(card, "Glow", "glow", Color{1, 0.85f, 0.3f, 0.8f}, kTop, {0, 380}, {640, 640})->Get<Image>()->raycastTarget = false;
  pop->displayImage = Img(card, "DisplayImage", "circle", Color::White(), kTop, {0, 200}, {400, 400});
  pop->gameNameText = Txt(card, "GameNameText", "", 66, kViolet, kTop, {0, 630}, {760, 90}, "unlockedGameName", false);
  pop->noteText = Txt(card, "NoteText", "", 42, kViolet, kTop, {0, 720}, {740, 70}, "", false);
  Btn(card, "ClaimButton", "CLAIM", kGreen, kBottom, {0, -70}, {480, 140}, On(pop, &GameUnlockedPopupController::ClaimButton));
  return p;
}

Object* Wheel(Object* canvas, const ResultPanelsConfig& cfg) {
  Object* p = Panel(canvas, "roundSelectionPanel");
  auto* w = p->Add<GameSelectionPanelController>();
  std::vector<GameType> types;
  std::vector<std::string> names;
  for (auto& g : cfg.games) {
    // One pass fills four lists, so index i is the same game in the types, the names and both
    // sprite lists. Skipping an entry in only one of them would pair a game with another's
    // picture.
    types.push_back(g.gameType);
    names.push_back(g.gameName);
    w->rgbSprites.push_back(g.rgbSprite);
    w->graySprites.push_back(g.grayscaleSprite);
  }
  w->gameImages = WheelEntries(types, names, cfg.builtGames);
  w->forcedType = cfg.roundTwo;
  Txt(p, "Title", "ROUND 2", 110, kGold, kTop, {0, 150}, {900, 150});
  w->subtitleText = Txt(p, "Subtitle", "Spinning the wheel...", 56, Color::White(), kTop, {0, 270}, {900, 90});
  // The wheel: a gold ring with lights, the picture inside a frame; the ring is the pop target.
  Object* ring = Img(p, "Wheel", "circle", kGold, kCenter, {0, -60}, {820, 820});
  // The discs are stacked from large to small: ring 820, face 760, hub 590, picture frame 500.
  // Children made later draw on top, so this order has to stay.
  w->spinGO = Img(ring, "Face", "Sprites/Wheel/Face", Color::White(), kCenter, {0, 0}, {760, 760});
  Img(ring, "Hub", "circle", Color::Hex(0x2b2d6e), kCenter, {0, 0}, {590, 590});
  // The lights have a node of their own so that they can turn without taking the picture, the lock
  // or the pointer with them.
  Object* lights = UiBuild::Node(ring, "Lights", kCenter, {0, 0}, {820, 820});
  for (int i = 0; i < 16; ++i) {
    // Sixteen lights, 22.5 degrees apart, on a circle of radius 380, the edge of the face. Light 0
    // lands at (0, -380), the top, and light 4 at (380, 0), the right, so they run clockwise. The
    // even count lets pink and white alternate across the seam as well.
    float a = float(i) / 16 * 6.2831853f;
    Img(lights, results::Num("Light", i), "circle", i % 2 ? Color::White() : kPink, kCenter,
        {std::sin(a) * 380, -std::cos(a) * 380}, {40, 40});
  }
  auto* spin = lights->Add<Animator>();
  // One turn takes 4 seconds. The middle key matters: a rotation blended along the shorter arc
  // would go from 0 to 359.9 by stepping 0.1 degrees back. From 180 the last key is 179.9 degrees
  // ahead, so the turn carries on, and stopping just short of 360 keeps that direction clear.
  spin->SetController(Looping("Spin", ClipBuilder("Spin").Length(4).Loop()
      .Rotation("", {{0, Quat::Euler({0, 0, 0})}, {2, Quat::Euler({0, 0, 180})}, {4, Quat::Euler({0, 0, 359.9f})}}).Build()));
  // Keeps the lights turning even while the game's time scale is 0.
  spin->unscaled = true;
  Object* frame = UiBuild::Node(ring, "Frame", kCenter, {0, 0}, {500, 500});
  // The mask takes its shape from the clear image on the same node and isn't drawn itself; it only
  // cuts the picture and the shine to the 500 square.
  frame->Add<Mask>()->showGraphic = false;
  frame->Add<Image>()->color = Color::Clear();
  w->gameImg = Img(frame, "GameImg", cfg.games.empty() ? "circle" : cfg.games[0].rgbSprite, Color::White(), kCenter,
                   {0, 0}, {500, 500});
  // It waits out of sight: at x = -500 and 200 wide it covers -600 to -400, while the frame begins
  // at -250. The sweep's offset of 500 below matches this start, so change the two together.
  w->shineGO = Img(frame, "Shine", "shine", Color{1, 1, 1, 0.6f}, kCenter, {-500, 0}, {200, 700});
  w->shineGO->Get<Image>()->raycastTarget = false;
  auto* shine = p->Add<UIShine>();  // one sweep at the pop, none in between
  shine->shine = w->shineGO;
  shine->offset = 500;
  shine->speed = 0.6f;
  shine->callAtStart = false;
  w->lockGO = Img(ring, "Lock", "lock", Color::White(), kCenter, {0, 0}, {200, 200});
  // The pill is made after the frame and the lock, so it lies over both once it is shown.
  Object* soon = Img(ring, "ComingSoon", "pill", kPink, kCenter, {0, 0}, {460, 110});
  soon->Get<Image>()->borderScale = 2;
  Txt(soon, "Text", "COMING SOON", 56, Color::White(), kCenter, {0, -2}, {430, 100});
  soon->SetActive(false);
  w->comingSoonGO = soon;
  // The pointer at the top of the wheel.
  Img(ring, "Pointer", "arrow", kPink, kTop, {0, -70}, {120, 120})->SetLocalEuler({0, 0, 90});
  Object* namePill = Img(p, "NamePill", "pill", kPink, kBottom, {0, -300}, {820, 160});
  namePill->Get<Image>()->borderScale = 2;
  w->gameNameTxt = Txt(namePill, "GameNameTxt", "", 80, Color::White(), kCenter, {0, -4}, {780, 140}, "gameNameTxt");
  return p;
}

}  // namespace

Object* BuildMatchmakingRoundTwo(Engine& e, Object* canvas, ObjRef* countdownText) {
  // A backdrop of 0.3 alpha instead of the usual 0.82, so the scene stays visible during the
  // countdown.
  Object* p = Panel(canvas, "matchmakingPanelRoundTwo", Color{0.1f, 0.25f, 0.6f, 0.3f});
  auto* mm = p->Add<MatchmakingPanelRoundTwo>();
  mm->roundTwoTips = DefaultRoundTwoTips();
  mm->roundTextGO = Txt(p, "RoundText", "ROUND 2", 120, kGold, kTop, {0, 360}, {900, 180}, "roundTextRoundTwo");
  mm->findingPlayersGO = Txt(p, "FindingPlayers", "Get ready...", 64, Color::White(), kTop, {0, 560}, {900, 110});
  // The spinner and the countdown text each get a parent of their own, so hiding that parent takes
  // nothing else off the panel.
  Object* spinnerBox = e.Create("SpinnerBox", p);
  mm->loadingImg = Img(spinnerBox, "Spinner", "spinner", Color::White(), kCenter, {0, 0}, {200, 200});
  // The tip's card, its shadow and its text share one holder: the countdown hides the text's
  // parent, and with it the whole box.
  Object* tipHolder = UiBuild::Node(p, "TipHolder", kBottom, {0, -420}, {920, 300});
  Object* tipBox = Card(tipHolder, "TipBox", kCenter, {0, 0}, {920, 300}, Color::Hex(0x2b2d6e));
  Img(tipBox, "TipIcon", "star", kGold, {0.5f, 0}, {0, -10}, {90, 90});
  mm->descriptionText =
      Txt(tipHolder, "TipText", "", 50, Color::White(), kCenter, {0, 10}, {860, 240}, "tipTextRoundTwo");
  mm->descriptionText->Get<Text>()->wrap = true;
  Object* countdownBox = e.Create("CountdownBox", p);
  mm->countdownText = Txt(countdownBox, "CountdownText", "Get Ready!", 90, Color::White(), kCenter, {0, 0}, {900, 160});
  mm->countdownGO = e.Create("CountdownGO", p);
  mm->countdownGO->SetActive(false);
  // 3, 2, 1, GO! where the round's title stood, clear of the player's fighter in the middle.
  mm->countdownNumber = Txt(mm->countdownGO.Get(), "CountdownNumber", "", 260, Color::White(), kTop, {0, 300},
                            {600, 400}, "countdownNumberRoundTwo");
  // The out parameter is optional: pass null when the label isn't needed outside the panel's
  // controller.
  if (countdownText) *countdownText = mm->countdownText;
  return p;
}

// Gives a card its entrance: one default state that isn't set to loop, on unscaled time, so it
// plays even when the round's time stands still. It adds a new Animator on each call, so call it
// once per object.
void Opening(Object* target) {
  auto* anim = target->Add<Animator>();
  AnimatorControllerBuilder b("Opening");
  b.State("Open", Clips::Pop(0.4f, 1.08f));
  b.DefaultState("Open");
  anim->SetController(b.Build());
  anim->unscaled = true;
}

// Sets up the popup alone. Whoever calls this still has to hand its controller to the panel that
// opens it, as BuildResultPanels() does at its end.
Object* BuildGameUnlockedPopup(Object* parent, const std::string& traceName) { return Popup(parent, traceName); }

ResultPanels BuildResultPanels(Engine& e, Object* canvas, const ResultPanelsConfig& config) {
  // Worked on as a copy, because the fallback names below must not end up in the caller's config.
  ResultPanelsConfig cfg = config;
  if (cfg.botNames.empty())
    cfg.botNames = {"Mango", "Pickles", "Biscuit", "Noodle", "Sunny", "Bubbles", "Waffles", "Pebble", "Ziggy", "Coco"};
  // Comes before any panel is built, since Img() looks sprites up by name while building.
  EnsureResultSprites(cfg.games);
  ResultPanels out;
  FlyIns fly;
  // The templates must exist before the panels: each builder copies `fly` as it is at the call, so
  // a template made later would not reach the fly-ins already set up.
  fly.coinTemplate = FlyTemplate(e, "FlyCoinTemplate", "coin_color", Color::White(), 84);
  fly.trophyTemplate = FlyTemplate(e, "FlyTrophyTemplate", "trophy", kGold, 72);
  out.levelCompletePanel = LevelComplete(canvas, cfg, false, fly, out);
  out.levelCompletePanelRoundTwo = LevelComplete(canvas, cfg, true, fly, out);
  out.levelCompletePanelCircleOfImmunity = CircleComplete(canvas, fly, out);
  out.levelFailedPanel = LevelFailed(canvas, cfg);
  out.roundSelectionPanel = Wheel(canvas, cfg);
  out.gameUnlockedPopup = Popup(canvas, "gameUnlockedPopup");
  // Linked last, when both ends exist. Only the round two win panel gets the popup; the other
  // controllers' gameUnlockedPopup isn't set here.
  auto* popup = out.gameUnlockedPopup->Get<GameUnlockedPopupController>();
  out.levelCompletePanelRoundTwo->Get<LCPanelController>()->gameUnlockedPopup = popup;
  return out;
}

}  // namespace sb::game
