#include "game/ui/ui_effects.h"

#include <cmath>

namespace sb::game {

void UIShine::Start() {
  if (callAtStart) AnimateButtonShine();
}

void UIShine::AnimateButtonShine() { Sweep(true); }
void UIShine::AnimateButtonShineUI() { Sweep(false); }

void UIShine::Sweep(bool repeat) {
  Object* s = shine.Get();
  if (!s) return;
  Vec3 p = s->LocalPosition();
  s->SetLocalPosition({-offset, p.y, p.z});
  float delay = repeat ? Obj().GetEngine().Rand().Range(minDelay, maxDelay) : 0.0f;
  Ref<UIShine> self(this);
  Tweens::MoveLocal(s, {offset, p.y, p.z}, speed).SetEase(Ease::Linear).SetDelay(delay).OnComplete([self, repeat] {
    UIShine* me = self.Get();
    if (!me || !me->shine) return;
    Vec3 q = me->shine->LocalPosition();
    me->shine->SetLocalPosition({-me->offset, q.y, q.z});
    if (repeat && me->ActiveAndEnabled()) me->Sweep(true);
  });
}

void UIScale::Update() {
  if (!pulsing_) return;
  Object* parent = Obj().Parent();
  if (parent && !parent->ActiveInHierarchy()) return;
  float k = std::sin(angle) * distance;
  Obj().SetLocalScale({currentScale.x + k, currentScale.y + k, currentScale.z});
  angle += speed * GameTime().deltaTime;
}

}  // namespace sb::game
