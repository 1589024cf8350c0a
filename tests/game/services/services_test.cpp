// Publisher services: the level counter in the state folder, the analytics lines, the advert
// outcome paths, the default countdown card, the banner and the promotion button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "game/services/services.h"
#include "tests/game/test_support.h"

namespace sb::game {
namespace {

using test::ManualCard;
using test::TraceCapture;

// ---- levels ----

TEST(GameLevels, CounterStartsAtOneAndSurvivesARestart) {
  // The folder outlives both applications in this test, so whatever the second one knows about
  // levels can only have come through level.txt.
  MemoryStateFolder folder;
  {
    GameApplication app(folder);
    app.Load();
    EXPECT_TRUE(app.IsLoaded());
    EXPECT_EQ(app.GetLevelNumber(), 1);
    // The index counts from zero while the number and the name count from one, so level 1 has
    // index 0.
    EXPECT_EQ(app.GetLevelIndex(), 0);
    EXPECT_EQ(app.GetLevelName(), "Level_1");
    app.SaveLevel();
    // SaveLevel marks the current level without moving on. NextLevel below raises the number and
    // clears the mark, so "level=1, saved=1" turns into "level=2, saved=0".
    EXPECT_EQ(*folder.ReadText("level.txt"), "level=1\nsaved=1\n");
    EXPECT_TRUE(app.NextLevel());
    EXPECT_EQ(*folder.ReadText("level.txt"), "level=2\nsaved=0\n");
  }
  GameApplication again(folder);
  // Constructing the application is not enough: it reports not loaded until Load has run, even
  // with a valid counter in the folder.
  EXPECT_FALSE(again.IsLoaded());
  again.Load();
  EXPECT_EQ(again.GetLevelNumber(), 2);
  EXPECT_FALSE(again.LevelSaved());
}

TEST(GameLevels, TheLastLevelHasNoNext) {
  MemoryStateFolder folder;
  // The third argument caps the levels at 2, so a single NextLevel reaches the last one.
  GameApplication app(folder, {}, 2);
  app.Load();
  EXPECT_TRUE(app.NextLevel());
  // Being on the last level does not mean it was played. With level 2 of 2 and saved=0 there is
  // still something to play; only the mark set by SaveLevel turns the answer to false.
  EXPECT_TRUE(app.HasUnplayedLevel());
  app.SaveLevel();
  EXPECT_FALSE(app.HasUnplayedLevel());
  EXPECT_FALSE(app.NextLevel());
  EXPECT_EQ(app.GetLevelNumber(), 2);
}

TEST(GameLevels, AnUnreadableCounterIsKeptAsideAndAFreshOneStarts) {
  Engine engine;  // the trace and log lines go to it
  // Each entry breaks the stored form differently: no fields, a level below 1, a missing saved
  // line, a level that is not a number, and an extra line after two good ones.
  for (const char* bad : {"garbage", "level=0\nsaved=0\n", "level=3\n", "level=x\nsaved=1\n", "level=2\nsaved=0\nmore=1\n"}) {
    // A new folder for every case keeps the copies from piling up, so the kept name ends in 1 each
    // time.
    MemoryStateFolder folder;
    folder.WriteText("level.txt", bad);
    test::LogCapture log;
    GameApplication app(folder);
    app.Load();
    EXPECT_EQ(app.GetLevelNumber(), 1) << bad;
    // A missing copy becomes an empty string, which equals none of the cases, so the check fails
    // plainly instead of reading an empty optional.
    EXPECT_EQ(folder.ReadText("level.txt.damaged-1").value_or(""), bad);
    EXPECT_EQ(*folder.ReadText("level.txt"), "level=1\nsaved=0\n");
    EXPECT_TRUE(log.Has("level counter unreadable")) << bad;
  }
  MemoryStateFolder folder;
  // A well-formed number past the cap is not treated as damage: 50 in a game of 10 levels loads as
  // level 10.
  folder.WriteText("level.txt", "level=50\nsaved=1\n");
  GameApplication capped(folder, {}, 10);
  capped.Load();
  EXPECT_EQ(capped.GetLevelNumber(), 10);
}

// On disk: every damaged counter keeps its own copy, a huge one is moved (never read or copied),
// and a folder where the file belongs is moved aside so counting can start again.
TEST(GameLevels, DamagedCountersOnDiskAreEachKeptAndNeverReadWhole) {
  Engine engine;  // the trace and log lines go to it
  // The process id keeps test runs going on at the same time out of each other's folder;
  // remove_all clears what an earlier run with the same id may have left.
  auto dir = std::filesystem::temp_directory_path() / ("sb_levels_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  DiskStateFolder folder(dir.string());
  // Lists every entry whose name begins with the kept prefix, folders included. Searching
  // backwards from position 0 can match only at the start of the name, so level.txt itself is not
  // counted.
  auto kept = [&] {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().filename().string().rfind("level.txt.damaged-", 0) == 0) names.push_back(e.path().string());
    return names;
  };
  // One whole start of the game over whatever now lies at level.txt. It leaves a fresh, valid
  // counter there, which the next step has to damage or replace before calling this again.
  auto load = [&] {
    test::LogCapture log;
    GameApplication app(folder);
    app.Load();
    EXPECT_EQ(app.GetLevelNumber(), 1);
    EXPECT_TRUE(log.Has("kept aside as level.txt.damaged-"));
    EXPECT_EQ(*folder.ReadText("level.txt"), "level=1\nsaved=0\n");
  };
  ASSERT_TRUE(folder.WriteText("level.txt", "first damage"));
  load();
  ASSERT_TRUE(folder.WriteText("level.txt", "second damage"));
  load();
  ASSERT_EQ(kept().size(), 2u) << "the second damaged counter must not replace the first kept one";
  std::set<std::string> contents;
  // Directory order is unspecified, so the two copies are compared as a set of contents and not by
  // their numbers.
  for (auto& k : kept()) contents.insert(*Files::ReadAll(k));
  EXPECT_EQ(contents, (std::set<std::string>{"first damage", "second damage"}));

  // A sparse 600 MB file: moved aside whole, with nothing read into memory.
  std::filesystem::resize_file(dir / "level.txt", 600ull << 20);
  // The file now begins with the fresh counter from the previous load, followed by zero bytes up
  // to the new size.
  load();
  ASSERT_EQ(kept().size(), 3u);
  uintmax_t largest = 0;
  // The biggest kept entry must still have the full 600 << 20 = 629145600 bytes, which shows that
  // the move cut nothing off.
  for (auto& k : kept()) largest = std::max(largest, std::filesystem::file_size(k));
  EXPECT_EQ(largest, 600ull << 20);

  // The regular file has to go first, since a directory cannot be created where a file of that
  // name exists. The inner folder makes the obstacle non-empty, so removing it as an empty
  // directory would not work.
  std::filesystem::remove(dir / "level.txt");
  std::filesystem::create_directories(dir / "level.txt" / "inside");
  load();
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "level.txt"));
  // The fourth entry is the folder itself, moved under a kept name like the damaged files before
  // it.
  ASSERT_EQ(kept().size(), 4u);
  std::filesystem::remove_all(dir);
}

