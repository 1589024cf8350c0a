/*
 * Draws the aim line from a fixed start point towards the marker. Setup records the start and the
 * length and replaces any drawing task still running; DrawCr then lengthens the line frame by
 * frame and finally switches the object off.
 */
#include "game/minigames/survive/line_renderer_round_seven.h"

#include "engine/render/render.h"
#include "game/minigames/survive/level_manager_round_seven.h"

namespace sb::game {

void LineRendererRoundSeven::Setup(Vec3 from, Vec3 to) {
  if (!line) line = Get<LineRenderer>();
  counter = 0;
  dist = 0;
  from_ = from;
  if (line) line->SetPositions(from, from);
  if (!targetSprite)
    if (auto* lm = Obj().GetInParent<LevelManagerRoundSeven>()) targetSprite = lm->targetSprite;
  if (origin) origin->SetPosition(from);
  if (line) {
    line->startWidth = width;
    line->endWidth = width;
  }
  Vec3 marker = targetSprite ? targetSprite->Position() : to;
  dist = Distance(from, marker);
  // Two tasks left running would both advance counter and double the speed.
  if (started_) StopTask(draw_);
  started_ = true;
  draw_ = StartTask(DrawCr());
}

Task LineRendererRoundSeven::DrawCr() {
  drawing_ = true;
  while (counter < dist) {
    counter += 0.1f / lineDrawSpeed;
    Vec3 marker = targetSprite ? targetSprite->Position() : from_;
    float d = dist * Clamp01(counter);
    Vec3 dir = (marker - from_).Normalized();
    if (line) line->SetPositions(from_, from_ + dir * d);
    if (origin) origin->SetPosition(from_);
    if (destination) destination->SetPosition(marker);
    co_await NextFrame();
  }
  co_await NextFrame();
  drawing_ = false;
  Obj().SetActive(false);
}

}  // namespace sb::game
