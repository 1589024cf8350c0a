// The avatar welcome scene, made by the game director after a completed sign-in: a small stage
// with its own camera where a flying saucer brings the player's new avatar in, confetti falls,
// the camera closes in, and the welcome panel greets the player by name.
//
// When it starts it registers itself as the director's bitmojiLoadingScene_Internal and hides
// the menu, the arenas and the welcome panel; then, one step after another: 0.5 s, the saucer's
// beam; 2.5 s, the stock figure gives way to a copy of the avatar holder's model, running and
// dancing; 1 s, confetti; 0.5 s, the camera starts towards its focus point; 0.35 s, the welcome
// panel ("Welcome Back\n<name>!" when the player has a name). Continue hides the panel, shows the
// loading panel and loads the game scene afresh.
#pragma once

#include "engine/core/core.h"
#include "game/shell/flow_seams.h"

namespace sb::game {

class BitmojiLoadingSceneController final : public ComponentOf<BitmojiLoadingSceneController, WelcomeSceneBase> {
 public:
  ObjRef cam;                  // the stage camera's object (it moves)
  ObjRef camFocusGO;           // where the camera ends
  float camFocusSpeed = 2.0f;  // units a second
  ObjRef alienChar;            // the saucer
  ObjRef ufoParticles;         // its beam
  ObjRef confettiGO;
  ObjRef currentPlayerAvatar;  // the stock figure shown before the swap
  ObjRef avatarsGO;            // where the avatar copy goes
  ObjRef welcomeText;          // the welcome panel's text (its first child's text when none)

  void Start() override;
  void Update() override;
  void ContinueBtn() override;

  bool CameraMoving() const { return moving_; }

 private:
  Task WelcomeCr();
  void SwapAvatarIn();
  bool moving_ = false;
};

}  // namespace sb::game
