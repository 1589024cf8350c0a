/*
 * Keeps the level counter in step with its file and carries each advert from request to callback.
 * Load has to come first: until it sets loaded_, both ready checks answer false and a show request
 * is answered at once as not shown. After that a request passes its ready check and goes through
 * Present, which raises showing_ until the card reports its end and so keeps a second advert out.
 * SaveLevel and NextLevel write the counter as soon as they change it.
 */
#include "game/services/game_application.h"

#include <charconv>
#include <memory>
#include <sstream>

#include "engine/core/core.h"
#include "game/services/cross_promo.h"

namespace sb::game {
namespace {
constexpr std::string_view kTag = "services";

void TraceAdvert(AdvertKind kind, std::string_view op) {
  TraceEvent("advert").Str("kind", AdvertKindName(kind)).Str("op", op).Emit();
}

// Returned by reference, so SetInstance and the destructor assign the installed pointer through
// it.
GameApplication*& InstalledApp() {
  static GameApplication* app = nullptr;
  return app;
}

// "level=N" and "saved=0|1" lines; anything else makes the file unreadable.
bool ParseCounter(std::string_view text, int32_t& level, bool& saved) {
  bool haveLevel = false, haveSaved = false;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    auto eq = line.find('=');
    if (eq == std::string::npos) return false;
    std::string_view key(line.data(), eq), value(line.data() + eq + 1, line.size() - eq - 1);
    int v = 0;
    auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    // The whole value must be a number: "12x" stops the parse before the end and is refused, and
    // so is a number too large for int.
    if (ec != std::errc() || p != value.data() + value.size()) return false;
    if (key == "level" && v >= 1) { level = v; haveLevel = true; }
    else if (key == "saved" && (v == 0 || v == 1)) { saved = v == 1; haveSaved = true; }
    else return false;
  }
  // Both keys are required, so a file cut off after "level=5" counts as unreadable. Of a repeated
  // key the last line wins.
  return haveLevel && haveSaved;
}
}  // namespace

std::optional<RewardedMode> ParseRewardedMode(std::string_view w) {
  if (w == "ready") return RewardedMode::ready;
  if (w == "never") return RewardedMode::never;
  if (w == "fail") return RewardedMode::fail;
  return std::nullopt;
}

std::optional<InterstitialMode> ParseInterstitialMode(std::string_view w) {
  if (w == "ready") return InterstitialMode::ready;
  if (w == "never") return InterstitialMode::never;
  return std::nullopt;
}

GameApplication::GameApplication(StateFolder& folder, AdvertSettings adverts, int32_t levelCount)
    : folder_(&folder), adverts_(adverts), levelCount_(levelCount < 1 ? 1 : levelCount),
      alive_(std::make_shared<bool>(true)) {}

GameApplication::~GameApplication() {
  // Clears the pointer only while it still points here; an application installed later stays in
  // place.
  if (InstalledApp() == this) InstalledApp() = nullptr;
}

GameApplication& GameApplication::Instance() {
  // The fallback application keeps a pointer to its folder, so the folder is declared first:
  // statics are destroyed in reverse order, and the folder goes last.
  if (GameApplication* app = InstalledApp()) return *app;
  static MemoryStateFolder fallbackFolder;
  static GameApplication fallback(fallbackFolder);
  return fallback;
}
void GameApplication::SetInstance(GameApplication* app) { InstalledApp() = app; }

// ---- loading ----
void GameApplication::Load() {
  levelNumber_ = 1;
  levelSaved_ = false;
  // The counter is two short lines: anything larger is damage and is never read whole.
  auto text = folder_->ReadText(kLevelFile, kMaxCounterBytes);
  int32_t level = 1;
  bool saved = false;
  if (text && ParseCounter(*text, level, saved)) {
    // A counter past the end is held at the last level: 120 in the file with 100 levels loads as
    // 100.
    levelNumber_ = level > levelCount_ ? levelCount_ : level;
    levelSaved_ = saved;
  } else if (text || folder_->Exists(kLevelFile)) {
    // Unparsable, oversized, unreadable or a folder: keep it for a look later, count afresh.
    if (auto kept = folder_->MoveAside(kLevelFile, "damaged"))
      LogWarn(kTag, "level counter unreadable; kept aside as ", *kept, ", starting at level 1");
    else
      LogWarn(kTag, "level counter unreadable and could not be moved aside; starting at level 1");
    WriteCounter();
  }
  // Set before the check below, because IsRewardedVideoReady answers false until it is true.
  loaded_ = true;
  Logger::Log("GameApplication loaded, level " + std::to_string(levelNumber_));
  if (IsRewardedVideoReady()) NotifyRewardedLoaded();
}

// ---- levels ----
std::string GameApplication::GetLevelName() const { return "Level_" + std::to_string(levelNumber_); }

void GameApplication::StartLevel() {
  levelStarted_ = true;
  Logger::Log("StartLevel " + GetLevelName());
}

void GameApplication::SaveLevel() {
  levelSaved_ = true;
  WriteCounter();
  Logger::Log("SaveLevel " + GetLevelName());
}

bool GameApplication::NextLevel() {
  // On the last level nothing is touched, so its saved flag stays and HasUnplayedLevel can still
  // report that all is done.
  if (levelNumber_ >= levelCount_) return false;
  ++levelNumber_;
  levelSaved_ = false;
  levelStarted_ = false;
  WriteCounter();
  return true;
}

// With 3 levels this turns false only at level 3 once it is saved; level 2 saved still leaves
// level 3 to play.
bool GameApplication::HasUnplayedLevel() const { return !levelSaved_ || levelNumber_ < levelCount_; }

