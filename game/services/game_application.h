// GameApplication: the publisher's level counter and adverts, in their desktop form.
//
// Levels: a counter of publisher levels kept in the state folder ("level.txt"): the current
// level's number (from 1), whether it was saved (won), and a fixed count of levels. A missing file
// starts at level 1; an unreadable one (unparsable, oversized, a folder) is moved aside under a
// name of its own ("level.txt.damaged-<when>") and a fresh count starts.
// Adverts: no network serves them here, so their readiness and outcome are settings (the runner's
// --interstitial and --rewarded flags) and a shown advert is a full-screen card (AdvertCard):
//   interstitial ready  -> card shown, closed callback when it ends;
//   interstitial never  -> not ready; a request still calls the closed callback at once;
//   rewarded ready      -> card shown; rewarded(true) only when watched to the end;
//   rewarded never      -> not ready; a request reports rewarded(false) at once;
//   rewarded fail       -> reports ready, but showing fails: rewarded(false).
// Every advert step writes an `advert` trace line (kind interstitial|rewarded|banner, op
// show|closed|reward|fail). Callbacks run on the main loop, possibly after a scene load: capture
// weak handles, not raw pointers to scene objects. Only one advert shows at a time; a request
// while one is up is answered at once as not shown. A card that ends after its GameApplication
// is gone (shutdown) tells nobody.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "game/services/advert_card.h"
#include "game/services/state_folder.h"

namespace sb::game {

enum class RewardedMode { ready, never, fail };
enum class InterstitialMode { ready, never };

// The runner's flag words: "ready", "never", "fail" (rewarded only). Nothing for any other word.
std::optional<RewardedMode> ParseRewardedMode(std::string_view word);
std::optional<InterstitialMode> ParseInterstitialMode(std::string_view word);

struct AdvertSettings {
  RewardedMode rewarded = RewardedMode::ready;
  InterstitialMode interstitial = InterstitialMode::ready;
  float interstitialSeconds = 3.0f;  // countdown of an interstitial card
  float rewardedSeconds = 5.0f;      // a rewarded card must run this long to pay
};

class GameApplication {
 public:
  static constexpr int32_t kDefaultLevelCount = 9999;
  static constexpr std::string_view kLevelFile = "level.txt";
  static constexpr size_t kMaxCounterBytes = 4096;

  explicit GameApplication(StateFolder& folder, AdvertSettings adverts = {}, int32_t levelCount = kDefaultLevelCount);
  ~GameApplication();
  GameApplication(const GameApplication&) = delete;
  GameApplication& operator=(const GameApplication&) = delete;

  // The services the game calls (the runner installs them; until then a memory-backed one).
  static GameApplication& Instance();
  static void SetInstance(GameApplication* app);

  // ---- loading ----
  void Load();  // reads the level counter; loaded at once
  bool IsLoaded() const { return loaded_; }

  // ---- levels ----
  int32_t GetLevelNumber() const { return levelNumber_; }
  int32_t GetLevelIndex() const { return levelNumber_ - 1; }
  std::string GetLevelName() const;  // "Level_" + number
  void StartLevel();
  void SaveLevel();  // the current level was won
  // Advances to the next level; false (nothing changes) when no level is left.
  bool NextLevel();
  bool HasUnplayedLevel() const;
  bool LevelStarted() const { return levelStarted_; }
  bool LevelSaved() const { return levelSaved_; }

  // ---- adverts ----
  bool IsInterstitialReady() const;
  // `callbackClosed` (may be empty) is called exactly once when the advert is over, also when
  // none could be shown.
  void ShowInterstitial(std::function<void()> callbackClosed = {});
  bool IsRewardedVideoReady() const;
  // `rewardedCallback(true)` only when the video was watched to the end; false grants nothing.
  // `closedCallback` (usually empty) follows when the card is gone.
  void ShowRewardedVideo(std::function<void(bool)> rewardedCallback, std::function<void()> closedCallback = {});
  // Called whenever a rewarded video becomes ready. Returns an id for Unregister.
  int RegisterRewardedLoadedCallback(std::function<void()> callback);
  void UnregisterRewardedLoadedCallback(int id);
  // The banner along the bottom of the screen (BannerView draws it): shown from the splash on,
  // hidden when asked. Each is a no-op when the banner already is that way.
  void ShowBanner();
  void HideBanner();
  bool IsBannerShown() const { return bannerShown_; }
  bool AdvertShowing() const { return showing_; }

  // ---- settings ----
  const AdvertSettings& Adverts() const { return adverts_; }
  void SetAdvertSettings(const AdvertSettings& adverts);
  // The card adverts are shown on. Without one, a CountdownAdvertCard is created on a root object
  // that survives scene loads; with no engine running the card completes at once.
  void SetAdvertCard(AdvertCard* card) { card_ = card; }

 private:
  void WriteCounter();
  void Present(AdvertKind kind, float seconds, AdvertCard::Done done);
  void NotifyRewardedLoaded();
  AdvertCard* Card();

  StateFolder* folder_;
  AdvertSettings adverts_;
  int32_t levelCount_;
  int32_t levelNumber_ = 1;
  bool levelSaved_ = false;
  bool levelStarted_ = false;
  bool loaded_ = false;
  bool bannerShown_ = false;
  bool showing_ = false;
  AdvertCard* card_ = nullptr;
  Ref<CountdownAdvertCard> ownCard_;
  struct LoadedCallback {
    int id;
    std::function<void()> fn;
  };
  std::vector<LoadedCallback> loadedCallbacks_;
  int nextCallbackId_ = 1;
  std::shared_ptr<bool> alive_;  // callbacks of a card outliving this object check it
};

}  // namespace sb::game
