#include "game/scenes/leaderboard_scene.h"

#include <algorithm>
#include <set>

#include "engine/ui/ui.h"
#include "game/fighters/fighter_rules.h"
#include "game/scenes/kit.h"
#include "game/ui/face_sprites.h"
#include "game/ui/palette.h"

namespace sb::game {
namespace {

using namespace look;
using kit::ButtonObj;
using kit::Label;
using kit::Picture;

const Color kBackdrop = Color::Hex(0x1b1147);
const Color kRowColor = Color::Hex(0x3a2f8f);
const Color kOwnRowColor = Color::Hex(0xff7a1c);
const Color kChip{0, 0, 0, 0.3f};
// The first three places' rows: gold, silver, bronze.
const Color kPodium[3] = {Color::Hex(0xd9a21b), Color::Hex(0x8d97b5), Color::Hex(0xb0663a)};

constexpr float kRowWidth = 1000, kRowHeight = 112;
constexpr float kListTop = 170, kListHeight = 1160;
// Rows built active: a screenful and a little more; the culler keeps the window from then on.
constexpr int kRowsShownAtFirst = 12;

struct BoardScene {
  const char* tab;        // the tab button, named after what it calls
  const char* label;      // the tab's caption
  const char* panel;      // the board panel's object and trace name
  const char* claim;      // the claim button
  const char* timer;      // the countdown's trace name
  float msToWait;         // a day, three days, a week
  boards::Growth growth;  // step seconds, points per step, spread, cap
  uint64_t namesSeed;
};

constexpr float kHour = 3600.0f * 1000.0f;
const BoardScene kBoards[boards::kBoards] = {
    {"LeagueButton", "League", "LeagueBoardPanel", "ClaimButton_League", "leagueTimerText", 24 * kHour,
     {600, 10, 25, 600}, 11},
    {"RegionButton", "Region", "RegionBoardPanel", "ClaimButton_Region", "regionTimerText", 72 * kHour,
     {900, 10, 20, 3000}, 23},
    {"WorldButton", "World", "WorldBoardPanel", "ClaimButton_World", "worldTimerText", 168 * kHour,
     {120, 10, 40, 20000}, 37},
};

// One line that shrinks to fit rather than wrap (long ranks, long countdowns).
Object* Line(Object* parent, const std::string& name, const std::string& text, float size, Vec2 pos, Vec2 box,
             TextAnchor align = TextAnchor::MiddleCenter) {
  Object* o = Label(parent, name, text, size, kLeft, pos, box);
  o->Get<Text>()->alignment = align;
  o->Get<Text>()->wrap = false;
  return o;
}
Object* LeftLabel(Object* parent, const std::string& name, const std::string& text, float size, Vec2 pos, Vec2 box) {
  return Line(parent, name, text, size, pos, box, TextAnchor::MiddleLeft);
}

// One row: rank, face, name, the crowns chip (hidden without crowns) and the points chip.
InternalLeaderboardPalletScript* Row(Object* parent, const std::string& name, Vec2 anchor, Vec2 pos, Color color,
                                     const std::string& face) {
  Object* row = Picture(parent, name, "panel_small", color, anchor, pos, {kRowWidth, kRowHeight});
  auto* pallet = row->Add<InternalLeaderboardPalletScript>();
  pallet->rowColor = color;
  pallet->rankText = Line(row, "Rank", "1.", 50, {10, 0}, {126, 90});
  pallet->faceImage = Picture(row, "Face", face, Color::White(), kLeft, {140, 0}, {96, 96});
  pallet->nameText = LeftLabel(row, "Name", "", 46, {252, 0}, {360, 90});
  Object* crowns = Picture(row, "Crowns", "pill", kChip, kLeft, {620, 0}, {180, 76});
  Picture(crowns, "CrownIcon", "crown", kGold, kLeft, {8, 0}, {58, 58});
  pallet->crownsText = Line(crowns, "CrownsText", "", 40, {68, 0}, {104, 66});
  Object* points = Picture(row, "Points", "pill", kChip, kLeft, {810, 0}, {176, 76});
  Picture(points, "TrophyIcon", "trophy", kGold, kLeft, {8, 0}, {56, 56});
  pallet->pointsText = Line(points, "PointsText", "0", 40, {66, 0}, {104, 66});
  return pallet;
}

// A masked, scrolled list whose rows sit every kLeaderboardRowPitch units under its content.
ScrollView* List(Object* parent, int rows) {
  Object* view = UiBuild::Node(parent, "List", kTop, {0, kListTop}, {kRowWidth, kListHeight});
  auto* catcher = view->Add<Image>();
  catcher->color = Color{1, 1, 1, 0};  // invisible, but takes drags between and over the rows
  view->Add<Mask>()->showGraphic = false;
  auto* sv = view->Add<ScrollView>();
  Object* content = Create("Content", view);
  auto* crt = content->Add<RectTransform>();
  crt->anchorMin = {0, 0};
  crt->anchorMax = {1, 0};
  crt->pivot = {0, 0};
  crt->sizeDelta = {0, float(rows) * kLeaderboardRowPitch - (kLeaderboardRowPitch - kRowHeight)};
  sv->content = crt;
  auto* culler = view->Add<ScrolledRowsCuller>();
  culler->scroll = Ref<ScrollView>(sv);
  culler->rowPitch = kLeaderboardRowPitch;
  return sv;
}

void BuildBoard(Object* p, InternalLeaderboardController* lb, int b, int rows,
                const std::vector<std::string>& faces) {
  const BoardScene& s = kBoards[b];
  Object* panel = UiBuild::Node(p, s.panel, kTop, {0, 360}, {1080, 1560});
  panel->SetActive(b == 0);
  panel->SetTraceName(s.panel);

  // Header: the countdown and the claim button.
  Object* header = Picture(panel, "Header", "panel", kNight, kTop, {0, 0}, {kRowWidth, 150});
  lb->data[size_t(b)].timerText = LeftLabel(header, "TimerText", "", 48, {30, 0}, {600, 100});
  lb->data[size_t(b)].timerText->SetTraceName(s.timer);
  Ref<InternalLeaderboardController> ref(lb);
  void (InternalLeaderboardController::*claim)() = b == 0   ? &InternalLeaderboardController::ClaimButton_League
                                                   : b == 1 ? &InternalLeaderboardController::ClaimButton_Region
                                                            : &InternalLeaderboardController::ClaimButton_World;
  Object* button = ButtonObj(header, s.claim, "CLAIM", kGreen, kRight, {-20, 0}, {300, 120}, [ref, claim] {
    if (InternalLeaderboardController* c = ref.Get()) (c->*claim)();
  });
  (b == 0 ? lb->claimButton_League : b == 1 ? lb->claimButton_Region : lb->claimButton_World) = button;

  // The list.
  ScrollView* sv = List(panel, rows);
  Object* content = sv->content->GetObject();
  for (int i = 0; i < rows; ++i) {
    Color c = i < 3 ? kPodium[i] : kRowColor;
    auto* row = Row(content, "Row" + std::to_string(i), kTop, {0, float(i) * kLeaderboardRowPitch}, c, faces.front());
    if (i >= kRowsShownAtFirst) row->Obj().SetActive(false);
  }
  lb->data[size_t(b)].content = content;

  // The player's own row under the list.
  lb->data[size_t(b)].playerPallet =
      Ref<InternalLeaderboardPalletScript>(Row(panel, "PlayerRow", kBottom, {0, -40}, kOwnRowColor, faces.front()));
  lb->data[size_t(b)].growth = s.growth;
  (b == 0 ? lb->msToWait_League : b == 1 ? lb->msToWait_Region : lb->msToWait_World) = s.msToWait;
  (b == 0 ? lb->leaguePanel : b == 1 ? lb->regionPanel : lb->worldPanel) = panel;
}

}  // namespace

std::vector<std::string> BoardBotNames(int count, uint64_t seed) {
  static const char* kNick[] = {"Splashy", "Turbo", "Soggy", "Mighty", "Tiny", "Lucky", "Salty", "Bouncy",
                                "Sneaky", "Jolly", "Zippy", "Fuzzy", "Rapid", "Cosmic", "Wobbly", "Sir"};
  const std::vector<std::string>& base = fighters::BotNames();
  std::vector<std::string> all(base.begin(), base.end());
  for (const char* nick : kNick)
    for (const std::string& n : base) all.push_back(std::string(nick) + " " + n);
  // More asked for than made: numbered ones after them.
  for (int i = 0; int(all.size()) < count; ++i) all.push_back(base[size_t(i) % base.size()] + std::to_string(i / int(base.size()) + 2));
  Random order(seed);
  for (size_t i = all.size(); i > 1; --i) std::swap(all[i - 1], all[size_t(order.Range(0, int(i)))]);
  all.resize(size_t(std::max(0, count)));
  return all;
}

LeaderboardPanel BuildLeaderboardPanel(Object* canvas, const LeaderboardSceneOptions& options) {
  LeaderboardPanel out;
  Object* p = kit::Panel(canvas, "leaderboardPanel", kBackdrop);
  auto* lb = p->Add<InternalLeaderboardController>();
  out.panel = p;
  out.controller = lb;
  const std::vector<std::string>& faces = EnsureFaceSprites();

  Label(p, "Title", "LEADERBOARDS", 88, kTop, {-30, 70}, {700, 120}, kGold);
  Ref<InternalLeaderboardController> ref(lb);
  ButtonObj(p, "CrossButton", "X", kPink, kTopRight, {-40, 50}, {130, 130}, [ref] {
    if (InternalLeaderboardController* c = ref.Get()) c->CrossButton();
  });
  void (InternalLeaderboardController::*tab[boards::kBoards])() = {
      &InternalLeaderboardController::LeagueButton, &InternalLeaderboardController::RegionButton,
      &InternalLeaderboardController::WorldButton};
  for (int b = 0; b < boards::kBoards; ++b) {
    auto op = tab[b];
    lb->tabs[size_t(b)] = ButtonObj(p, kBoards[b].tab, kBoards[b].label, lb->tabOffColor, kTop,
                                    {float(b - 1) * 340, 210}, {320, 120}, [ref, op] {
                                      if (InternalLeaderboardController* c = ref.Get()) (c->*op)();
                                    });
  }
  for (int b = 0; b < boards::kBoards; ++b) BuildBoard(p, lb, b, std::max(0, options.rows[size_t(b)]), faces);

  // Names by row and faces: the player wears the first league face (the stock player avatar's);
  // bots draw from every face but the last, the stranger.
  lb->namesOrderLeague = BoardBotNames(options.rows[0], kBoards[0].namesSeed);
  lb->namesOrderRegion = BoardBotNames(options.rows[1], kBoards[1].namesSeed);
  lb->namesOrderWorld = BoardBotNames(options.rows[2], kBoards[2].namesSeed);
  lb->facesSpriteLeague = lb->facesSpriteRegion = lb->facesSpriteWorld = faces;
  lb->playerRowColor = kOwnRowColor;
  return out;
}

}  // namespace sb::game