TEST(GameLevels, AFailingFolderKeepsTheCountForTheRun) {
  Engine engine;  // the trace and log lines go to it
  MemoryStateFolder folder;
  // Set before the application exists, so the very first store during Load already fails.
  folder.failWrites = true;
  test::LogCapture log;
  GameApplication app(folder);
  app.Load();
  // The result tells whether there was a next level, not whether the counter was stored: the move
  // to level 2 holds in memory although the write failed.
  EXPECT_TRUE(app.NextLevel());
  EXPECT_EQ(app.GetLevelNumber(), 2);
  EXPECT_TRUE(log.Has("cannot store the level counter"));
}

// ---- analytics ----

TEST(GameAnalytics, OneJsonLineAndOneTraceLinePerEvent) {
  Engine engine;  // the trace lines go to it
  MemoryStateFolder folder;
  TrackingManager tracking(&folder);
  TraceCapture trace;
  // Fixes the frame at 12 and the time at 1.5, the values expected as "f" and "t" below. The time
  // is written with four decimals.
  Trace::Of(engine).SetClock(12, 1.5);
  tracking.SendEvent("level_attempts_1", "Level_1");
  // The value holds a quote, a backslash and a newline. Each must come out escaped, because a raw
  // newline would split one event over two lines of the file.
  tracking.SendEvent(events::NewPlayerLoggedIn, "Al \"the\" \\ one\nx");
  EXPECT_EQ(*folder.ReadText("analytics.jsonl"),
            "{\"t\":1.5000,\"name\":\"level_attempts_1\",\"value\":\"Level_1\"}\n"
            "{\"t\":1.5000,\"name\":\"NewPlayerLoggedIn\",\"value\":\"Al \\\"the\\\" \\\\ one\\nx\"}\n");
  auto lines = trace.Lines("\"ev\":\"analytics\"");
  ASSERT_EQ(lines.size(), 2u);
  // The trace line carries the frame number and the "ev" tag, which the line in analytics.jsonl
  // does not have.
  EXPECT_EQ(lines[0], "{\"f\":12,\"t\":1.5000,\"ev\":\"analytics\",\"name\":\"level_attempts_1\",\"value\":\"Level_1\"}");
  EXPECT_EQ(tracking.SentCount(), 2u);
}

