// The player profile: typed access to every key the game keeps in the persistent store.
//
// Matches live inside one scene that is reloaded after every match, so everything the player
// earns or chooses outlives a match only through these keys. Each accessor reads with the key's
// binding default (a fresh install behaves as if every key held it) and writes one key at once.
//
// Repairs on read (bad data takes a safe path and is logged under the "profile" tag):
//   "Points" below 0 is written back as 0;
//   "GamesUnlockedRange" outside 0..10 is written back clamped;
//   fills ("LastFillGames", "PreviousPoints", "PreviousUnlockProgress") outside 0..1 read clamped;
//   a claim time that is no decimal number reads as the caller's "now" (the leaderboard's read
//   also writes "now" back, as it does for a moment after now).
// Rules derived from several keys:
//   avatar-linked: "DownloadedBit" reads 1 and "BitString" holds a path (an empty text, or a path
//   that is not plainly inside the cache folder, is no path);
//   display name: "You" when the stored name counts as no name.
// A typed name is cleaned before it is stored: valid UTF-8, control characters removed, at most
// 20 characters, so a name can never break a tag, a row or the trace.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/platform.h"
#include "game/shell/game_types.h"

namespace sb::game {

// The store's key names, exactly as they are stored.
namespace keys {
inline constexpr std::string_view Coins = "Coins";
inline constexpr std::string_view Points = "Points";
inline constexpr std::string_view PreviousPoints = "PreviousPoints";
inline constexpr std::string_view LastLeague = "LastLeague";
inline constexpr std::string_view PlayerPointsLeague = "PlayerPointsLeague";
inline constexpr std::string_view PlayerPointsRegion = "PlayerPointsRegion";
inline constexpr std::string_view PlayerPointsWorld = "PlayerPointsWorld";
inline constexpr std::string_view LastClaimLeague = "LastClaimLeague";
inline constexpr std::string_view LastClaimRegion = "LastClaimRegion";
inline constexpr std::string_view LastClaimWorld = "LastClaimWorld";
inline constexpr std::string_view FirstPlayLeaderboard = "FirstPlayLeaderboard";
inline constexpr std::string_view GamesUnlockedRange = "GamesUnlockedRange";
inline constexpr std::string_view LastFillGames = "LastFillGames";
inline constexpr std::string_view LastUnlockedGroundRange = "LastUnlockedGroundRange";
inline constexpr std::string_view LastUnlockedGroundType = "LastUnlockedGroundType";
inline constexpr std::string_view FirstPlaySetGround = "FirstPlaySetGround";
inline constexpr std::string_view LastHat = "LastHat";
inline constexpr std::string_view DanceSaved = "DanceSaved";
inline constexpr std::string_view DownloadedBit = "DownloadedBit";
inline constexpr std::string_view BitString = "BitString";
inline constexpr std::string_view NameField = "NameField";
inline constexpr std::string_view SnapScreen = "SnapScreen";
inline constexpr std::string_view MusicStorer = "MusicStorer";
inline constexpr std::string_view SFXStorer = "SFXStorer";
inline constexpr std::string_view VibStorer = "VibStorer";
inline constexpr std::string_view Tutorial = "Tutorial";
inline constexpr std::string_view ToLoadStartPanel = "ToLoadStartPanel";
inline constexpr std::string_view PreviousUnlockProgress = "PreviousUnlockProgress";
}  // namespace keys

// The kind of value a key holds; a key keeps its kind for good.
enum class PrefKind { Int, Float, String };

// The kind of a key of the table above or a shop ownership key ("hats3", an int); nothing for any
// other key (the power-up unlock keys are named by the power-up catalogue, an int each).
std::optional<PrefKind> ProfileKeyKind(std::string_view key);

// The three internal leaderboards; each has its own points-since-claim and claim-time keys.
enum class Board { League, Region, World };

// Text rules of the name.
inline constexpr std::string_view kNamePlaceholder = "Enter Your Name..";
inline constexpr std::string_view kNoNameShown = "You";
inline constexpr size_t kMaxNameLength = 20;  // characters (code points), not bytes

// "GamesUnlockedRange" of 10 means every entry of the unlock list is unlocked.
inline constexpr int32_t kMaxGamesUnlockedRange = 10;

// a + b, held to the 32-bit range instead of wrapping.
int32_t SaturatingAdd(int32_t a, int64_t b);

// Cleans a typed name for storing: invalid UTF-8 bytes and control characters (C0, DEL, C1, line
// and paragraph separators, bidirectional overrides) are dropped, then the text is cut to
// kMaxNameLength characters.
std::string CleanTypedName(std::string_view typed);

// True when a stored name counts as no name on tags, leaderboard rows and mini-game results:
// absent, empty, a single blank " " or the input field's placeholder, once zero-width and other
// invisible characters are left out (a name of those alone shows as nothing).
bool CountsAsNoName(const std::optional<std::string>& stored);

class Profile {
 public:
  explicit Profile(Prefs& store = Prefs::Get()) : store_(&store) {}
  Prefs& Store() const { return *store_; }

