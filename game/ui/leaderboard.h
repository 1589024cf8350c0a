// The leaderboard screen: InternalLeaderboardController with its three boards (league, region,
// world) and one InternalLeaderboardPalletScript per row, plus ScrolledRowsCuller, which keeps a
// long list cheap to draw.
//
// Each time the screen opens, every board is generated afresh from the profile (the rules are in
// leaderboard_rules.h): bots with names and faces from the scene's lists and points grown from
// the time since the board's last claim, the player slotted in by the player's own board points.
// On the very first opening the three claim clocks start. A board's claim button becomes
// available `msToWait` after its last claim and counts down until then; claiming starts a new
// period and deletes that board's points (it pays nothing) and the board is generated again.
//
// Bad data takes a safe path, logged under "leaderboard": a stored claim moment that is not a
// number, or lies after now (the clock was set back), counts as now and is written back as now; a
// board with fewer names than rows keeps the rest of its names as they are, and an empty face list
// leaves the faces as they are.
//
// Scene layout the controller relies on: each direct child of a board's `content` that carries
// an InternalLeaderboardPalletScript is a row, top row first; a row's crowns text sits under a
// parent that is hidden when the row has no crowns.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/ui/leaderboard_rules.h"

namespace sb::game {

class InternalLeaderboardPalletScript final : public ComponentOf<InternalLeaderboardPalletScript> {
 public:
  ObjRef crownsText, pointsText, rankText, nameText;  // text widgets
  ObjRef faceImage;                                  // image widget
  int32_t points = 0;
  Color rowColor = Color::White();  // the row's own tint; a row the player takes wears the player's
};

struct LeaderboardData {
  ObjRef content;                              // parent of the rows
  Ref<InternalLeaderboardPalletScript> playerPallet;  // the player's own row, apart from the list
  ObjRef timerText;                            // countdown or "Collect!"
  boards::Growth growth;
};

class InternalLeaderboardController final : public ComponentOf<InternalLeaderboardController> {
 public:
  ObjRef leaguePanel, regionPanel, worldPanel;
  std::string timeRemainingTextPrefix = "Time Left: ";
  float msToWait_League = 5000, msToWait_Region = 5000, msToWait_World = 5000;
  std::vector<std::string> namesOrderLeague, namesOrderRegion, namesOrderWorld;
  // Face sprite names; the first league face is the player's face on every board.
  std::vector<std::string> facesSpriteLeague, facesSpriteRegion, facesSpriteWorld;
  // Developer switches: on creation write the set value into the board's points key.
  bool deleteLeaguePoints = false, deleteRegionPoints = false, deleteWorldPoints = false;
  int32_t setLeaguePoints = 50, setRegionPoints = 50, setWorldPoints = 50;
  std::array<LeaderboardData, boards::kBoards> data;
  ObjRef claimButton_League, claimButton_Region, claimButton_World;
  uint64_t lastClaimLeague = 0, lastClaimRegion = 0, lastClaimWorld = 0;
  // The tab buttons, board order: the shown board's tab is tinted `tabOnColor`.
  std::array<ObjRef, boards::kBoards> tabs;
  Color tabOnColor = Color::Hex(0xff9f1c), tabOffColor = Color::Hex(0x3a2f8f);
  // The tint of the list row the player takes, so the player finds itself at a glance.
  Color playerRowColor = Color::Hex(0xff7a1c);

  void LeagueButton() { ShowBoard(Board::League); }
  void RegionButton() { ShowBoard(Board::Region); }
  void WorldButton() { ShowBoard(Board::World); }
  void ClaimButton_League() { Claim(Board::League); }
  void ClaimButton_Region() { Claim(Board::Region); }
  void ClaimButton_World() { Claim(Board::World); }
  void CrossButton();
  void ShareButton() {}
  // The short number form used for every number on the screen.
  static std::string GetParsedIntToString(int32_t toParse) { return boards::ShortNumber(toParse); }

  void ShowBoard(Board board);
  // Claims the board's reward when due (a press of a claim button that is not available does
  // nothing): a new period starts and the board's points are deleted.
  void Claim(Board board);
  // Generates one board from the profile now.
  void BuildBoard(Board board);
  bool IsDue(Board board);
  // The board shown now.
  Board Shown() const;
  // The player's place on a board after the last build (0 = first).
  int PlayerPlace(Board board) const { return place_[size_t(board)]; }

  void OnCreate() override;
  void OnEnable() override;
  void Update() override;

 private:
  uint64_t& LastClaim(Board b);
  float MsToWait(Board b) const;
  Button* ClaimButtonOf(Board b) const;
  Object* PanelOf(Board b) const;
  const std::vector<std::string>& Names(Board b) const;
  const std::vector<std::string>& Faces(Board b) const;
  // Reads the three claim moments (repairing bad or future ones) and sets the claim buttons.
  void ReadClaims(uint64_t now);
  // Milliseconds since the board's last claim; a last claim after `now` is repaired to `now`.
  int64_t SinceClaim(Board b, uint64_t now);
  std::array<int, boards::kBoards> place_{{0, 0, 0}};
};

// Keeps only the rows of a long scrolled list active that the view can show (plus `spare` rows
// beyond each edge), so a list of hundreds of rows costs a frame no more than a screenful. The rows
// are the direct children of the scroll view's content, laid one under another every `rowPitch`
// canvas units from its top; the view's offset picks the window.
class ScrolledRowsCuller final : public ComponentOf<ScrolledRowsCuller> {
 public:
  Ref<ScrollView> scroll;
  float rowPitch = 120;
  int spare = 1;
  // Applies the window now (also done every frame, after the scroll has moved).
  void Cull();
  // The first and one past the last row left active by the last Cull.
  int First() const { return first_; }
  int End() const { return end_; }
  void OnEnable() override { Cull(); }
  void LateUpdate() override { Cull(); }

 private:
  int first_ = 0, end_ = 0;
  size_t rows_ = 0;
};

}  // namespace sb::game
