/*
 * Runs a screen of three generated boards on top of the profile and the rules in boards::. Opening
 * it loads the claim moments into the lastClaim fields, fills the rows and lets Update move the
 * countdowns until the claim buttons become available. Those fields are shared state: countdown
 * and bot growth both measure from them, so they must be loaded before a board is built. Claim
 * resets one and builds its board again. ScrolledRowsCuller stands apart and switches list rows on
 * and off as a view scrolls.
 */
#include "game/ui/leaderboard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "game/ui/result_rules.h"

namespace sb::game {
namespace {

constexpr std::string_view kTag = "leaderboard";
constexpr const char* kCollect = "Collect!";
constexpr const char* kBoardNames[boards::kBoards] = {"league", "region", "world"};

void SetText(Object* o, const std::string& text) {
  if (!o) return;
  if (Text* t = o->Get<Text>(); t && t->GetText() != text) t->SetText(text);
}
void SetText(const ObjRef& o, const std::string& text) { SetText(o.Get(), text); }

void Tint(InternalLeaderboardPalletScript& row, Color c) {
  if (Graphic* g = row.Obj().Get<Graphic>()) g->color = c;
}

void SetFace(const ObjRef& o, const std::string& sprite) {
  if (Image* img = o ? o->Get<Image>() : nullptr) img->SetSprite(Sprites::Get(sprite));
}

// The crowns of `place`, or the crowns text's parent hidden.
void ShowCrowns(InternalLeaderboardPalletScript& row, Board board, int place) {
  Object* text = row.crownsText.Get();
  // A text without a parent is switched itself. The box is also shown again explicitly, because
  // the player's own pallet can leave the top ten and return in a later build.
  Object* box = text && text->Parent() ? text->Parent() : text;
  if (boards::HasCrowns(place)) {
    SetText(text, boards::ShortNumber(boards::Crowns(board, place)));
    if (box) box->SetActive(true);
  } else if (box) {
    box->SetActive(false);
  }
}

}  // namespace

// ---- opening and closing ----------------------------------------------------------------------

void InternalLeaderboardController::OnCreate() {
  Profile profile;
  const bool del[boards::kBoards] = {deleteLeaguePoints, deleteRegionPoints, deleteWorldPoints};
  const int32_t set[boards::kBoards] = {setLeaguePoints, setRegionPoints, setWorldPoints};
  for (int b = 0; b < boards::kBoards; ++b)
    if (del[b]) profile.SetPlayerPoints(boards::FromIndex(b), set[b]);
}

void InternalLeaderboardController::OnEnable() {
  // Every opening generates the boards again, so they follow the clock and the player's points.
  Profile profile;
  const uint64_t now = Device::LocalTicks();
  if (!profile.GetFirstPlayLeaderboard()) {
    profile.SetFirstPlayLeaderboard(true);
    for (int b = 0; b < boards::kBoards; ++b) profile.SetLastClaim(boards::FromIndex(b), now);
  }
  ReadClaims(now);
  for (int b = 0; b < boards::kBoards; ++b) BuildBoard(boards::FromIndex(b));
  // Shown() finds the panel that is already active, or league if none is; showing it again
  // switches the other panels off and brings the tab colours in line.
  ShowBoard(Shown());
  Update();  // the countdowns read right from the first frame
}

void InternalLeaderboardController::CrossButton() { Obj().SetActive(false); }

void InternalLeaderboardController::ShowBoard(Board board) {
  for (int b = 0; b < boards::kBoards; ++b) {
    const bool on = b == boards::Index(board);
    if (Object* p = PanelOf(boards::FromIndex(b))) p->SetActive(on);
    if (Object* tab = tabs[size_t(b)].Get())
      if (Graphic* g = tab->Get<Graphic>()) g->color = on ? tabOnColor : tabOffColor;
  }
}

Board InternalLeaderboardController::Shown() const {
  for (int b = 0; b < boards::kBoards; ++b)
    if (Object* p = PanelOf(boards::FromIndex(b)); p && p->ActiveSelf()) return boards::FromIndex(b);
  return Board::League;
}

// ---- claims -----------------------------------------------------------------------------------

void InternalLeaderboardController::ReadClaims(uint64_t now) {
  Profile profile;
  for (int i = 0; i < boards::kBoards; ++i) {
    Board b = boards::FromIndex(i);
    LastClaim(b) = profile.ReadLastClaim(b, now);
    if (Button* button = ClaimButtonOf(b)) button->interactable = IsDue(b);
  }
}

int64_t InternalLeaderboardController::SinceClaim(Board b, uint64_t now) {
  uint64_t& last = LastClaim(b);
  if (last > now) {
    LogWarn(kTag, "the ", kBoardNames[boards::Index(b)], " board's last claim lies after now (clock set back): ",
            "it counts as now");
    // The field is corrected for this session, the profile so that the next opening does not load
    // the future moment again. A claim stored ten minutes ahead gives 0 ms elapsed, and the full
    // wait begins now.
    last = now;
    Profile().SetLastClaim(b, now);
  }
  return boards::ElapsedMs(last, now);
}

// Besides answering, this writes "Collect!" into the timer text when due, so a countdown must be
// written after it. The limit itself is not yet due: for a wait of 5000 ms, 5000 elapsed leaves
// 0.0 s and gives false, 5001 gives true.
bool InternalLeaderboardController::IsDue(Board b) {
  double left = boards::SecondsLeft(MsToWait(b), SinceClaim(b, Device::LocalTicks()));
  if (!boards::IsDue(left)) return false;
  SetText(data[size_t(b)].timerText, kCollect);
  return true;
}

void InternalLeaderboardController::Update() {
  const uint64_t now = Device::LocalTicks();
  for (int i = 0; i < boards::kBoards; ++i) {
    Board b = boards::FromIndex(i);
    Button* button = ClaimButtonOf(b);
    // An available button is left alone: its text already reads "Collect!", and it stays available
    // until Claim turns it off or the next opening decides afresh.
    if (!button || button->interactable) continue;
    if (IsDue(b)) {
      button->interactable = true;
      continue;
    }
    double left = boards::SecondsLeft(MsToWait(b), SinceClaim(b, now));
    SetText(data[size_t(i)].timerText, boards::CountdownText(timeRemainingTextPrefix, left));
  }
}

void InternalLeaderboardController::Claim(Board b) {
  Button* button = ClaimButtonOf(b);
  if (!IsDue(b)) return;
  const uint64_t now = Device::LocalTicks();
  Profile profile;
  // The new moment and the deletion must come before BuildBoard, which reads both: the bots grow
  // from the time since this claim, and the player is placed by the stored points.
  LastClaim(b) = now;
  profile.SetLastClaim(b, now);
  profile.DeletePlayerPoints(b);
  if (button) button->interactable = false;
  // The new period starts from nothing: the board shows it at once.
  BuildBoard(b);
  // Replaces the "Collect!" that IsDue wrote above with the whole wait; 5000 ms reads "Time Left:
  // 0h 00m 05s" with the default prefix.
  SetText(data[size_t(b)].timerText, boards::CountdownText(timeRemainingTextPrefix, MsToWait(b) / 1000.0));
}

// ---- building a board -------------------------------------------------------------------------

void InternalLeaderboardController::BuildBoard(Board board) {
  const size_t bi = size_t(board);
  LeaderboardData& d = data[bi];
  Random& rnd = Obj().GetEngine().Rand();
  // The index in this list is the place on the board, so children without the row component do not
  // use up a place. The search keeps a row from being entered twice.
  std::vector<InternalLeaderboardPalletScript*> rows;
  if (Object* content = d.content.Get())
    for (Object* child : content->Children())
      if (auto* row = child->Get<InternalLeaderboardPalletScript>();
          row && std::find(rows.begin(), rows.end(), row) == rows.end())
        rows.push_back(row);
  const int n = int(rows.size());
  // Rank and crowns belong to the place, so a row handed to the player below keeps them. The tint
  // is put back because an earlier build may have coloured this row for the player.
  for (int i = 0; i < n; ++i) {
    SetText(rows[size_t(i)]->rankText, boards::RankText(i));
    ShowCrowns(*rows[size_t(i)], board, i);
    Tint(*rows[size_t(i)], rows[size_t(i)]->rowColor);
  }

  const uint64_t now = Device::LocalTicks();
  std::vector<int32_t> points = boards::BotPoints(d.growth, n, SinceClaim(board, now), rnd);
  for (int i = 0; i < n; ++i) {
    rows[size_t(i)]->points = points[size_t(i)];
    SetText(rows[size_t(i)]->pointsText, boards::ShortNumber(points[size_t(i)]));
  }

  Profile profile;
  const int32_t p = profile.GetPlayerPoints(board);
  const int r = boards::PlayerPlace(board, points, p, rnd);
  // An off-list player gets a drawn place, shown only on the own pallet. This relies on the list
  // having no more rows than the draw's lower end, 21 on the league board.
  place_[bi] = r;
  const std::string name = profile.DisplayName();
  if (InternalLeaderboardPalletScript* own = d.playerPallet.Get()) {
    own->points = p;
    SetText(own->pointsText, boards::ShortNumber(p));
    SetText(own->nameText, name);
    SetText(own->rankText, boards::RankText(r));
    ShowCrowns(*own, board, r);
    if (!facesSpriteLeague.empty()) SetFace(own->faceImage, facesSpriteLeague.front());
  }

  const std::vector<std::string>& names = Names(board);
  if (names.size() < size_t(n))
    LogWarn(kTag, "the ", kBoardNames[bi], " board has ", names.size(), " names for ", n,
            " rows: the rows past them keep their names");
  for (int i = 0; i < n; ++i) {
    InternalLeaderboardPalletScript& row = *rows[size_t(i)];
    if (size_t(i) < names.size()) SetText(row.nameText, names[size_t(i)]);
    if (auto face = DrawButLast(Faces(board), rnd, std::string(kBoardNames[bi]) + " board faces")) SetFace(row.faceImage, *face);
  }
  // A player on the list takes the row of its place (the bot there steps aside; nothing moves).
  if (r < n) {
    // Putting p here keeps the list in order: any bot above has at least p points, the replaced
    // one had no more than p, and those below have no more than it had.
    InternalLeaderboardPalletScript& row = *rows[size_t(r)];
    SetText(row.nameText, name);
    if (!facesSpriteLeague.empty()) SetFace(row.faceImage, facesSpriteLeague.front());
    Tint(row, playerRowColor);
    row.points = p;
    SetText(row.pointsText, boards::ShortNumber(p));
  }
  if (facesSpriteLeague.empty()) LogWarn(kTag, "the league board has no faces: the player's face stays as it is");
}

// ---- per-board fields -------------------------------------------------------------------------

uint64_t& InternalLeaderboardController::LastClaim(Board b) {
  return b == Board::League ? lastClaimLeague : b == Board::Region ? lastClaimRegion : lastClaimWorld;
}
float InternalLeaderboardController::MsToWait(Board b) const {
  return b == Board::League ? msToWait_League : b == Board::Region ? msToWait_Region : msToWait_World;
}
Button* InternalLeaderboardController::ClaimButtonOf(Board b) const {
  const ObjRef& o = b == Board::League ? claimButton_League : b == Board::Region ? claimButton_Region : claimButton_World;
  return o ? o->Get<Button>() : nullptr;
}
Object* InternalLeaderboardController::PanelOf(Board b) const {
  return (b == Board::League ? leaguePanel : b == Board::Region ? regionPanel : worldPanel).Get();
}
const std::vector<std::string>& InternalLeaderboardController::Names(Board b) const {
  return b == Board::League ? namesOrderLeague : b == Board::Region ? namesOrderRegion : namesOrderWorld;
}
const std::vector<std::string>& InternalLeaderboardController::Faces(Board b) const {
  return b == Board::League ? facesSpriteLeague : b == Board::Region ? facesSpriteRegion : facesSpriteWorld;
}

// ---- long lists -------------------------------------------------------------------------------

void ScrolledRowsCuller::Cull() {
  ScrollView* sv = scroll.Get();
  RectTransform* content = sv ? sv->content.Get() : nullptr;
  RectTransform* view = sv ? sv->Get<RectTransform>() : nullptr;
  if (!content || !view || rowPitch <= 0) return;
  const auto& children = content->Obj().Children();
  const int n = int(children.size());
  // With pitch 120, spare 1, offset 300 and height 600, floor(2.5) - 1 makes first 1 and ceil(7.5)
  // + 1 makes end 9, so rows 1 to 8 are active. Clamping end from first upwards keeps the window
  // from turning negative.
  const float top = sv->Offset().y, height = view->Size().y;
  int first = std::clamp(int(std::floor(top / rowPitch)) - spare, 0, n);
  int end = std::clamp(int(std::ceil((top + height) / rowPitch)) + spare, first, n);
  // rows_ starts at 0, so the first run on a filled list sees a changed count and checks every
  // row.
  if (first == first_ && end == end_ && size_t(n) == rows_) return;
  // Only the rows entering or leaving the window change (all of them when the rows changed).
  const bool all = size_t(n) != rows_;
  // The span covers the old and the new window together. Going from [1, 9) to [2, 10) visits rows
  // 1 to 9, switching row 1 off and row 9 on.
  int lo = all ? 0 : std::min(first, first_), hi = all ? n : std::min(n, std::max(end, end_));
  for (int i = lo; i < hi; ++i) {
    const bool on = i >= first && i < end;
    if (children[size_t(i)]->ActiveSelf() != on) children[size_t(i)]->SetActive(on);
  }
  first_ = first;
  end_ = end;
  rows_ = size_t(n);
}

}  // namespace sb::game
