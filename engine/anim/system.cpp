// The per-engine animation pass: one Phase::Animation hook that ticks every enabled animator in
// the order they were enabled. The system lives in its engine's module state while at least one
// animator is enabled there, and removes its hook when the last one goes.
#include <algorithm>
#include <memory>

#include "engine/anim/anim.h"

namespace sb {

namespace {
// The engine's system, in its module state while any animator is enabled there.
struct SystemState {
  std::unique_ptr<AnimationSystem> system;
};
}  // namespace

AnimationSystem* AnimationSystem::Of(const Engine& engine) {
  const SystemState* st = engine.FindModuleState<SystemState>();
  return st ? st->system.get() : nullptr;
}

void AnimationSystem::Register(Animator* a) {
  if (a->system_.value || !a->GetObject()) return;
  Engine& e = a->Obj().GetEngine();
  std::unique_ptr<AnimationSystem>& slot = e.ModuleState<SystemState>().system;
  if (!slot) {
    slot.reset(new AnimationSystem());
    AnimationSystem* s = slot.get();
    s->engine_ = &e;
    s->hook_ = e.AddHook(Phase::Animation, [s](float) { s->Tick(); });
  }
  AnimationSystem* s = slot.get();
  s->list_.push_back(a);
  ++s->live_;
  a->system_.value = s;
}

void AnimationSystem::Unregister(Animator* a) {
  AnimationSystem* s = a->system_.value;
  if (!s) return;
  a->system_.value = nullptr;
  auto it = std::find(s->list_.begin(), s->list_.end(), a);
  if (it == s->list_.end()) return;
  *it = nullptr;
  --s->live_;
  s->compact_ = true;
  if (s->ticking_) return;  // Tick tidies up
  if (s->live_ == 0) {
    s->Retire();
    return;
  }
  s->list_.erase(std::remove(s->list_.begin(), s->list_.end(), nullptr), s->list_.end());
  s->compact_ = false;
}

void AnimationSystem::Retire() {
  engine_->RemoveHook(hook_);
  engine_->ModuleState<SystemState>().system.reset();  // deletes this
}

void AnimationSystem::Tick() {
  ticking_ = true;
  const Time& t = engine_->GetTime();
  const size_t n = list_.size();  // animators enabled during the pass start next frame
  for (size_t i = 0; i < n; ++i)
    if (Animator* a = list_[i]) a->Tick(a->unscaled ? t.unscaledDeltaTime : t.deltaTime);
  ticking_ = false;
  if (live_ == 0) {
    Retire();
    return;
  }
  if (compact_) {
    list_.erase(std::remove(list_.begin(), list_.end(), nullptr), list_.end());
    compact_ = false;
  }
}

}  // namespace sb