TEST(GameAnalytics, EventNamesAndValues) {
  EXPECT_EQ(events::LevelAttempts(3), "level_attempts_3");
  EXPECT_EQ(events::CompletedLevel(3), "completed_level_3");
  EXPECT_EQ(events::LevelValue(3), "Level_3");
}

TEST(GameAnalytics, AFailingFolderIsReportedOnceAndEventsAreStillTraced) {
  Engine engine;  // the trace and log lines go to it
  MemoryStateFolder folder;
  folder.failWrites = true;
  TrackingManager tracking(&folder);
  TraceCapture trace;
  test::LogCapture log;
  tracking.SendEvent("a");
  tracking.SendEvent("b");
  // Two appends failed but only the first was logged, while both events still reached the trace.
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(trace.Lines("\"ev\":\"analytics\"").size(), 2u);
  // Without a folder the manager has nowhere to append, so the trace is the event's only
  // destination; the count goes from 2 to 3.
  TrackingManager traceOnly;
  traceOnly.SendEvent("c");
  EXPECT_EQ(trace.Lines("\"ev\":\"analytics\"").size(), 3u);
}

TEST(GameStateFolder, DiskFilesStayInsideTheFolder) {
  auto dir = std::filesystem::temp_directory_path() / ("sb_state_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // Neither directory exists at this point, so both must be made before the first append can
  // succeed.
  DiskStateFolder folder((dir / "nested").string());
  EXPECT_FALSE(folder.ReadText("level.txt").has_value());
  ASSERT_TRUE(folder.AppendLine("analytics.jsonl", "{\"a\":1}"));
  ASSERT_TRUE(folder.AppendLine("analytics.jsonl", "{\"b\":2}"));
  EXPECT_EQ(*folder.ReadText("analytics.jsonl"), "{\"a\":1}\n{\"b\":2}\n");
  ASSERT_TRUE(folder.WriteText("level.txt", "one"));
  ASSERT_TRUE(folder.WriteText("level.txt", "two"));
  EXPECT_EQ(*folder.ReadText("level.txt"), "two");
  // Replacing the text must not leave a temporary file beside the target.
  EXPECT_FALSE(std::filesystem::exists(dir / "nested" / "level.txt.tmp"));
  // Names must be plain file names: empty, the dot names and anything with a separator of either
  // style are refused by all three calls.
  for (const char* bad : {"", ".", "..", "../escape", "a/b", "a\\b"}) {
    EXPECT_FALSE(folder.WriteText(bad, "x")) << bad;
    EXPECT_FALSE(folder.AppendLine(bad, "x")) << bad;
    EXPECT_FALSE(folder.ReadText(bad).has_value()) << bad;
  }
  // This is where "../escape" would have landed when resolved from the nested folder.
  EXPECT_FALSE(std::filesystem::exists(dir / "escape"));
  std::filesystem::remove_all(dir);
}

// ---- adverts ----

struct GameAdverts : ::testing::Test {
  MemoryStateFolder folder;
  ManualCard card;
  Engine engine;  // the adverts' trace lines go to it
  TraceCapture trace;
  // Declared last, so it is destroyed first, while the folder, card, engine and trace are still
  // alive.
  GameApplication app{folder};
  void SetUp() override {
    // With the manual card an advert stays up until the test calls End, so no frames need to run.
    app.SetAdvertCard(&card);
    app.Load();
  }
  // Cuts each advert line from its "kind" key on, which drops the frame and time, so tests compare
  // only kinds, operations and their order. A line without that key would make substr throw.
  std::vector<std::string> Ops() {
    std::vector<std::string> out;
    for (auto& l : trace.Lines("\"ev\":\"advert\"")) {
      auto k = l.find("\"kind\":");
      out.push_back(l.substr(k));
    }
    return out;
  }
  // Includes the closing brace, so a line matches only if nothing follows the operation.
  static std::string Op(std::string_view kind, std::string_view op) {
    return "\"kind\":\"" + std::string(kind) + "\",\"op\":\"" + std::string(op) + "\"}";
  }
};

TEST_F(GameAdverts, InterstitialsAlwaysCallTheirClosedCallback) {
  int closed = 0;
  ASSERT_TRUE(app.IsInterstitialReady());
  app.ShowInterstitial([&] { ++closed; });
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(card.lastSeconds, app.Adverts().interstitialSeconds);
  EXPECT_FALSE(app.IsInterstitialReady()) << "one advert at a time";
  app.ShowInterstitial([&] { ++closed; });  // refused while one is up
  // The refused request ran its callback at once, while the first advert is still up. The first
  // callback waits for End, which brings the count to 2.
  EXPECT_EQ(closed, 1);
  card.End(false);
  EXPECT_EQ(closed, 2);

  app.SetAdvertSettings({RewardedMode::ready, InterstitialMode::never});
  EXPECT_FALSE(app.IsInterstitialReady());
  app.ShowInterstitial([&] { ++closed; });
  app.ShowInterstitial();  // no callback at all is fine
  EXPECT_EQ(closed, 3);
  EXPECT_EQ(card.presented, 1);
  // The first "fail" is the refused second request, so it falls between the "show" and "closed" of
  // the advert already up. The last two come from the requests made in never mode.
  EXPECT_EQ(Ops(), (std::vector<std::string>{Op("interstitial", "show"), Op("interstitial", "fail"),
                                             Op("interstitial", "closed"), Op("interstitial", "fail"),
                                             Op("interstitial", "fail")}));
}

TEST_F(GameAdverts, RewardedReportsTrueOnlyWhenWatchedToTheEnd) {
  std::vector<bool> results;
  int closed = 0;
  auto record = [&](bool ok) { results.push_back(ok); };
  app.ShowRewardedVideo(record, [&] { ++closed; });
  EXPECT_EQ(card.lastSeconds, app.Adverts().rewardedSeconds);
  card.End(true);
  app.ShowRewardedVideo(record);
  card.End(false);
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
  // Still 1, because the second request passed no closed callback.
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Ops(), (std::vector<std::string>{Op("rewarded", "show"), Op("rewarded", "reward"), Op("rewarded", "closed"),
                                             Op("rewarded", "show"), Op("rewarded", "closed")}));
}