  // ---- economy and league ----
  int32_t GetCoins() const;
  void SetCoins(int32_t coins);
  int32_t GetPoints();  // repairs a negative stored value to 0
  void SetPoints(int32_t points);
  float GetPreviousPoints() const;
  void SetPreviousPoints(float fill);
  // The raw stored text (default "amethyst"); it may be no league name at all.
  std::string GetLastLeague() const;
  void SetLastLeague(Leagues league);
  int32_t GetPlayerPoints(Board board) const;
  void SetPlayerPoints(Board board, int32_t points);
  void DeletePlayerPoints(Board board);
  // Claim moments as 100-ns ticks since 0001-01-01 local time; `nowTicks` is the default.
  uint64_t GetLastClaim(Board board, uint64_t nowTicks) const;
  // The same read for the leaderboard's clock: a moment that is missing, no number, or after
  // `nowTicks` (the clock was set back) counts as now and is written back as now.
  uint64_t ReadLastClaim(Board board, uint64_t nowTicks);
  void SetLastClaim(Board board, uint64_t ticks);
  bool GetFirstPlayLeaderboard() const;
  void SetFirstPlayLeaderboard(bool done);

  // ---- game unlock progress ----
  int32_t GetGamesUnlockedRange();  // 0..10, repaired when stored outside
  void SetGamesUnlockedRange(int32_t range);  // held to 0..10
  float GetLastFillGames() const;  // 0..1
  void SetLastFillGames(float fill);  // held to 0..1

  // ---- arena themes ----
  int32_t GetLastUnlockedGroundRange() const;
  void SetLastUnlockedGroundRange(int32_t wins);
  int32_t GetLastUnlockedGroundType() const;
  void SetLastUnlockedGroundType(int32_t themes);
  bool GetFirstPlaySetGround() const;
  void SetFirstPlaySetGround(bool chosen);

  // ---- cosmetics ----
  // Item 0 of every kind is always owned and never stored.
  bool IsItemOwned(SkinType kind, int32_t id) const;
  void SetItemOwned(SkinType kind, int32_t id);
  static std::string ItemKey(SkinType kind, int32_t id);
  int32_t GetLastHat() const;
  void SetLastHat(int32_t id);
  std::string GetDanceSaved() const;  // default "Won"
  void SetDanceSaved(std::string_view dance);

  // ---- avatar and name ----
  int32_t GetDownloadedBit() const;
  void SetDownloadedBit(int32_t bit);
  // The cached avatar path; nothing when absent or empty.
  std::optional<std::string> GetBitString() const;
  void SetBitString(std::string_view path);  // an empty path deletes the key
  // The cached avatar vanished: both avatar keys are cleared together.
  void ClearAvatar();
  bool IsAvatarLinked() const;
  // The stored name (nothing when absent).
  std::optional<std::string> GetNameField() const;
  // Stores CleanTypedName(typed).
  void SetNameField(std::string_view typed);
  // The name for tags, leaderboard rows and mini-game results ("You" for no name).
  std::string DisplayName() const;
  // The narrower rule of the level-complete rank rows: only absent, empty or the placeholder
  // show as "You"; a single blank shows unchanged.
  std::string RankRowName() const;
  bool GetSnapScreen() const;
  void SetSnapScreen(bool shown);
  // The Snap login incentive is offered at most once per install and never to an avatar-linked
  // profile. Returns true (and records the offer) when it should be shown now.
  bool TakeSnapLoginOffer();

  // ---- settings (stored as 0 = on, 1 = off) ----
  bool GetMusicOn() const;
  void SetMusicOn(bool on);
  bool GetSfxOn() const;
  void SetSfxOn(bool on);
  bool GetVibrationOn() const;
  void SetVibrationOn(bool on);

  // ---- tutorial, first run and power-ups ----
  bool GetTutorialDone() const;  // "Tutorial" != 0
  void SetTutorialDone();
  void SetToLoadStartPanel(int32_t value);
  // Power-up unlocks are stored under the power-up's scene name (not one of the keys above).
  bool IsPowerupUnlocked(std::string_view powerupName) const;
  void SetPowerupUnlocked(std::string_view powerupName);
  float GetPreviousUnlockProgress() const;  // 0..1
  void SetPreviousUnlockProgress(float fill);  // held to 0..1

 private:
  Prefs* store_;
  mutable std::string refusedBitString_;  // the last refused path, logged once
};

}  // namespace sb::game
