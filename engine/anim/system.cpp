// The per-engine animation pass: one Phase::Animation hook that ticks every enabled animator in
// the order they were enabled. The system exists while at least one animator is enabled on its
// engine and removes its hook when the last one goes (so an engine torn down and a new one made
// at the same address never inherit a stale hook).
#include <algorithm>

#include "engine/anim/anim.h"

namespace sb {

static std::vector<AnimationSystem*>& Systems() {
  static std::vector<AnimationSystem*> systems;
  return systems;
}

AnimationSystem* AnimationSystem::Of(const Engine& engine) {
  for (AnimationSystem* s : Systems())
    if (s->engine_ == &engine) return s;
  return nullptr;
}

void AnimationSystem::Register(Animator* a) {
  if (a->registered_.value || !a->GetObject()) return;
  Engine& e = a->Obj().GetEngine();
  AnimationSystem* s = Of(e);
  if (!s) {
    s = new AnimationSystem();
    s->engine_ = &e;
    s->hook_ = e.AddHook(Phase::Animation, [s](float) { s->Tick(); });
    Systems().push_back(s);
  }
  s->list_.push_back(a);
  ++s->live_;
  a->registered_.value = true;
}

void AnimationSystem::Unregister(Animator* a) {
  if (!a->registered_.value) return;
  a->registered_.value = false;
  AnimationSystem* s = a->GetObject() ? Of(a->Obj().GetEngine()) : nullptr;
  if (!s) {  // no object: search every system
    for (AnimationSystem* cand : Systems())
      if (std::find(cand->list_.begin(), cand->list_.end(), a) != cand->list_.end()) s = cand;
    if (!s) return;
  }
  auto it = std::find(s->list_.begin(), s->list_.end(), a);
  if (it == s->list_.end()) return;
  *it = nullptr;
  --s->live_;
  s->compact_ = true;
  if (s->ticking_) return;  // Tick tidies up
  if (s->live_ == 0) {
    s->engine_->RemoveHook(s->hook_);
    auto& all = Systems();
    all.erase(std::remove(all.begin(), all.end(), s), all.end());
    delete s;
    return;
  }
  s->list_.erase(std::remove(s->list_.begin(), s->list_.end(), nullptr), s->list_.end());
  s->compact_ = false;
}

void AnimationSystem::Tick() {
  ticking_ = true;
  const Time& t = engine_->GetTime();
  const size_t n = list_.size();  // animators enabled during the pass start next frame
  for (size_t i = 0; i < n; ++i)
    if (Animator* a = list_[i]) a->Tick(a->unscaled ? t.unscaledDeltaTime : t.deltaTime);
  ticking_ = false;
  if (live_ == 0) {
    engine_->RemoveHook(hook_);
    auto& all = Systems();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    delete this;
    return;
  }
  if (compact_) {
    list_.erase(std::remove(list_.begin(), list_.end(), nullptr), list_.end());
    compact_ = false;
  }
}

}  // namespace sb