TEST_F(GameAdverts, NeverAndFailModesGrantNothing) {
  std::vector<bool> results;
  auto record = [&](bool ok) { results.push_back(ok); };
  app.SetAdvertSettings({RewardedMode::fail, InterstitialMode::ready});
  EXPECT_TRUE(app.IsRewardedVideoReady()) << "a failing video still reports ready";
  app.ShowRewardedVideo(record);
  app.SetAdvertSettings({RewardedMode::never, InterstitialMode::ready});
  EXPECT_FALSE(app.IsRewardedVideoReady());
  app.ShowRewardedVideo(record);
  EXPECT_EQ(results, (std::vector<bool>{false, false}));
  // Neither mode puts a card on screen: the callback gets false straight from the request.
  EXPECT_EQ(card.presented, 0);
  EXPECT_EQ(Ops(), (std::vector<std::string>{Op("rewarded", "fail"), Op("rewarded", "fail")}));
}

TEST_F(GameAdverts, RewardedLoadedCallbacks) {
  GameApplication fresh(folder, {RewardedMode::never, InterstitialMode::ready});
  fresh.SetAdvertCard(&card);
  int a = 0, b = 0;
  int idA = fresh.RegisterRewardedLoadedCallback([&] { ++a; });
  // Declared ahead of the registration so that the lambda can capture it by reference and read the
  // id assigned afterwards. This works because the callback is not run during registration.
  int idB = 0;
  idB = fresh.RegisterRewardedLoadedCallback([&] {
    ++b;
    fresh.UnregisterRewardedLoadedCallback(idB);  // unregistering from inside is safe
  });
  fresh.Load();
  EXPECT_EQ(a + b, 0) << "nothing is ready";
  // Going from never to ready calls both callbacks once, and the second removes itself during that
  // call.
  fresh.SetAdvertSettings({RewardedMode::ready, InterstitialMode::ready});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  fresh.ShowRewardedVideo([](bool) {});
  card.End(true);
  EXPECT_EQ(a, 2) << "the next video is ready after one was used";
  EXPECT_EQ(b, 1);
  fresh.UnregisterRewardedLoadedCallback(idA);
  fresh.ShowRewardedVideo([](bool) {});
  card.End(true);
  EXPECT_EQ(a, 2);
}

TEST(GameAdvertFlags, FlagWords) {
  EXPECT_EQ(ParseRewardedMode("ready"), RewardedMode::ready);
  EXPECT_EQ(ParseRewardedMode("never"), RewardedMode::never);
  EXPECT_EQ(ParseRewardedMode("fail"), RewardedMode::fail);
  EXPECT_FALSE(ParseRewardedMode("Ready").has_value());
  EXPECT_EQ(ParseInterstitialMode("never"), InterstitialMode::never);
  // Interstitials have no failing mode, so a word valid for rewarded videos is refused here.
  EXPECT_FALSE(ParseInterstitialMode("fail").has_value());
}

