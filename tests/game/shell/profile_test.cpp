// Profile: defaults of a fresh install, repairs of bad stored values, the avatar-linked and
// display-name rules, and the cleaning of a typed name.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/platform/platform.h"
#include "game/shell/profile.h"
#include "tests/game/test_support.h"

namespace sb::game {
namespace {

using test::TestPrefs;

// Pins how Profile turns a raw preference store into usable values. A missing key gives a default,
// a bad stored value is repaired or ignored, and the setters hold or clean a value before it is
// stored. Tests often write to the store directly to get past the setters, read through Profile,
// and then look at the key itself. The fallbacks passed to those last reads are values the code
// would not store, so a missing key cannot pass for a written one.
TEST(GameProfile, FreshInstallReadsEveryDefault) {
  TestPrefs store;
  Profile p(store);
  EXPECT_EQ(p.GetCoins(), 0);
  EXPECT_EQ(p.GetPoints(), 0);
  EXPECT_EQ(p.GetPreviousPoints(), 0.0f);
  EXPECT_EQ(p.GetLastLeague(), "amethyst");
  for (Board b : {Board::League, Board::Region, Board::World}) {
    EXPECT_EQ(p.GetPlayerPoints(b), 0);
    // The caller supplies the time to use when no claim is stored, and it comes back unchanged.
    EXPECT_EQ(p.GetLastClaim(b, 637000000000000000ull), 637000000000000000ull);
  }
  EXPECT_FALSE(p.GetFirstPlayLeaderboard());
  EXPECT_EQ(p.GetGamesUnlockedRange(), 1);
  EXPECT_EQ(p.GetLastFillGames(), 0.0f);
  EXPECT_EQ(p.GetLastUnlockedGroundRange(), 0);
  EXPECT_EQ(p.GetLastUnlockedGroundType(), 0);
  EXPECT_FALSE(p.GetFirstPlaySetGround());
  EXPECT_TRUE(p.IsItemOwned(SkinType::hats, 0));
  EXPECT_FALSE(p.IsItemOwned(SkinType::hats, 3));
  EXPECT_EQ(p.GetLastHat(), 0);
  EXPECT_EQ(p.GetDanceSaved(), "Won");
  EXPECT_EQ(p.GetDownloadedBit(), 0);
  EXPECT_FALSE(p.GetBitString().has_value());
  EXPECT_FALSE(p.IsAvatarLinked());
  EXPECT_FALSE(p.GetNameField().has_value());
  EXPECT_EQ(p.DisplayName(), "You");
  EXPECT_FALSE(p.GetSnapScreen());
  EXPECT_TRUE(p.GetMusicOn());
  EXPECT_TRUE(p.GetSfxOn());
  EXPECT_TRUE(p.GetVibrationOn());
  EXPECT_FALSE(p.GetTutorialDone());
  EXPECT_FALSE(p.IsPowerupUnlocked("SpeedUp"));
  EXPECT_EQ(p.GetPreviousUnlockProgress(), 0.0f);
  EXPECT_TRUE(store.values.empty()) << "reading defaults must not write";
}

TEST(GameProfile, NegativePointsAreRepairedAndWrittenBack) {
  TestPrefs store;
  store.SetInt(keys::Points, -5);
  Profile p(store);
  EXPECT_EQ(p.GetPoints(), 0);
  // The fallback 99 shows that the 0 was really written, not just returned.
  EXPECT_EQ(store.GetInt(keys::Points, 99), 0);
}

TEST(GameProfile, UnlockRangeOutsideTheListIsRepaired) {
  struct Case { int32_t stored; int32_t read; };
  // The valid range is 0 to 10, both included: -3 becomes 0 and 11 becomes 10. A stored 0 stays 0,
  // although a fresh install with no key reads 1.
  for (Case c : {Case{-3, 0}, Case{0, 0}, Case{4, 4}, Case{10, 10}, Case{11, 10}, Case{std::numeric_limits<int32_t>::max(), 10}}) {
    TestPrefs store;
    store.SetInt(keys::GamesUnlockedRange, c.stored);
    Profile p(store);
    EXPECT_EQ(p.GetGamesUnlockedRange(), c.read) << c.stored;
    EXPECT_EQ(store.GetInt(keys::GamesUnlockedRange, -1), c.read) << c.stored;
  }
  TestPrefs store;
  Profile p(store);
  p.SetGamesUnlockedRange(12);
  EXPECT_EQ(store.GetInt(keys::GamesUnlockedRange, -1), 10);
}

TEST(GameProfile, FillsReadAndStoreHeldToZeroToOne) {
  TestPrefs store;
  Profile p(store);
  store.SetFloat(keys::LastFillGames, 1.7f);
  EXPECT_EQ(p.GetLastFillGames(), 1.0f);
  store.SetFloat(keys::LastFillGames, -0.2f);
  EXPECT_EQ(p.GetLastFillGames(), 0.0f);
  // Every ordered comparison with NaN is false, so a clamp made of plain less-than tests could let
  // it through. It has to read as 0.
  store.SetFloat(keys::LastFillGames, std::nanf(""));
  EXPECT_EQ(p.GetLastFillGames(), 0.0f);
  p.SetLastFillGames(1.4f);
  EXPECT_EQ(store.GetFloat(keys::LastFillGames, 0), 1.0f);
  p.SetPreviousUnlockProgress(-1.0f);
  EXPECT_EQ(store.GetFloat(keys::PreviousUnlockProgress, 9), 0.0f);
}

TEST(GameProfile, ClaimTimesReadBackAndFallBackToNowOnBadText) {
  TestPrefs store;
  Profile p(store);
  const uint64_t now = 638000000000000000ull;
  p.SetLastClaim(Board::Region, 637999999999999999ull);
  EXPECT_EQ(store.GetString(keys::LastClaimRegion, ""), "637999999999999999");
  EXPECT_EQ(p.GetLastClaim(Board::Region, now), 637999999999999999ull);
  // The whole text must be one number in range. "12x" has a tail, "-5" would wrap to a huge value
  // in a lenient unsigned parse, and the last entry is 2 to the power 64, one more than fits.
  for (const char* bad : {"", "abc", "-5", "12x", "18446744073709551616"}) {
    store.SetString(keys::LastClaimWorld, bad);
    EXPECT_EQ(p.GetLastClaim(Board::World, now), now) << bad;
  }
  // The largest value that fits is still a valid time and must not be caught by the overflow
  // check.
  store.SetString(keys::LastClaimWorld, "18446744073709551615");
  EXPECT_EQ(p.GetLastClaim(Board::World, now), std::numeric_limits<uint64_t>::max());
}

TEST(GameProfile, AvatarLinkedNeedsTheBitAndANonEmptyPath) {
  struct Case { int32_t bit; std::optional<std::string> path; bool linked; };
  const std::string cache = Paths::Cache();
  const std::string model = cache + "/authenticatedBitmoji.glb";
  // The bit must be exactly 1, so 2 does not count. A plain prefix match on the path would not do:
  // the "-evil" folder starts with the same characters but lies beside the cache. Paths with "..",
  // "." or an empty segment are refused even where they would resolve inside, and the folder
  // itself names no file.
  for (const Case& c : {Case{1, std::nullopt, false}, Case{1, "", false}, Case{1, model, true},
                        Case{0, model, false}, Case{2, model, false}, Case{1, cache + "/models/a.glb", true},
                        // Only a plain path inside the cache folder names the downloaded model.
                        Case{1, "/etc/passwd", false}, Case{1, "authenticatedBitmoji.glb", false},
                        Case{1, cache + "/../profile.db", false}, Case{1, cache + "/./a.glb", false},
                        Case{1, cache + "//a.glb", false}, Case{1, cache + "-evil/a.glb", false},
                        Case{1, cache, false}, Case{1, cache + "/", false}}) {
    TestPrefs store;
    store.SetInt(keys::DownloadedBit, c.bit);
    if (c.path) store.SetString(keys::BitString, *c.path);
    Profile p(store);
    EXPECT_EQ(p.IsAvatarLinked(), c.linked) << c.bit << " " << c.path.value_or("(absent)");
  }
  TestPrefs store;
  Profile p(store);
  p.SetDownloadedBit(1);
  p.SetBitString(Files::Join(Paths::Cache(), "a.glb"));
  ASSERT_TRUE(p.IsAvatarLinked());
  p.ClearAvatar();
  EXPECT_FALSE(store.HasKey(keys::BitString));
  EXPECT_EQ(p.GetDownloadedBit(), 0);
  // An empty path is not stored, so the key stays absent.
  p.SetBitString("");
  EXPECT_FALSE(store.HasKey(keys::BitString));
}

TEST(GameProfile, DisplayNameAndRankRowName) {
  struct Case { const char* stored; const char* shown; const char* rankRow; };
  // DisplayName leaves invisible characters out when it judges a name, and a single space that
  // remains is no name, so a space between two zero-width ones shows "You". RankRowName accepts
  // that single space. Two spaces pass in both. A name that passes is returned as stored, with its
  // invisible characters still in it.
  for (Case c : {Case{nullptr, "You", "You"}, Case{"", "You", "You"}, Case{" ", "You", " "},
                 Case{"Enter Your Name..", "You", "You"}, Case{"Alex", "Alex", "Alex"}, Case{"  ", "  ", "  "},
                 // Zero-width space, joiner, word joiner, no-break space, Hangul filler, a tag
                 // character: nothing shows, so it is no name.
                 Case{"\u200B\u200D\u2060", "You", "You"}, Case{"\u00A0\u3164", "You", "You"},
                 Case{"\U000E0041\uFE0F", "You", "You"}, Case{"\u200B \u200B", "You", "\u200B \u200B"},
                 Case{"A\u200Bl", "A\u200Bl", "A\u200Bl"}}) {
    TestPrefs store;
    // A null case leaves the key missing, which is not the same as storing an empty name.
    if (c.stored) store.SetString(keys::NameField, c.stored);
    Profile p(store);
    EXPECT_EQ(p.DisplayName(), c.shown) << (c.stored ? c.stored : "(absent)");
    EXPECT_EQ(p.RankRowName(), c.rankRow) << (c.stored ? c.stored : "(absent)");
  }
}

TEST(GameProfile, TypedNameIsCleanedBeforeItIsStored) {
  struct Case { std::string typed; std::string stored; };
  const std::string e = "\xC3\xA9";  // é, two bytes
  // The limit is 20 characters. Twenty of these letters take 40 bytes, so a limit counted in bytes
  // would keep only ten.
  std::string twentyE, twentyFiveE;
  for (int i = 0; i < 20; ++i) twentyE += e;
  for (int i = 0; i < 25; ++i) twentyFiveE += e;
  // The explicit length 5 is needed because a string built from the bare literal would end at the
  // NUL. Some literals are split because a hex escape takes in every hex digit after it: the B of
  // "Bo" would become part of the byte before it.
  const Case cases[] = {
      {"Alex", "Alex"},
      {"A\nB\tC\rD", "ABCD"},
      {std::string("Nul\0l", 5), "Null"},
      {"del\x7F", "del"},
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
      {twentyFiveE, twentyE},                                   // characters, not bytes
      {"\xFF\xFE" "Bo", "Bo"},                                  // invalid bytes dropped
      {"Bo\xE2\x82", "Bo"},                                     // a cut sequence at the end
      {"\xC0\xAF" "x", "x"},                                    // overlong form
      {"\xED\xA0\x80" "y", "y"},                                // surrogate
      {"evil\xE2\x80\xAE" "txt", "eviltxt"},                    // right-to-left override
      {"line\xE2\x80\xA8" "break", "linebreak"},                // line separator
      {"\xC2\x85" "next", "next"},                              // C1 control
      {"hi \xF0\x9F\x98\x80", "hi \xF0\x9F\x98\x80"},            // an emoji stays
      {" ", " "},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CleanTypedName(c.typed), c.stored) << c.typed;
    TestPrefs store;
    Profile p(store);
    p.SetNameField(c.typed);
    // The fallback "?" shows that a name cleaned down to nothing is still written, as an empty
    // string.
    EXPECT_EQ(store.GetString(keys::NameField, "?"), c.stored) << c.typed;
  }
}

TEST(GameProfile, ItemsAndDanceKeys) {
  TestPrefs store;
  Profile p(store);
  p.SetItemOwned(SkinType::hats, 3);
  // The key is the item type's name followed by the item number.
  EXPECT_EQ(store.GetInt("hats3", 0), 1);
  EXPECT_TRUE(p.IsItemOwned(SkinType::hats, 3));
  p.SetItemOwned(SkinType::hats, 0);
  EXPECT_FALSE(store.HasKey("hats0")) << "item 0 is always owned and never stored";
}

TEST(GameProfile, SnapLoginIsOfferedOncePerInstallAndNeverToALinkedProfile) {
  TestPrefs store;
  Profile p(store);
  // Asking uses the offer up: the first call returns true and sets the flag, so the second returns
  // false.
  EXPECT_TRUE(p.TakeSnapLoginOffer());
  EXPECT_EQ(store.GetInt(keys::SnapScreen, 0), 1);
  EXPECT_FALSE(p.TakeSnapLoginOffer());

  TestPrefs linked;
  Profile q(linked);
  q.SetDownloadedBit(1);
  q.SetBitString(Files::Join(Paths::Cache(), "a.glb"));
  EXPECT_FALSE(q.TakeSnapLoginOffer());
  // A linked profile is refused without setting the flag, so its one offer is not used up.
  EXPECT_FALSE(linked.HasKey(keys::SnapScreen));
}

TEST(GameProfile, PowerupUnlocksUseTheirSceneNameButNeverAProfileKey) {
  TestPrefs store;
  Profile p(store);
  p.SetPowerupUnlocked("SpeedUp");
  EXPECT_EQ(store.GetInt("SpeedUp", 0), 1);
  EXPECT_TRUE(p.IsPowerupUnlocked("SpeedUp"));
  // Powerups share the store with the profile's own keys under their plain names. "hatsize" begins
  // like a shop key but no digits follow, so it is an allowed name.
  EXPECT_FALSE(p.IsPowerupUnlocked("hatsize"));  // only "hats" + digits is a shop key
  // Storing an unlock here would overwrite the coin balance with 1, so the call ends the program.
  // The death test runs it in a child process and looks for the text in its error output.
  EXPECT_DEATH(p.SetPowerupUnlocked("Coins"), "profile key");
  EXPECT_DEATH(p.SetPowerupUnlocked("hats2"), "profile key");
}

TEST(GameProfile, SaturatingAdd) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  EXPECT_EQ(SaturatingAdd(kMax - 10, 100), kMax);
  EXPECT_EQ(SaturatingAdd(kMin + 5, -100), kMin);
  // The sum is made in 64 bits and clamped only at the end: 2147483647 minus 2147483648 is -1,
  // which fits and is returned as it is.
  EXPECT_EQ(SaturatingAdd(kMax, int64_t(kMin)), -1);
  EXPECT_EQ(SaturatingAdd(40, -50), -10);
}

}  // namespace
}  // namespace sb::game
