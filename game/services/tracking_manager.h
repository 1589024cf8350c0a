// TrackingManager: the publisher's analytics, in its desktop form.
//
// Every event is written as one JSON line to "analytics.jsonl" in the state folder
// ({"t":<run seconds>,"name":...,"value":...}) and traced as an `analytics` line. Names and values
// are JSON-escaped, so a value that comes from outside (a display name) cannot break a line. A
// failing write is logged once and the game goes on; the trace still gets the event.
// The event names the game sends are gathered in `events`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/services/state_folder.h"

namespace sb::game {

namespace events {
// "level_attempts_" + n when round one starts; "completed_level_" + n on a won match; both valued
// "Level_" + n.
std::string LevelAttempts(int32_t n);
std::string CompletedLevel(int32_t n);
std::string LevelValue(int32_t n);
inline constexpr std::string_view InterstitialSnapUser = "InterstitialSnapUser";
inline constexpr std::string_view InterstitialNoSnapUser = "InterstitialNoSnapUser";
inline constexpr std::string_view RVSnapUser = "RVSnapUser";
inline constexpr std::string_view RVNoSnapUser = "RVNoSnapUser";
inline constexpr std::string_view SkippedLevelRV = "SkippedLevelRV";
inline constexpr std::string_view GetKeyRV = "GetKeyRV";
inline constexpr std::string_view GetCoinsShopRV = "GetCoinsShopRV";
inline constexpr std::string_view GetCoinsStartPanelRV = "GetCoinsStartPanelRV";
inline constexpr std::string_view StartBiggerRV = "StartBiggerRV";
inline constexpr std::string_view TripleCoinsLCPanelRV = "TripleCoinsLCPanelRV";
inline constexpr std::string_view GetExtraAmountLCPanelRV = "GetExtraAmountLCPanelRV";
inline constexpr std::string_view LeagueGamesGetExtraRV = "LeagueGamesGetExtraRV";
inline constexpr std::string_view UnlockPowerupTopRV = "UnlockPowerupTopRV";
inline constexpr std::string_view UnlockPowerupBottomRV = "UnlockPowerupBottomRV";
inline constexpr std::string_view IncentiveButtonClicked = "IncentiveButtonClicked";
inline constexpr std::string_view SnapLoginPressed = "SnapLoginPressed";
inline constexpr std::string_view CreativeKitShare = "CreativeKitShare";
inline constexpr std::string_view NewPlayerLoggedIn = "NewPlayerLoggedIn";  // valued with the display name
}  // namespace events

class TrackingManager {
 public:
  static constexpr std::string_view kFile = "analytics.jsonl";

  // Without a folder, events are traced only.
  explicit TrackingManager(StateFolder* folder = nullptr) : folder_(folder) {}
  ~TrackingManager();
  TrackingManager(const TrackingManager&) = delete;
  TrackingManager& operator=(const TrackingManager&) = delete;

  static TrackingManager& Instance();
  static void SetInstance(TrackingManager* tracking);

  // `level` is part of the publisher's call; the game always passes none.
  void SendEvent(std::string_view eventName, std::string_view eventValue = "1",
                 std::optional<int32_t> level = std::nullopt);
  uint64_t SentCount() const { return sent_; }
  // The line written for one event (without the newline).
  static std::string EventLine(double runSeconds, std::string_view name, std::string_view value);

 private:
  StateFolder* folder_;
  uint64_t sent_ = 0;
  bool warned_ = false;
};

}  // namespace sb::game