TEST_F(GameAdverts, BannerShowsOnce) {
  EXPECT_FALSE(app.IsBannerShown());
  app.ShowBanner();
  app.ShowBanner();
  EXPECT_TRUE(app.IsBannerShown());
  EXPECT_EQ(Ops(), std::vector<std::string>{Op("banner", "show")});
}

// ---- the default countdown card ----

struct GameCountdownCard : ::testing::Test {
  Engine engine{1};
  MemoryStateFolder folder;
  GameApplication app{folder};
  // No advert card is set, so the application makes its own countdown card when an advert is
  // shown.
  void SetUp() override {
    engine.RegisterScene(1, "game", [](Engine& e) { e.Create("Scene"); });
    engine.LoadScene(1);
    app.Load();
  }
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame, so a product that falls just short of an
    // integer does not lose one: 4.5 s gives 270 frames.
    for (int i = 0; i < int(seconds * 60 + 0.5); ++i) engine.Frame(1.0 / 60);
  }
};

TEST_F(GameCountdownCard, CompletesAfterItsCountdownInRealTimeEvenWhenPaused) {
  // Scaled time stands still from here on, so a countdown that used it would never end.
  engine.SetTimeScale(0);
  std::vector<bool> results;
  app.ShowRewardedVideo([&](bool ok) { results.push_back(ok); });
  auto* card = engine.FindComponent<CountdownAdvertCard>();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->SecondsLeft(), 5);
  Run(4.5);
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(app.AdvertShowing());
  // 36 frames after the first 270 make 306, or 5.1 s, just past the 5 s countdown.
  Run(0.6);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_FALSE(app.AdvertShowing());
}

TEST_F(GameCountdownCard, ClosingEarlyGrantsNothing) {
  std::vector<bool> results;
  app.ShowRewardedVideo([&](bool ok) { results.push_back(ok); });
  Run(1);
  engine.FindComponent<CountdownAdvertCard>()->Close();
  EXPECT_EQ(results, std::vector<bool>{false});
  // Runs to 6 s in all, past the moment the countdown would have ended by itself.
  Run(5);
  EXPECT_EQ(results.size(), 1u) << "the countdown of a closed card does not fire again";
}

TEST_F(GameCountdownCard, SurvivesASceneLoadAndStillClosesWhenDestroyed) {
  int closed = 0;
  app.ShowInterstitial([&] { ++closed; });
  engine.ReloadScene();
  Run(1);
  auto* card = engine.FindComponent<CountdownAdvertCard>();
  ASSERT_NE(card, nullptr) << "the card outlives the scene";
  EXPECT_EQ(closed, 0);
  engine.Destroy(card->GetObject());
  // Six frames give the destruction time to take effect before the callback is checked.
  Run(0.1);
  EXPECT_EQ(closed, 1) << "a destroyed card still ends its advert";
  app.ShowInterstitial([&] { ++closed; });  // a new card is made on demand
  // 186 frames are enough for the interstitial's countdown, which was still running after 1 s
  // above.
  Run(3.1);
  EXPECT_EQ(closed, 2);
}

// ---- cross promotion and the publisher log ----

TEST(GameCrossPromo, ButtonIsShownAndOpensTheMoreGamesCard) {
  Engine engine{1};
  Object* button = engine.Create("CrossPromoButton");
  // Hidden first, so that the check below proves UpdateButton showed it.
  button->SetActive(false);
  CrossPromo promo;
  int cards = 0;
  promo.showMoreGamesCard = [&] { ++cards; };
  promo.UpdateButton(button, true);
  EXPECT_TRUE(button->ActiveSelf());
  EXPECT_TRUE(promo.NativeAdsAllowed());
  EXPECT_EQ(promo.Button(), button);
  promo.OpenMoreGames();
  EXPECT_EQ(cards, 1);
  // A null button also replaces the remembered one, so the promotion does not keep a pointer to
  // the old button.
  promo.UpdateButton(nullptr, true);  // no button in this scene: harmless
  EXPECT_EQ(promo.Button(), nullptr);
}

TEST(GameCrossPromo, LoggerWritesOnlyOnceEnabled) {
  Engine engine;  // the trace and log lines go to it
  test::LogCapture log;
  // The switch is shared by the whole process, so the test sets it explicitly and turns it off
  // again at the end.
  Logger::EnableLog = false;
  Logger::Log("hidden");
  Logger::EnableLog = true;
  Logger::Log("shown");
  Logger::EnableLog = false;
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "publisher: shown");
}

}  // namespace
}  // namespace sb::game
