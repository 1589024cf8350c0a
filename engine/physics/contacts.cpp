// The pair book: Bullet's contact manifolds after a step become enter / stay callbacks, each
// pair once, delivered through the core's dispatch path.
#include "engine/physics/internal.h"

namespace sb {

using detail::PhysicsEntry;
using detail::PhysicsRecord;
using detail::FromBt;

namespace {

// A contact closer than this starts a touching pair; the pair lasts while Bullet keeps any point.
constexpr float kTouchDistance = 0.005f;

uint64_t PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (uint64_t(a) << 32) | b;
}

}  // namespace

void PhysicsWorld::Impl::ScanContacts(std::vector<Event>& out) {
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int np = m->getNumContacts();
    if (np == 0) continue;
    auto* ea = static_cast<const PhysicsEntry*>(m->getBody0()->getUserPointer());
    auto* eb = static_cast<const PhysicsEntry*>(m->getBody1()->getUserPointer());
    if (!ea || !eb || !EntriesMeet(*ea, *eb)) continue;
    uint64_t key = PairKey(ea->key, eb->key);
    auto it = pairs.find(key);
    if (it != pairs.end()) {
      it->second.lastStep = steps;
      continue;
    }
    int first = -1;
    for (int p = 0; p < np; ++p)
      if (m->getContactPoint(p).getDistance() <= kTouchDistance) { first = p; break; }
    if (first < 0) continue;
    Pair pr;
    pr.ka = ea->key;
    pr.kb = eb->key;
    pr.trigger = ea->trigger || eb->trigger;
    pr.lastStep = steps;
    // Trigger pairs keep the trigger side first.
    const PhysicsEntry* a = ea;
    const PhysicsEntry* b = eb;
    bool swapped = pr.trigger && !ea->trigger;
    if (swapped) std::swap(a, b);
    pr.a = a->rec->obj;
    pr.b = b->rec->obj;
    pr.recA = a->rec->id;
    pr.recB = b->rec->id;
    pairs[key] = pr;

    Event ev;
    ev.a = ObjRef(pr.a);
    ev.b = ObjRef(pr.b);
    ev.recA = pr.recA;
    ev.recB = pr.recB;
    if (pr.trigger) {
      ev.kind = Event::TriggerEnter;
    } else {
      ev.kind = Event::CollisionEnter;
      const btManifoldPoint& cp = m->getContactPoint(first);
      // normalWorldOnB points from body1 towards body0.
      Vec3 n0 = FromBt(cp.m_normalWorldOnB).Normalized();
      Vec3 point = FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
      Vec3 va = a->rec->preStepVelocity, vb = b->rec->preStepVelocity;
      // a is body0 unless swapped (never for solid pairs).
      ev.ca = Collision{pr.b, point, n0, vb - va};
      ev.cb = Collision{pr.a, point, -n0, va - vb};
    }
    out.push_back(std::move(ev));
  }
  // Forget pairs that no longer touch; the rest of the trigger pairs stay.
  for (auto it = pairs.begin(); it != pairs.end();) {
    if (it->second.lastStep != steps) {
      it = pairs.erase(it);
      continue;
    }
    if (it->second.trigger) {
      Event ev;
      ev.kind = Event::TriggerStay;
      ev.a = ObjRef(it->second.a);
      ev.b = ObjRef(it->second.b);
      ev.recA = it->second.recA;
      ev.recB = it->second.recB;
      out.push_back(std::move(ev));
    }
    ++it;
  }
}

void PhysicsWorld::Impl::Deliver(std::vector<Event>& events) {
  // Callbacks may switch objects off or destroy them: each delivery checks both are still in.
  auto stillIn = [this](const ObjRef& o, uint32_t id) {
    Object* p = o.Get();
    if (!p) return false;
    PhysicsRecord* r = Find(p);
    return r && r->id == id;
  };
  for (Event& ev : events) {
    if (!stillIn(ev.a, ev.recA) || !stillIn(ev.b, ev.recB)) continue;
    Object* a = ev.a.Get();
    Object* b = ev.b.Get();
    switch (ev.kind) {
      case Event::CollisionEnter:
        if (traceContacts) TraceEvent("collide").Str("a", a->Name()).Str("b", b->Name()).Emit();
        Engine::DispatchCollisionEnter(a, ev.ca);
        if (stillIn(ev.a, ev.recA) && stillIn(ev.b, ev.recB)) Engine::DispatchCollisionEnter(b, ev.cb);
        break;
      case Event::TriggerEnter:
        if (traceContacts) TraceEvent("trigger").Str("a", a->Name()).Str("b", b->Name()).Emit();
        Engine::DispatchTriggerEnter(a, b);
        if (stillIn(ev.a, ev.recA) && stillIn(ev.b, ev.recB)) Engine::DispatchTriggerEnter(b, a);
        break;
      case Event::TriggerStay:
        Engine::DispatchTriggerStay(a, b);
        if (stillIn(ev.a, ev.recA) && stillIn(ev.b, ev.recB)) Engine::DispatchTriggerStay(b, a);
        break;
    }
  }
}

}  // namespace sb
