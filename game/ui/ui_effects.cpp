/*
 * Moves a highlight across a button by chained tweens and pulses an object's scale frame by frame.
 * In the shine, repeating_ guards against a second chain, and each finished sweep starts the next
 * while the component is active.
 */
#include "game/ui/ui_effects.h"

#include <cmath>

namespace sb::game {

void UIShine::Start() {
  started_ = true;
  if (callAtStart) AnimateButtonShine();
}

void UIShine::OnEnable() {
  // Showing before Start does nothing, so Start launches the first chain.
  if (started_ && callAtStart) AnimateButtonShine();
}

void UIShine::AnimateButtonShine() {
  if (repeating_) return;  // one sweep chain at a time
  repeating_ = true;
  Sweep(true);
}
void UIShine::AnimateButtonShineUI() { Sweep(false); }

void UIShine::Sweep(bool repeat) {
  Object* s = shine.Get();
  if (!s) {
    if (repeat) repeating_ = false;
    return;
  }
  Vec3 p = s->LocalPosition();
  s->SetLocalPosition({-offset, p.y, p.z});
  float delay = repeat ? Obj().GetEngine().Rand().Range(minDelay, maxDelay) : 0.0f;
  Ref<UIShine> self(this);
  Tweens::MoveLocal(s, {offset, p.y, p.z}, speed).SetEase(Ease::Linear).SetDelay(delay).OnComplete([self, repeat] {
    UIShine* me = self.Get();
    if (!me) return;
    if (!me->shine) {
      if (repeat) me->repeating_ = false;
      return;
    }
    Vec3 q = me->shine->LocalPosition();
    me->shine->SetLocalPosition({-me->offset, q.y, q.z});
    if (!repeat) return;
    if (me->ActiveAndEnabled()) me->Sweep(true);
    else me->repeating_ = false;  // taken up again when it shows
  });
}

void UIScale::Update() {
  if (!pulsing_) return;
  Object* parent = Obj().Parent();
  if (parent && !parent->ActiveInHierarchy()) return;
  // With distance 0.1 a scale of 1 breathes between 0.9 and 1.1. The angle stands still while the
  // parent is hidden, so the pulse resumes where it paused.
  float k = std::sin(angle) * distance;
  Obj().SetLocalScale({currentScale.x + k, currentScale.y + k, currentScale.z});
  angle += speed * GameTime().deltaTime;
}

}  // namespace sb::game