void GameApplication::WriteCounter() {
  std::string text = "level=" + std::to_string(levelNumber_) + "\nsaved=" + (levelSaved_ ? "1" : "0") + "\n";
  if (!folder_->WriteText(kLevelFile, text)) LogWarn(kTag, "cannot store the level counter; it is kept for this run");
}

// ---- adverts ----
bool GameApplication::IsInterstitialReady() const {
  return loaded_ && !showing_ && adverts_.interstitial == InterstitialMode::ready;
}

void GameApplication::ShowInterstitial(std::function<void()> callbackClosed) {
  if (!IsInterstitialReady()) {
    TraceAdvert(AdvertKind::interstitial, "fail");
    if (callbackClosed) callbackClosed();
    return;
  }
  TraceAdvert(AdvertKind::interstitial, "show");
  // The watched flag is ignored: an interstitial closed early ends the same way as one that ran
  // out.
  Present(AdvertKind::interstitial, adverts_.interstitialSeconds, [cb = std::move(callbackClosed)](bool) {
    TraceAdvert(AdvertKind::interstitial, "closed");
    if (cb) cb();
  });
}

bool GameApplication::IsRewardedVideoReady() const {
  return loaded_ && !showing_ && adverts_.rewarded != RewardedMode::never;
}

void GameApplication::ShowRewardedVideo(std::function<void(bool)> rewardedCallback, std::function<void()> closedCallback) {
  // Captures the callbacks by reference, so it may run only before they are moved into the lambda
  // below.
  auto fail = [&] {
    TraceAdvert(AdvertKind::rewarded, "fail");
    if (rewardedCallback) rewardedCallback(false);
    if (closedCallback) closedCallback();
  };
  if (!IsRewardedVideoReady() || adverts_.rewarded == RewardedMode::fail) {
    fail();
    return;
  }
  TraceAdvert(AdvertKind::rewarded, "show");
  Present(AdvertKind::rewarded, adverts_.rewardedSeconds,
          [this, rewarded = std::move(rewardedCallback), closed = std::move(closedCallback)](bool watched) {
            if (watched) TraceAdvert(AdvertKind::rewarded, "reward");
            TraceAdvert(AdvertKind::rewarded, "closed");
            if (rewarded) rewarded(watched);
            if (closed) closed();
            // The next video is loaded as soon as one was used.
            if (IsRewardedVideoReady()) NotifyRewardedLoaded();
          });
}

int GameApplication::RegisterRewardedLoadedCallback(std::function<void()> callback) {
  // Ids count up and are not handed out again, so unregistering an old id a second time cannot
  // remove a newer callback.
  int id = nextCallbackId_++;
  loadedCallbacks_.push_back({id, std::move(callback)});
  return id;
}

void GameApplication::UnregisterRewardedLoadedCallback(int id) {
  std::erase_if(loadedCallbacks_, [id](const LoadedCallback& c) { return c.id == id; });
}

void GameApplication::NotifyRewardedLoaded() {
  // Works from a copy of the ids, since callbacks may change the list while it is walked. One
  // registered during the round waits for the next.
  std::vector<int> ids;
  for (auto& c : loadedCallbacks_) ids.push_back(c.id);
  // A callback may unregister itself or others: look each one up again before calling it.
  for (int id : ids) {
    for (auto& c : loadedCallbacks_) {
      if (c.id != id) continue;
      // Called through a copy, because a callback that unregisters itself destroys the stored
      // function while it runs. The break matters as well: after the call the loop's iterators may
      // no longer be valid.
      auto fn = c.fn;
      if (fn) fn();
      break;
    }
  }
}

void GameApplication::ShowBanner() {
  if (bannerShown_) return;
  bannerShown_ = true;
  TraceAdvert(AdvertKind::banner, "show");
}

void GameApplication::HideBanner() {
  if (!bannerShown_) return;
  bannerShown_ = false;
  TraceAdvert(AdvertKind::banner, "closed");
}

void GameApplication::SetAdvertSettings(const AdvertSettings& adverts) {
  // Only a change from not ready to ready is announced. Going from never to ready notifies; going
  // from ready to fail does not, as both count as ready. While a card is up neither check is true,
  // and the end of a rewarded video does the notifying.
  bool wasReady = IsRewardedVideoReady();
  adverts_ = adverts;
  if (!wasReady && IsRewardedVideoReady()) NotifyRewardedLoaded();
}

AdvertCard* GameApplication::Card() {
  // An installed card goes before the one made here. It is held as a raw pointer, so its owner
  // must keep it alive or take it out with SetAdvertCard(nullptr).
  if (card_) return card_;
  if (ownCard_) return ownCard_.Get();
  if (!Engine::HasCurrent()) return nullptr;
  Object* obj = Engine::Current().Create("AdvertCard");
  obj->SetSurvivesSceneLoad(true);
  CountdownAdvertCard* card = obj->Add<CountdownAdvertCard>();
  ownCard_ = card;
  return card;
}

void GameApplication::Present(AdvertKind kind, float seconds, AdvertCard::Done done) {
  AdvertCard* card = Card();
  if (!card) {
    done(true);  // nothing to show the card on: it is over at once
    return;
  }
  // Raised before the card is asked, so that a card ending inside the call still leaves it false.
  showing_ = true;
  std::weak_ptr<bool> alive = alive_;
  card->Present(kind, seconds, [this, alive, done = std::move(done)](bool watched) {
    if (alive.expired()) return;  // the services are gone (shutting down): nobody to tell
    // Cleared before done runs, so a callback finds the slot free and may ask for the next advert
    // straight away.
    showing_ = false;
    done(watched);
  });
}

}  // namespace sb::game
