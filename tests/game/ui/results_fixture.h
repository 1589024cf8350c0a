// A test scene for the result screens: an engine, a store of its own, the panels built on a
// canvas, and a host that records what the screens asked of the director.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/shell/economy.h"
#include "game/ui/result_panels.h"
#include "game/ui/results_host.h"
#include "tests/game/test_support.h"

namespace sb::game::test {

// Stands in for the director and lets a test drive the result panels frame by frame. A test fills
// in the host's fields and the prefs, activates a panel, steps the engine, then reads prefs, texts
// and the recorded calls. The host makes itself the current ResultsHost on construction, and its
// economy works on the same prefs object that the scene installs in the engine, so coins paid can
// be read back by key. Both classes keep time on the engine's unscaled clock, so waits still pass
// when the time scale is zero.
class FakeHost final : public ResultsHost {
 public:
  explicit FakeHost(Prefs& prefs) : economy(Profile(prefs)) { SetCurrent(this); }

  Economy economy;
  int balanceRefreshes = 0;
  int level = 4;
  std::vector<std::string> sounds;
  std::vector<int> vibrations;
  bool rewardedReady = true;
  bool rewardedSucceeds = true;
  std::vector<std::string> rewardedEvents;
  // Index 0 holds the round-one kills, index 1 the round-two kills.
  int kills[2] = {0, 0};
  GameType currentGame = GameType::none;
  std::vector<std::string> survivors;
  int circleRank = 0, circlePoints = 0;
  Object* roundTwoRoot = nullptr;
  Object* arena = nullptr;
  std::vector<Object*> prefabs;
  Object* bitmoji = nullptr;
  bool linked = false;
  Object* levels = nullptr;
  Object* showRoot = nullptr;
  std::vector<std::string> steps;  // flow steps asked for, with the run time
  std::vector<double> stepTimes;
  GameType startedRoundTwo = GameType::none;
  std::vector<float> claimWaits;
  std::string fighterDance;

  // Pushes to both lists together, so an index in one matches the same index in the other; TimeOf
  // depends on that.
  void Step(const std::string& s) {
    steps.push_back(s);
    stepTimes.push_back(Engine::Current().GetTime().unscaledTime);
  }
  int Count(const std::string& s) const { return int(std::count(steps.begin(), steps.end(), s)); }
  // Gives the time of the first matching step, or -1 if it was not asked for.
  double TimeOf(const std::string& s) const {
    for (size_t i = 0; i < steps.size(); ++i)
      if (steps[i] == s) return stepTimes[i];
    return -1;
  }

  Economy& GetEconomy() override { return economy; }
  void RefreshBalanceTexts() override { ++balanceRefreshes; }
  int GetCurrentLevel() override { return level; }
  void PlaySound(std::string_view name, float) override { sounds.emplace_back(name); }
  void VibrateWithAmountAs(int ms) override { vibrations.push_back(ms); }
  bool HasRewardedAds() override { return rewardedReady; }
  // With no video ready it refuses and records nothing. Otherwise the event is logged even if the
  // reward then fails, and the reward runs inside this call, so a test can check its effect on the
  // next line. "+RV" marks calls with sendRV set.
  bool RewardedButton(std::string_view eventName, bool sendRV, std::function<void()> onReward) override {
    if (!rewardedReady) return false;
    rewardedEvents.push_back(std::string(eventName) + (sendRV ? "+RV" : ""));
    if (rewardedSucceeds && onReward) onReward();
    return true;
  }
  int RoundKills(bool roundTwo) override { return kills[roundTwo ? 1 : 0]; }
  GameType CurrentGame() override { return currentGame; }
  std::vector<std::string> RoundTwoSurvivors() override { return survivors; }
  int CircleOfImmunityRank() override { return circleRank; }
  int CircleOfImmunityPoints() override { return circlePoints; }
  Object* RoundTwoRoot() override { return roundTwoRoot; }
  Object* CurrentArena() override { return arena; }
  std::vector<Object*> AvatarPrefabs() override { return prefabs; }
  Object* BitmojiHolder() override { return bitmoji; }
  Object* AvatarBomb(Object* avatar) override { return avatar ? avatar->Find("Bomb") : nullptr; }
  bool AvatarLinked() override { return linked; }
  Object* LevelsRoot() override { return levels; }
  Object* FallShowRoot() override { return showRoot; }
  void PlayerFighterDance(std::string_view state) override { fighterDance = std::string(state); }
  void StartFallDisplay() override { Step("StartFallDisplay"); }
  void BeginRoundSelection() override { Step("BeginRoundSelection"); }
  void StartRoundTwo(GameType t) override {
    Step("StartRoundTwo");
    startedRoundTwo = t;
  }
  void MatchmakingCountdownRoundTwo() override { Step("MatchmakingCountdownRoundTwo"); }
  void ContinueNewButton() override { Step("ContinueNewButton"); }
  void ContinueAfterClaim(float w) override {
    Step("ContinueAfterClaim");
    claimWaits.push_back(w);
  }
  void PanelActive(Object* p, bool on) override {
    if (p) p->SetActive(on);
  }
  Object* loadingPanel = nullptr;
  bool toAnimate = false;
  void ShowPowerupPanel() override { Step("ShowPowerupPanel"); }
  void ContinueButton() override { Step("ContinueButton"); }
  void ChestPanelNoThanks() override { Step("ChestPanelNoThanks"); }
  Object* LoadingPanel() override { return loadingPanel; }
  // Reading the flag clears it, so a second call returns false until a test sets it again.
  bool TakeToAnimate() override {
    bool was = toAnimate;
    toAnimate = false;
    return was;
  }
};

struct ResultsScene {
  // The prefs must be in the engine before the panels are built and shown. The retry callback
  // keeps this scene's address, so the scene must stay where it was constructed.
  explicit ResultsScene(uint64_t seed = 1) : engine(seed), host(prefs) {
    quiet.Attach(engine);
    Prefs::Set(engine, &prefs);
    SetScreenSize({540, 960});
    canvas = UiBuild::CanvasRoot(engine, "UI", 0);
    ResultPanelsConfig cfg;
    cfg.botNames = {"Mango", "Pickles", "Biscuit", "Noodle", "Sunny", "Never"};
    cfg.retry = [this] { host.Step("RetryButton"); };
    panels = BuildResultPanels(engine, canvas, cfg);
  }

  // The small tolerance keeps rounding in the summed frame times from adding an extra frame.
  void Run(double seconds, double dt = 1.0 / 60.0) {
    double until = engine.GetTime().unscaledTime + seconds;
    while (engine.GetTime().unscaledTime < until - 1e-9) engine.Frame(dt);
  }
  // Gives up silently at the time limit, so the caller must check the condition afterwards.
  void RunUntil(const std::function<bool()>& done, double maxSeconds) {
    double until = engine.GetTime().unscaledTime + maxSeconds;
    while (!done() && engine.GetTime().unscaledTime < until) engine.Frame(1.0 / 60.0);
  }
  // A missing object, a missing Text and an empty caption all give "".
  static std::string TextOf(Object* o) {
    auto* t = o ? o->Get<Text>() : nullptr;
    return t ? t->GetText() : "";
  }
  bool Tap(const std::string& name) {
    std::string reason;
    return Ui::Tap(engine, name, &reason);
  }

  // Declaration order matters: prefs is constructed before the host that refers to it, and
  // outlives it on destruction.
  LogCapture quiet;
  TestPrefs prefs;
  Engine engine;
  FakeHost host;
  Object* canvas = nullptr;
  ResultPanels panels;
};

}  // namespace sb::game::test
