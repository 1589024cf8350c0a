// The built-in player of `--autoplay`: it plays round one like a thinking player and presses
// through every panel of the match.
//
// It reads only what a player could see on the screen: where the fighters stand and which of
// them show a bomb or the glow of a mega punch (its own included), what it picked up itself,
// where the ground bombs and power-ups lie and which kind each pickup is (each has its own look),
// and where the floor ends (by looking down ahead, as an eye judges an edge; from up in a high
// jump it looks for where it will land). While bombed it chases the nearest safe fighter; while
// safe it keeps away from bombed fighters, ground bombs and the edge, and it takes power-ups;
// fountains, spike blocks and punching machines it treats as holes in the floor, and it steers
// round the bouncy cones, which throw a fighter far.
// What a sensible person learns about power-ups: a glowing fist wins every duel and throws far,
// so keep clear of one without a mega punch of your own, and with one go and spend it; a high
// jump keeps you running in the air for seconds, so leave the ones near the edge. It steers through the same virtual stick a keyboard or a script drives
// (so the fighter code cannot tell it from a person), and it presses buttons through the UI's
// own tap, after a short human pause once a button has appeared.
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"

namespace sb::game::arena {

struct AutoplayConfig {
  // Buttons pressed whenever one is active and interactable, in this order of preference.
  // A pop-up's close comes before what lies under it; a reward to claim or a chest to open
  // before the no-thanks that leaves it.
  std::vector<std::string> buttons = {"NextButton",         "StartButton",            // the first-time slides
                                      "TapToPlayButton",    "UnlockPopupCrossButton", "ContinueButton",
                                      "ContinueNewButton",  "OpenButton",             "ClaimButton",
                                      "ChestButton",        "GetKeyRVButton",         "ChestPanelNoThanks",
                                      "RewardNoThanks",     "SnapIncentiveCrossButton",
                                      "BitmojiLoadedPanelContinueButton", "RetryButton", "InternetRetryButton"};
  // Buttons that show a rewarded video: pressed only while the game reports one ready, and at
  // most this many times a match (a video that fails leaves the button up; the policy then takes
  // the way on, as a person gives up).
  std::vector<std::string> advertButtons = {"ClaimButton", "GetKeyRVButton"};
  int advertPressesPerMatch = 3;
  float pressDelay = 1.2f;    // real seconds a button is shown before it is pressed
  float lookEvery = 0.25f;    // real seconds between looks at the panels
  float edgeLook = 3.0f;      // how far ahead the floor is judged
};

// What the policy wants from the stick for one frame: a direction in the x-z plane (world), or
// none (let go).
struct SteerChoice {
  bool hold = false;
  Vec2 stick;  // H (world +x), V (world +z)
};

class Autoplay {
 public:
  // Hooks the policy into the engine's input phase (once; later calls replace the config).
  static void Install(Engine& engine, AutoplayConfig config = {});
  static void Uninstall();
  static bool Installed();
  // The stick the policy would hold now in the current arena (tests call it directly).
  static SteerChoice Decide(Engine& engine, const AutoplayConfig& config);
};

}  // namespace sb::game::arena
