/*
 * Keeps the camera at a fixed offset from its target, then glides it to a close-up.
 * FocusCameraOnPlayer clears focusCamera before starting the glide, because LateUpdate would
 * otherwise pull the camera back every frame.
 */
#include "game/fighters/arena_camera.h"

namespace sb::game {

void CameraController::Start() {
  if (!cam) cam = GetObject();
  focusCamera = true;
  if (target) offset = target->Position() - cam->Position();
}

void CameraController::LateUpdate() {
  if (!focusCamera || !target || !cam) return;
  cam->SetPosition(target->Position() - offset);
}

Object* CameraController::GetTarget() const {
  if (closeUpPoint) return closeUpPoint.Get();
  return target ? target->Find(kCloseUpPointName) : nullptr;
}

void CameraController::FocusCameraOnPlayer() {
  focusCamera = false;
  if (target) target->SetLocalEuler({0, 180, 0});
  // Repeated calls during a glide don't start a second one, which would double the speed.
  if (!gliding_) StartTask(GlideCr());
}

Task CameraController::GlideCr() {
  gliding_ = true;
  Object* point = GetTarget();
  if (!point || !cam) {
    LogWarn("camera", "no close-up point on the followed fighter; the camera stays");
    gliding_ = false;
    co_return;
  }
  ObjRef p = point;
  // Both references are tested again every frame, since either object may go away while the task
  // waits.
  while (p && cam && Distance(cam->Position(), p->Position()) >= 0.05f) {
    cam->SetPosition(MoveTowards(cam->Position(), p->Position(), cameraFocusSpeed * GameTime().deltaTime));
    co_await NextFrame();
  }
  co_await NextFrame();
  if (p && cam) cam->SetPosition(p->Position());
  gliding_ = false;
}

}  // namespace sb::game
