// CameraController: the arena camera every round uses. It follows the player's fighter at the distance it had at
// start (after every frame's updates, without turning) and, when the round is won, glides at
// `cameraFocusSpeed` units a second to the fighter's close-up point and stops exactly on it.
// Switching the component off freezes the camera; switching it on snaps it back to the follow.
#pragma once

#include "engine/core/core.h"

namespace sb::game {

class CameraController final : public ComponentOf<CameraController> {
 public:
  ObjRef cam;  // the camera object (this one when unset)
  ObjRef target;
  Vec3 offset;
  bool focusCamera = true;
  float cameraFocusSpeed = 5;
  // The name of the close-up point the fighter dressing puts on every fighter.
  static constexpr const char* kCloseUpPointName = "CamMovePos";
  // A close-up point chosen by the round (a mini-game sets its own fighter's); when set it wins
  // over the followed fighter's own point.
  ObjRef closeUpPoint;

  void FocusCameraOnPlayer();
  // The close-up point: `closeUpPoint` when set, else the followed fighter's own (its child
  // named kCloseUpPointName), or none.
  Object* GetTarget() const;
  bool Gliding() const { return gliding_; }

  void Start() override;
  void LateUpdate() override;

 private:
  Task GlideCr();
  bool gliding_ = false;
};

}  // namespace sb::game
