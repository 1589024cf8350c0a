// The web build's navigation: the same NavWorld, NavSurface and NavAgent as the desktop, on the
// walkable ground itself instead of a Detour mesh and crowd (the web toolchain has no Detour).
// The ground is the surface's walkable triangles that are flat enough; an agent on it heads
// straight for its destination at its speed and acceleration, turns as on the desktop, and never
// steps off the ground nor closer to its edge than the agent radius (it slides along the edge,
// or stops). It does not steer around obstacles, and FindPath answers only for a straight way
// over the ground.
#include <algorithm>
#include <cmath>

#include "engine/nav/internal.h"

namespace sb {

namespace {

constexpr float kTeleportDistance = 3.0f;  // beyond this the agent restarts where its object is

float Flat(Vec3 a, Vec3 b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// The closest point of triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5).
Vec3 ClosestOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
  Vec3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  Vec3 bp = p - b;
  float d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  Vec3 cp = p - c;
  float d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace

// ---- the ground -----------------------------------------------------------------------------

namespace detail {

NavMeshPtr BuildNavMesh(const NavGeometry& geo, const NavBuildSettings& s, const std::string& owner) {
  auto mesh = std::make_unique<GroundMesh>();
  mesh->agentRadius = s.agentRadius;
  const float minUp = std::cos(s.maxSlope * kDeg2Rad);
  for (size_t t = 0; t < geo.walkable.size(); ++t) {
    if (!geo.walkable[t]) continue;
    Vec3 v[3];
    for (int k = 0; k < 3; ++k) {
      const float* p = &geo.verts[size_t(geo.tris[t * 3 + size_t(k)]) * 3];
      v[k] = {p[0], p[1], p[2]};
    }
    Vec3 n = Cross(v[1] - v[0], v[2] - v[0]).Normalized();
    // One-sided ground faces up with its winding; a ground mesh may face either way.
    if (geo.walkable[t] == 2 && n.y < 0) n = -n;
    if (n.y < minUp) continue;
    mesh->tris.insert(mesh->tris.end(), {v[0], v[1], v[2]});
  }
  if (mesh->tris.empty()) {
    LogWarn("nav", "nothing walkable under '", owner, "'; no navigation mesh");
    return nullptr;
  }
  return mesh;
}

}  // namespace detail

// ---- lifetime (Install and the engine's state: worlds.cpp) ----------------------------------------

NavWorld::~NavWorld() {
  for (NavAgent* a : impl_->agents) {
    a->slot_.value = 0;
    a->registered_.value = false;
  }
}

bool NavWorld::HasMesh() const { return impl_->mesh != nullptr; }
NavSurface* NavWorld::Surface() const { return impl_->mesh ? impl_->surface.Get() : nullptr; }
size_t NavWorld::AgentCount() const { return impl_->agents.size(); }
int NavWorld::PolygonCount() const { return impl_->mesh ? int(impl_->mesh->tris.size() / 3) : 0; }

void NavWorld::Impl::SetMesh(NavSurface* s, detail::NavMeshPtr m) {
  mesh = std::move(m);
  surface = s;
  for (NavAgent* a : agents) {
    a->slot_.value = 0;
    a->needRequest_.value = a->hasDestination_;
    a->arrived_.value = false;
  }
}

void NavWorld::Impl::DropMesh(NavSurface* s) {
  if (surface.Get() != s && surface) return;
  SetMesh(nullptr, nullptr);
}

bool NavWorld::Impl::Nearest(Vec3 p, Vec3* out, float* distance) const {
  if (!mesh) return false;
  float best = 1e30f;
  const std::vector<Vec3>& t = mesh->tris;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    Vec3 q = ClosestOnTriangle(p, t[i], t[i + 1], t[i + 2]);
    float d = (q - p).LengthSq();
    if (d < best) {
      best = d;
      *out = q;
    }
  }
  if (distance) *distance = std::sqrt(best);
  return best < 1e30f;
}

bool NavWorld::Impl::Under(const NavAgent& a, Vec3 p, Vec3* out) const {
  Vec3 g;
  if (!Nearest(p, &g, nullptr)) return false;
  float r = std::max(a.radius, 0.05f);
  if (Flat(p, g) > r + 0.5f || std::fabs(p.y - g.y) > std::max(a.height, 0.1f)) return false;
  *out = g;
  return true;
}

bool NavWorld::SamplePosition(Vec3 p, float maxDistance, Vec3* onMesh) const {
  Vec3 g;
  float d = 0;
  if (!(maxDistance > 0) || !impl_->Nearest(p, &g, &d) || d > maxDistance) return false;
  if (onMesh) *onMesh = g;
  return true;
}

bool NavWorld::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>* corners) const {
  const Impl& I = *impl_;
  Vec3 a, b;
  float da = 0, db = 0;
  if (!I.Nearest(from, &a, &da) || !I.Nearest(to, &b, &db) || da > 4 || db > 4) return false;
  // Only a straight way counts: every half metre along it must be over the ground.
  int n = std::max(1, int(std::ceil(Flat(a, b) / 0.5f)));
  for (int i = 1; i < n; ++i) {
    Vec3 q = a + (b - a) * (float(i) / float(n)), g;
    float d = 0;
    if (!I.Nearest(q, &g, &d) || Flat(q, g) > 0.05f) return false;
  }
  if (corners) *corners = {a, b};
  return true;
}

// ---- agents ---------------------------------------------------------------------------------

void NavWorld::Impl::AddAgent(NavAgent* a) {
  if (std::find(agents.begin(), agents.end(), a) != agents.end()) return;
  agents.push_back(a);
  motion.push_back({a->Obj().Position(), {}});
  a->slot_.value = 0;
  a->needRequest_.value = a->hasDestination_;
  a->arrived_.value = false;
}

void NavWorld::Impl::RemoveAgent(NavAgent* a) {
  auto it = std::find(agents.begin(), agents.end(), a);
  if (it == agents.end()) return;
  motion.erase(motion.begin() + (it - agents.begin()));
  agents.erase(it);
  a->slot_.value = 0;
}

bool NavWorld::Impl::Warp(NavAgent& a, Vec3 pos) {
  Vec3 g;
  if (!Under(a, pos, &g)) return false;
  a.Obj().SetPosition(pos);
  auto it = std::find(agents.begin(), agents.end(), &a);
  if (it != agents.end()) motion[size_t(it - agents.begin())] = {g, {}};
  a.slot_.value = 1;
  a.arrived_.value = false;
  return true;
}

void NavWorld::Impl::Step(NavAgent& a, float dt) {
  Motion& m = motion[size_t(std::find(agents.begin(), agents.end(), &a) - agents.begin())];
  Object& o = a.Obj();
  Vec3 p = o.Position();
  Vec3 g;
  if (!Under(a, p, &g)) {  // thrown, falling, in the water: a no-op until it is back
    a.slot_.value = 0;
    m.vel = {};
    return;
  }
  if (a.slot_.value == 0 || Flat(p, m.pos) > kTeleportDistance) m.vel = {};
  a.slot_.value = 1;
  m.pos = g;

  // The velocity it wants: towards the destination, slowing over the last stretch.
  Vec3 want;
  if (a.hasDestination_) {
    Vec3 to = a.destination_ - g;
    to.y = 0;
    float dist = to.Length();
    float stop = std::max(a.stoppingDistance, 0.1f);
    if (dist <= stop && std::fabs(g.y - a.destination_.y) <= std::max(a.height, 0.1f)) {
      if (!a.arrived_.value) m.vel = {};  // stop here and now rather than coasting on
      a.arrived_.value = true;
    } else if (!(a.arrived_.value && dist <= stop + 0.25f)) {
      a.arrived_.value = false;
      float slow = std::max(std::max(a.radius, 0.05f) * 2.0f, 0.5f);
      want = to * (std::max(a.speed, 0.0f) * std::min(1.0f, dist / slow) / std::max(dist, 1e-6f));
    }
  }
  Vec3 dv = want - m.vel;
  float maxDv = std::max(a.acceleration, 0.0f) * dt;
  if (dv.Length() > maxDv) dv = dv.Normalized() * maxDv;
  m.vel = m.vel + dv;
  m.vel.y = 0;

  // The step, kept on the ground and the mesh's agent radius in from its edges (as a Detour
  // mesh is eroded): whole, else along one axis (sliding on an edge), else none.
  Vec3 step = m.vel * dt;
  const float margin = mesh->agentRadius;
  auto over = [&](Vec3 q) {
    Vec3 h;
    return Nearest(q, &h, nullptr) && Flat(q, h) < 0.02f;
  };
  auto inside = [&](Vec3 q) {
    return over(q) && over(q + Vec3{margin, 0, 0}) && over(q - Vec3{margin, 0, 0}) && over(q + Vec3{0, 0, margin}) &&
           over(q - Vec3{0, 0, margin});
  };
  // An agent already near the edge (pushed there) may move anywhere on the ground.
  const bool nearEdge = !inside(g);
  auto onGround = [&](Vec3 q) { return nearEdge ? over(q) : inside(q); };
  if (step.LengthSq() > 1e-12f && !onGround(g + step)) {
    Vec3 sx{step.x, 0, 0}, sz{0, 0, step.z};
    if (onGround(g + sx)) step = sx, m.vel.z = 0;
    else if (onGround(g + sz)) step = sz, m.vel.x = 0;
    else step = {}, m.vel = {};
  }
  if (step.LengthSq() > 1e-12f) {
    o.SetPosition(p + step);
    m.pos = g + step;
  }
  if (a.updateRotation && m.vel.LengthSq() > 0.01f) {
    Vec3 f = o.Forward();
    float cur = std::atan2(f.x, f.z) * kRad2Deg;
    float head = std::atan2(m.vel.x, m.vel.z) * kRad2Deg;
    float turn = Clamp(DeltaAngle(cur, head), -a.angularSpeed * dt, a.angularSpeed * dt);
    if (std::fabs(turn) > 1e-4f) o.SetRotation(Quat::AngleAxis(turn, Vec3::Up()) * o.Rotation());
  }
}

void NavWorld::Update(float dt) {
  Impl& I = *impl_;
  if (!I.mesh || !(dt > 0)) return;
  for (NavAgent* a : std::vector<NavAgent*>(I.agents))
    if (a->ActiveAndEnabled()) I.Step(*a, dt);
}

// ---- what an agent reads back ---------------------------------------------------------------

Vec3 NavAgent::Velocity() const {
  NavWorld* w = GetObject() ? NavWorld::Of(Obj().GetEngine()) : nullptr;
  if (!w || slot_.value == 0) return {};
  NavWorld::Impl& I = w->Internals();
  auto it = std::find(I.agents.begin(), I.agents.end(), this);
  return it == I.agents.end() ? Vec3{} : I.motion[size_t(it - I.agents.begin())].vel;
}

float NavAgent::RemainingDistance() const {
  if (!hasDestination_) return 0;
  return Distance(Obj().Position(), destination_);
}

}  // namespace sb
