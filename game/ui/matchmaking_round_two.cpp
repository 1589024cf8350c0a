/*
 * Bridges the choice of the second-round game and its start. OnEnable resets the flags, picks a
 * tip and starts WaitCr, which swaps the scenery and sets loaded after its wait. Update polls that
 * flag, then hands over to the host and starts CountdownCr. The two flags must be reset together
 * on each showing, or the countdown would be skipped or run early.
 */
#include "game/ui/matchmaking_round_two.h"

#include "game/ui/result_rules.h"
#include "game/ui/result_widgets.h"
#include "game/ui/results_host.h"

namespace sb::game {
using namespace results;

void MatchmakingPanelRoundTwo::OnEnable() {
  loaded = false;
  handedOver_ = false;
  ResultsHost* host = ResultsHost::Current();
  int game = host ? int(host->CurrentGame()) : 0;
  // Without a host, or with a game that has no list, the description and shownTip_ keep what they
  // had.
  if (game >= 1 && game <= 6 && size_t(game) <= roundTwoTips.size()) {
    static const char* kWhat[] = {"", "punch-all tips", "snowball tips", "bumper tips",
                                  "circle of immunity tips", "jump-up tips", "just-survive tips"};
    // The game value counts from 1 and the lists from 0, so game 3 reads roundTwoTips[2]; the
    // empty first entry of kWhat lets it be indexed by the game value directly.
    if (auto tip = DrawButLast(roundTwoTips[size_t(game - 1)].tipsRoundTwo, Obj().GetEngine().Rand(), kWhat[game])) {
      shownTip_ = *tip;
      SetText(descriptionText.Get(), shownTip_);
    }
  }
  SetActive(loadingImg.Get(), true);
  SetActive(countdownText.Get(), false);
  StartTask(WaitCr());
}

void MatchmakingPanelRoundTwo::Update() {
  if (!loaded) {
    if (Object* l = loadingImg.Get()) l->Rotate({0, 0, loadingRotSpeed * GameTime().deltaTime});
    return;
  }
  if (handedOver_) return;
  // Set before the calls below, so later frames of this showing return early and the host gets a
  // single countdown request.
  handedOver_ = true;
  SetActive(loadingImg.Get(), false);
  SetActive(countdownText.Get(), true);
  if (ResultsHost* host = HostFor("second-round matchmaking")) host->MatchmakingCountdownRoundTwo();
  StartTask(CountdownCr());
}

Task MatchmakingPanelRoundTwo::WaitCr() {
  // The scenery changes before the wait, while the spinner is up. Without a host the swap is
  // skipped, but loaded is still set and the panel moves on.
  if (ResultsHost* host = ResultsHost::Current()) {
    if (Object* root = host->RoundTwoRoot()) host->PanelActive(root, true);
    if (Object* arena = host->CurrentArena()) arena->SetActive(false);
  }
  co_await Wait{loadWait};
  loaded = true;
}

// Each step pops in at 1.4 times its size, settles within 0.3 s and stands for the rest of its
// second, so "GO!" appears 3 s in and the task ends at 4 s.
Task MatchmakingPanelRoundTwo::CountdownCr() {
  static const char* kSteps[] = {"3", "2", "1", "GO!"};
  for (const char* step : kSteps) {
    SetText(countdownNumber.Get(), step);
    if (Object* n = countdownNumber.Get()) {
      n->SetLocalScale(Vec3::One() * 1.4f);
      Tweens::Scale(n, 1.0f, 0.3f).SetEase(Ease::OutBack);
    }
    co_await Wait{1.0f};
  }
}

// OnEnable finds a list by its position alone, so the order must follow the game values: moving a
// list would show its tips for another game.
std::vector<Tips> DefaultRoundTwoTips() {
  return {
      {{"Punch everyone off the platform: the last one standing wins!",
        "The ground shrinks: keep to the middle.", "Grab a mega punch to send rivals flying.",
        "Bombs fall from the sky: dodge the shadows!"}},
      {{"Hold to grow your snowball, let go to throw it.", "The ground falls away piece by piece: keep moving!",
        "A big snowball knocks rivals into the water.", "Bigger fighters are slower: pick your moment."}},
      {{"Ram the others into the water with your bumper car!", "Point your nose at a car: the one who rams wins the bump.",
        "Every ram bounces you back: keep the water behind you clear.", "Every car you knock out counts as a kill."}},
      {{"Stand inside the circle to score points.", "The leader wears the crown: push them out!",
        "Knocked into the water? You come back after a moment.", "The most points after 30 seconds wins."}},
      {{"Tiles crumble under your feet: keep moving!", "Grab a spring to jump up to the tier above.",
        "A tile turns white a second before it falls.", "Grey-marked tiles never fall.",
        "The last fighter on the tiles wins."}},
      {{"The balloon rolls toward the fighter farthest away.", "Stay close to the others to stay safe.",
        "Follow the aim line to see where the balloon goes.", "Survive until the end to win!"}},
  };
}

}  // namespace sb::game
