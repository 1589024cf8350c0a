// The shop's rules over the profile: buying, selecting, the "new" badge, and a purchase that
// survives a process killed between its writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/platform.h"
#include "game/shell/economy.h"
#include "game/shell/shop_items.h"
#include "tests/game/test_support.h"
#include "tests/platform/temp_dir.h"

namespace sb::game {
namespace {

using test::TestPrefs;

// Checks the shop functions against a Profile over a preference store: a press buys, selects or
// refuses, and the result shows in the coin count, the "hats<id>" ownership key and the saved
// dance. Dance names trail item ids by one: item 0 is "Won", item 1 is "Won0", item 4 is "Won3".
// The rule tests use a fresh in-memory store; the last test uses a profile file and a child
// process killed during or just after a purchase, then reopens the file to see which writes
// lasted.
TEST(ShopRules, PressingAnItemBuysOrSelectsIt) {
  struct Case {
    const char* what;
    int32_t coins;
    int32_t owned;  // an item already owned before the press (0: none)
    int32_t id;
    ShopOutcome outcome;
    int32_t coinsAfter;
    const char* dance;  // "DanceSaved" after
  };
  // The price comes from the item table, so the three boundary rows (7 over, exact, 1 short) stay
  // right when the price changes.
  const int32_t disco = FindShopItem(1)->cost;
  const Case cases[] = {
      {"enough coins", disco + 7, 0, 1, ShopOutcome::Bought, 7, "Won0"},
      {"exactly the price", disco, 0, 1, ShopOutcome::Bought, 0, "Won0"},
      {"one coin short", disco - 1, 0, 1, ShopOutcome::TooDear, disco - 1, "Won"},
      {"already owned", 5, 4, 4, ShopOutcome::Selected, 5, "Won3"},
      {"the free first item", 0, 0, 0, ShopOutcome::Selected, 0, "Won"},
      {"coming soon", 99999, 0, 6, ShopOutcome::NotForSale, 99999, "Won"},
      {"no such item", 99999, 0, 42, ShopOutcome::NotForSale, 99999, "Won"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestPrefs store;
    Economy econ{Profile(store)};
    store.SetInt(keys::Coins, c.coins);
    // Written straight to the store after the Economy exists; the press sees it only because reads
    // go through to the store.
    if (c.owned) store.SetInt("hats" + std::to_string(c.owned), 1);
    EXPECT_EQ(PressShopItem(econ, c.id), c.outcome);
    EXPECT_EQ(econ.GetCoins(), c.coinsAfter);
    EXPECT_EQ(econ.GetCurrentDanceAnimation(), c.dance);
    bool bought = c.outcome == ShopOutcome::Bought;
    if (c.id != 0) {
      // The condition groups as (bought || owned == id) ? 1 : 0, so a refused press must leave the
      // key unset or zero.
      EXPECT_EQ(store.GetInt("hats" + std::to_string(c.id), 0), bought || c.owned == c.id ? 1 : 0);
    }
  }
  // Item 0 is never stored, and selecting it brings "Won" back.
  TestPrefs store;
  Economy econ{Profile(store)};
  store.SetInt("hats2", 1);
  ASSERT_EQ(PressShopItem(econ, 2), ShopOutcome::Selected);
  EXPECT_EQ(econ.GetCurrentDanceAnimation(), "Won1");
  EXPECT_EQ(PressShopItem(econ, 0), ShopOutcome::Selected);
  EXPECT_EQ(econ.GetCurrentDanceAnimation(), "Won");
  EXPECT_FALSE(store.HasKey("hats0"));
}

TEST(ShopRules, OnlyOwnedDancesCanBeSelectedAndOnlyHatsAreSold) {
  TestPrefs store;
  Economy econ{Profile(store)};
  // Far more coins than the prices passed below, so a refusal cannot come from a lack of money.
  store.SetInt(keys::Coins, 100000);
  EXPECT_EQ(SelectShopItem(econ, SkinType::hats, 3), ShopOutcome::NotForSale);
  EXPECT_EQ(BuyShopItem(econ, SkinType::fx, 3, 10), ShopOutcome::NotForSale);
  // A negative price must be refused, because charging -5 would add 5 coins.
  EXPECT_EQ(BuyShopItem(econ, SkinType::hats, 3, -5), ShopOutcome::NotForSale);
  EXPECT_EQ(econ.GetCoins(), 100000);
  EXPECT_EQ(econ.GetCurrentDanceAnimation(), "Won");
}

TEST(ShopRules, TheHighlightFollowsTheStoredDance) {
  struct Case { const char* stored; int32_t item; };
  // "Won4" maps to item 5. "Won9" would be item 10 and "Dance" lacks the prefix; both fall back to
  // item 0.
  for (Case c : {Case{"Won", 0}, Case{"Won0", 1}, Case{"Won4", 5}, Case{"Won9", 0}, Case{"Dance", 0}}) {
    TestPrefs store;
    store.SetString(keys::DanceSaved, c.stored);
    EXPECT_EQ(SelectedShopItem(Profile(store)), c.item) << c.stored;
  }
}

// The badge watches the first of items 1 .. count - 2 not owned yet (item 1 when all are).
TEST(ShopRules, TheNewBadgeShowsWhenTheCheapestUnownedItemIsAffordable) {
  const auto& items = ShopItems();
  struct Case {
    std::vector<int32_t> owned;
    int32_t candidate;
  };
  std::vector<int32_t> allButLast;
  // Collects items 1 to size - 2. Writing the bound as i + 1 < size avoids the unsigned wrap that
  // size - 1 would give on an empty list.
  for (size_t i = 1; i + 1 < items.size(); ++i) allButLast.push_back(int32_t(i));
  const Case cases[] = {{{}, 1}, {{1}, 2}, {{1, 2, 4}, 3}, {{2, 3}, 1}, {allButLast, 1}};
  for (const Case& c : cases) {
    TestPrefs store;
    Economy econ{Profile(store)};
    for (int32_t id : c.owned) store.SetInt("hats" + std::to_string(id), 1);
    EXPECT_EQ(CheapestCandidateItem(econ.GetProfile()), c.candidate);
    int32_t cost = FindShopItem(c.candidate)->cost;
    // One coin below the price and then the price itself pin the comparison as inclusive.
    store.SetInt(keys::Coins, cost - 1);
    EXPECT_FALSE(ShopBadgeShows(econ));
    store.SetInt(keys::Coins, cost);
    EXPECT_TRUE(ShopBadgeShows(econ));
  }
}

// Passes every call to the real store and kills the process when `killOn` is written.
class KillingPrefs final : public Prefs {
 public:
  KillingPrefs(Prefs& inner, std::string killOn) : inner_(inner), killOn_(std::move(killOn)) {}
  int32_t GetInt(std::string_view k, int32_t d) override { return inner_.GetInt(k, d); }
  float GetFloat(std::string_view k, float d) override { return inner_.GetFloat(k, d); }
  std::string GetString(std::string_view k, std::string_view d) override { return inner_.GetString(k, d); }
  void SetInt(std::string_view k, int32_t v) override { Check(k); inner_.SetInt(k, v); }
  void SetFloat(std::string_view k, float v) override { Check(k); inner_.SetFloat(k, v); }
  void SetString(std::string_view k, std::string_view v) override { Check(k); inner_.SetString(k, v); }
  void DeleteKey(std::string_view k) override { inner_.DeleteKey(k); }
  bool HasKey(std::string_view k) override { return inner_.HasKey(k); }
  // The callback's own writes still come through this wrapper, so a key written inside the group
  // can trigger the kill while the real store's group is open.
  void WriteTogether(const std::function<void()>& w) override { inner_.WriteTogether(w); }

 private:
  void Check(std::string_view k) {
    // Runs before the value is forwarded, so the fatal write never reaches the real store, while
    // earlier ones already have.
    if (k == killOn_) ::raise(SIGKILL);
  }
  Prefs& inner_;
  std::string killOn_;
};

// A child process buys item 1 from a real profile file and is killed when it writes `killOn`
// (or after the purchase when `killOn` is empty); the profile is then read back.
std::unique_ptr<ProfileStore> BuyAndDie(const std::string& path, const std::string& killOn) {
  {
    // This store is closed at the end of the block, before the fork, so the child opens the file
    // itself instead of inheriting an open store.
    auto s = ProfileStore::Open(path);
    s->SetInt("Coins", 600);
  }
  pid_t pid = ::fork();
  if (pid == 0) {
    // The child never leaves this branch: SIGKILL cannot be caught, so no destructor closes the
    // store and no test code runs twice.
    auto real = ProfileStore::Open(path);
    KillingPrefs store(*real, killOn);
    Economy econ{Profile(store)};
    PressShopItem(econ, 1);
    ::raise(SIGKILL);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(WIFSIGNALED(status));
  return ProfileStore::Open(path);
}

TEST(ShopRules, APurchaseKilledBetweenItsWritesKeepsNeitherTheChargeNorTheItem) {
  const int32_t cost = FindShopItem(1)->cost;
  // "hats1" kills after the charge alone; "DanceSaved" kills after the charge and the item. In
  // both cases the whole group must be undone.
  for (const char* killOn : {"hats1", "DanceSaved"}) {
    SCOPED_TRACE(killOn);
    sb::test::TempDir dir;
    auto s = BuyAndDie(dir / "profile.db", killOn);
    EXPECT_EQ(s->GetInt("Coins", 0), 600);  // the charge was written first, and is gone
    EXPECT_EQ(s->GetInt("hats1", 0), 0);
    EXPECT_EQ(s->GetString("DanceSaved", "Won"), "Won");
  }
  sb::test::TempDir dir;
  // The control case: the child dies only after the press has returned, so a finished purchase
  // must last without the store being closed.
  auto s = BuyAndDie(dir / "profile.db", "");
  EXPECT_EQ(s->GetInt("Coins", 0), 600 - cost);
  EXPECT_EQ(s->GetInt("hats1", 0), 1);
  EXPECT_EQ(s->GetString("DanceSaved", "Won"), "Won0");
}

}  // namespace
}  // namespace sb::game
