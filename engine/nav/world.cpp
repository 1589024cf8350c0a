// The navigation world: the current mesh, its query object, the crowd, and the per-frame agent
// update (take the object's position, steer, give the horizontal step back to the object).
#include <algorithm>
#include <cmath>
#include <cstring>

#include <DetourCommon.h>

#include "engine/nav/internal.h"

namespace sb {

namespace {

// Node pool for one search. A search that runs out returns a path ending short of the goal, which
// FindPath then turns down.
constexpr int kQueryNodes = 2048;
constexpr float kMaxAgentRadius = 2.0f;
constexpr float kCrowdStep = 1.0f / 30.0f;  // longer frames (fast time) are split
constexpr float kTeleportDistance = 3.0f;   // beyond this the agent restarts where its object is

Vec3 V(const float* p) { return {p[0], p[1], p[2]}; }
float Flat(Vec3 a, Vec3 b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// ---- lifetime (Install and the engine's state: worlds.cpp) ----------------------------------------

NavWorld::~NavWorld() {
  // The world does not own its agents. One that outlives it would go on reporting itself on the
  // mesh from a leftover slot number.
  for (NavAgent* a : impl_->agents) {
    a->slot_.value = 0;
    a->registered_.value = false;
  }
  // The crowd and the query hold plain pointers to the mesh, so they are freed before it.
  impl_->crowd.reset();
  impl_->query.reset();
  impl_->mesh.reset();
}

// ---- the mesh -------------------------------------------------------------------------------

bool NavWorld::HasMesh() const { return impl_->mesh != nullptr; }
NavSurface* NavWorld::Surface() const { return impl_->mesh ? impl_->surface.Get() : nullptr; }
size_t NavWorld::AgentCount() const { return impl_->agents.size(); }

int NavWorld::PolygonCount() const {
  if (!impl_->mesh) return 0;
  const dtNavMesh* m = impl_->mesh.get();
  int n = 0;
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* t = m->getTile(i);
    if (t && t->header) n += t->header->polyCount;
  }
  return n;
}

// Replaces mesh, query and crowd together and puts the registered agents into the new crowd. A
// null mesh just clears everything, which is how DropMesh uses it; JoinCrowd also passes the
// current mesh back in to get a larger crowd.
void NavWorld::Impl::SetMesh(NavSurface* s, detail::NavMeshPtr m) {
  // Slots index the old crowd. Left set, they would also make JoinCrowd return early and no agent
  // would enter the new one.
  for (NavAgent* a : agents) a->slot_.value = 0;
  crowd.reset();
  query.reset();
  mesh = std::move(m);
  surface = s;
  if (!mesh) return;
  query.reset(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
    LogError("nav", "navigation query could not be set up");
    query.reset();
    mesh.reset();
    return;
  }
  // Room for twice the registered agents, at least 32, and never less than before: 10 agents give
  // 32, 40 give 80. A capacity doubled by JoinCrowd therefore survives later rebuilds.
  capacity = std::max<int>(capacity, std::max<int>(32, int(agents.size()) * 2));
  crowd.reset(dtAllocCrowd());
  // Without a crowd the mesh and query stay, so SamplePosition and FindPath still answer while
  // Update does nothing.
  if (!crowd || !crowd->init(capacity, kMaxAgentRadius, mesh.get())) {
    LogError("nav", "crowd could not be set up");
    crowd.reset();
    return;
  }
  // Cheap avoidance: fighters bump into each other on purpose anyway.
  dtObstacleAvoidanceParams p;
  std::memcpy(&p, crowd->getObstacleAvoidanceParams(0), sizeof(p));
  p.adaptiveDivs = 5;
  p.adaptiveRings = 2;
  p.adaptiveDepth = 1;
  crowd->setObstacleAvoidanceParams(0, &p);
  for (NavAgent* a : agents) {
    // A path belongs to the mesh it was searched on, so a kept destination has to be sent again.
    a->needRequest_.value = a->hasDestination_;
    a->arrived_.value = false;
    JoinCrowd(*a);
  }
}

void NavWorld::Impl::DropMesh(NavSurface* s) {
  // A surface that is no longer the current one must not take down the mesh of the one that
  // replaced it.
  if (surface.Get() != s && surface) return;
  SetMesh(nullptr, nullptr);
}

// `ext` is half the size of the search box on each axis. On false, `ref` and `out` are left
// untouched.
bool NavWorld::Impl::Nearest(Vec3 p, Vec3 ext, dtPolyRef* ref, Vec3* out) const {
  if (!query) return false;
  float c[3] = {p.x, p.y, p.z}, e[3] = {ext.x, ext.y, ext.z}, pt[3];
  dtPolyRef r = 0;
  // Detour reports success even when the box holds no polygon; only the zero reference tells.
  if (dtStatusFailed(query->findNearestPoly(c, e, &filter, &r, pt)) || !r) return false;
  if (ref) *ref = r;
  if (out) *out = V(pt);
  return true;
}

bool NavWorld::SamplePosition(Vec3 p, float maxDistance, Vec3* onMesh) const {
  Vec3 pt;
  if (!(maxDistance > 0) || !impl_->Nearest(p, {maxDistance, maxDistance, maxDistance}, nullptr, &pt)) return false;
  // The search used a box, whose corners reach further than the radius: with 2 m, a point 2 across
  // in both x and z is 2.83 m away and is refused.
  if (Distance(p, pt) > maxDistance) return false;
  if (onMesh) *onMesh = pt;
  return true;
}

bool NavWorld::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>* corners) const {
  const Impl& I = *impl_;
  dtPolyRef a = 0, b = 0;
  Vec3 pa, pb;
  const Vec3 ext{2, 4, 2};
  if (!I.Nearest(from, ext, &a, &pa) || !I.Nearest(to, ext, &b, &pb)) return false;
  constexpr int kMaxPolys = 512;
  dtPolyRef path[kMaxPolys];
  int n = 0;
  float fa[3] = {pa.x, pa.y, pa.z}, fb[3] = {pb.x, pb.y, pb.z};
  if (dtStatusFailed(I.query->findPath(a, b, fa, fb, &I.filter, path, &n, kMaxPolys)) || n == 0) return false;
  // findPath also succeeds with a path to the polygon nearest the goal, so the last polygon has to
  // be the goal's own.
  if (path[n - 1] != b) return false;  // only part of the way
  if (corners) {
    float pts[kMaxPolys * 3];
    int np = 0;
    I.query->findStraightPath(fa, fb, path, n, pts, nullptr, nullptr, &np, kMaxPolys);
    corners->clear();
    for (int i = 0; i < np; ++i) corners->push_back(V(&pts[i * 3]));
  }
  return true;
}

// ---- agents ---------------------------------------------------------------------------------

void NavWorld::Impl::AddAgent(NavAgent* a) {
  if (std::find(agents.begin(), agents.end(), a) != agents.end()) return;
  agents.push_back(a);
  a->needRequest_.value = a->hasDestination_;
  a->arrived_.value = false;
  if (crowd) JoinCrowd(*a);
}

void NavWorld::Impl::RemoveAgent(NavAgent* a) {
  LeaveCrowd(*a);
  agents.erase(std::remove(agents.begin(), agents.end(), a), agents.end());
}

// A slot is the crowd index plus one, so that zero can mean "not in the crowd".
void NavWorld::Impl::LeaveCrowd(NavAgent& a) {
  if (a.slot_.value > 0 && crowd) crowd->removeAgent(a.slot_.value - 1);
  a.slot_.value = 0;
}

void NavWorld::Impl::Params(const NavAgent& a, dtCrowdAgentParams& p) const {
  std::memset(&p, 0, sizeof(p));
  p.radius = Clamp(a.radius, 0.05f, kMaxAgentRadius);
  p.height = std::max(a.height, 0.1f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = std::max(a.speed, 0.0f);
  // Without avoidance the crowd must not see other agents at all (it would also push overlapping
  // agents apart, keeping chasing fighters from ever touching).
  p.collisionQueryRange = a.avoidOthers ? p.radius * 12.0f : 0.01f;
  // With a radius of 0.5 this is 15 m, and the avoidance range above is 6 m.
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = a.avoidOthers ? 2.0f : 0.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (a.avoidOthers) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
}

// Returns whether the agent is in the crowd afterwards; calling it for one already in changes
// nothing. It starts from the object's position, so the object must be placed first.
bool NavWorld::Impl::JoinCrowd(NavAgent& a) {
  if (!crowd || a.slot_.value > 0) return a.slot_.value > 0;
  Vec3 p = a.Obj().Position();
  float r = std::max(a.radius, 0.05f);
  Vec3 pt;
  if (!Nearest(p, {r + 0.5f, std::max(a.height, 0.1f), r + 0.5f}, nullptr, &pt)) return false;
  if (Flat(p, pt) > r + 0.5f) return false;
  dtCrowdAgentParams params;
  Params(a, params);
  float fp[3] = {pt.x, pt.y, pt.z};
  int idx = crowd->addAgent(fp, &params);
  if (idx < 0) {
    // Full: grow the crowd (everyone rejoins) and try once more.
    capacity *= 2;
    NavSurface* s = surface.Get();
    detail::NavMeshPtr keep = std::move(mesh);
    // SetMesh empties all slots and joins every registered agent again, this one included, so the
    // slot alone tells whether it worked.
    SetMesh(s, std::move(keep));
    return a.slot_.value > 0;
  }
  a.slot_.value = idx + 1;
  a.needRequest_.value = a.hasDestination_;
  return true;
}

// Brings the crowd's agent to wherever the object was moved since the last frame. Afterwards the
// slot is zero if the mesh is out of reach, and SendTarget and MoveOut then skip the agent until a
// later call rejoins it.
void NavWorld::Impl::SyncIn(NavAgent& a) {
  if (a.slot_.value == 0 && !JoinCrowd(a)) return;
  int idx = a.slot_.value - 1;
  dtCrowdAgent* ag = crowd->getEditableAgent(idx);
  if (!ag || !ag->active) {
    a.slot_.value = 0;
    return;
  }
  Vec3 p = a.Obj().Position();
  Vec3 cur = V(ag->npos);
  float r = std::max(a.radius, 0.05f);
  if (Flat(p, cur) > kTeleportDistance) {
    LeaveCrowd(a);  // moved far (teleport): start over where the object is
    JoinCrowd(a);
    return;
  }
  if (Flat(p, cur) > 1e-5f) {
    // Slides along the mesh surface at the agent's own height, so a jump does not disturb it.
    // Edges stop the slide, so the agent can end up short of the object; the test below measures
    // that gap. With radius 0.5, a gap of 0.8 m stays in the crowd and 1.2 m leaves it.
    float target[3] = {p.x, cur.y, p.z};
    ag->corridor.movePosition(target, query.get(), &filter);
    dtVcopy(ag->npos, ag->corridor.getPos());
    cur = V(ag->npos);
  }
  // Off the mesh: thrown clear of it, falling, or high in the air.
  if (Flat(p, cur) > r + 0.5f || std::fabs(p.y - cur.y) > std::max(a.height, 0.1f)) {
    LeaveCrowd(a);
    return;
  }
  dtCrowdAgentParams params;
  Params(a, params);
  crowd->updateAgentParameters(idx, &params);
}

// Decides between stopping, keeping the current path and asking for a new one. It needs the
// position SyncIn has just set.
void NavWorld::Impl::SendTarget(NavAgent& a) {
  if (a.slot_.value == 0) return;
  int idx = a.slot_.value - 1;
  const dtCrowdAgent* ag = crowd->getAgent(idx);
  if (!a.hasDestination_) {
    if (ag->targetState != DT_CROWDAGENT_TARGET_NONE) crowd->resetMoveTarget(idx);
    return;
  }
  Vec3 pos = V(ag->npos);
  Vec3 dest = a.destination_;
  float dist = Flat(pos, dest);
  float stop = std::max(a.stoppingDistance, 0.1f);
  // The height test keeps an agent from arriving while it stands on a level above or below the
  // goal.
  if (dist <= stop && std::fabs(pos.y - dest.y) <= std::max(a.height, 0.1f)) {
    if (!a.arrived_.value) {
      // Stop here and now rather than coasting on past the stopping distance.
      crowd->resetMoveTarget(idx);
      dtCrowdAgent* e = crowd->getEditableAgent(idx);
      dtVset(e->vel, 0, 0, 0);
      dtVset(e->dvel, 0, 0, 0);
      dtVset(e->nvel, 0, 0, 0);
    }
    a.arrived_.value = true;
    return;
  }
  if (a.arrived_.value) {
    if (dist <= stop + 0.25f) return;  // settled: small drifts of the goal do not restart it
    a.arrived_.value = false;
    a.needRequest_.value = true;
  }
  // The tolerance grows with distance: 20 m away the goal must move over 2 m before a new search,
  // within 2.5 m only 0.25 m.
  if (!a.needRequest_.value && Distance(dest, a.requested_.value) > std::max(0.25f, 0.1f * dist))
    a.needRequest_.value = true;
  // With no target or a failed one, a goal that stays put is not searched for again each frame; a
  // shift of over 1 cm is enough to retry.
  if (ag->targetState == DT_CROWDAGENT_TARGET_NONE || ag->targetState == DT_CROWDAGENT_TARGET_FAILED)
    a.needRequest_.value = a.needRequest_.value || Distance(dest, a.requested_.value) > 0.01f;
  if (!a.needRequest_.value) return;
  a.needRequest_.value = false;
  a.requested_.value = dest;
  dtPolyRef ref = 0;
  Vec3 pt;
  if (!Nearest(dest, {2, 4, 2}, &ref, &pt)) {
    crowd->resetMoveTarget(idx);
    return;
  }
  float fp[3] = {pt.x, pt.y, pt.z};
  crowd->requestMoveTarget(idx, ref, fp);
}

void NavWorld::Impl::MoveOut(NavAgent& a, float dt) {
  if (a.slot_.value == 0) return;
  const dtCrowdAgent* ag = crowd->getAgent(a.slot_.value - 1);
  Object& o = a.Obj();
  // Only the crowd's displacement is passed on, not its position, so an object standing a little
  // off the mesh keeps its offset instead of snapping to it.
  Vec3 step = V(ag->npos) - a.before_.value;
  step.y = 0;
  if (step.LengthSq() > 1e-12f) o.SetPosition(o.Position() + step);
  Vec3 vel{ag->vel[0], 0, ag->vel[2]};
  // Below 0.1 m/s the direction is too unsteady to turn by.
  if (a.updateRotation && vel.LengthSq() > 0.01f) {
    Vec3 f = o.Forward();
    float cur = std::atan2(f.x, f.z) * kRad2Deg;
    float want = std::atan2(vel.x, vel.z) * kRad2Deg;
    // At 120 degrees per second and a 1/60 s frame, the turn is at most 2 degrees.
    float turn = Clamp(DeltaAngle(cur, want), -a.angularSpeed * dt, a.angularSpeed * dt);
    if (std::fabs(turn) > 1e-4f) o.SetRotation(Quat::AngleAxis(turn, Vec3::Up()) * o.Rotation());
  }
}

bool NavWorld::Impl::Warp(NavAgent& a, Vec3 pos) {
  if (!crowd) return false;
  float r = std::max(a.radius, 0.05f);
  Vec3 pt;
  if (!Nearest(pos, {r + 0.5f, std::max(a.height, 0.1f), r + 0.5f}, nullptr, &pt) || Flat(pos, pt) > r + 0.5f)
    return false;
  a.Obj().SetPosition(pos);
  // JoinCrowd ignores an agent that still has a slot, so it has to leave first to restart at the
  // new place.
  LeaveCrowd(a);
  a.arrived_.value = false;
  return JoinCrowd(a);
}

// Runs in passes because the crowd steps all agents at once: first each object's position and goal
// go in, then the crowd moves, then each step goes back to its object. The negated test also turns
// away a NaN `dt`.
void NavWorld::Update(float dt) {
  Impl& I = *impl_;
  if (!I.crowd || !(dt > 0)) return;
  for (NavAgent* a : I.agents) {
    if (!a->ActiveAndEnabled()) continue;
    I.SyncIn(*a);
    I.SendTarget(*a);
    // Taken after SyncIn, so that MoveOut does not add the object's own movement a second time.
    if (a->slot_.value > 0) a->before_.value = V(I.crowd->getAgent(a->slot_.value - 1)->npos);
  }
  // A 0.05 s frame becomes two steps of 0.025 s. The small subtraction keeps a frame of exactly
  // 1/30 s from rounding up to two.
  int n = std::max(1, int(std::ceil(dt / kCrowdStep - 1e-4f)));
  float h = dt / float(n);
  for (int i = 0; i < n; ++i) I.crowd->update(h, nullptr);
  for (NavAgent* a : I.agents)
    if (a->ActiveAndEnabled()) I.MoveOut(*a, dt);
}

// ---- what an agent reads back from the crowd ------------------------------------------------

Vec3 NavAgent::Velocity() const {
  NavWorld* w = GetObject() ? NavWorld::Of(Obj().GetEngine()) : nullptr;
  if (!w || slot_.value == 0 || !w->Internals().crowd) return {};
  const dtCrowdAgent* ag = w->Internals().crowd->getAgent(slot_.value - 1);
  return {ag->vel[0], ag->vel[1], ag->vel[2]};
}

// Off the mesh this is the straight line from the object to the destination.
float NavAgent::RemainingDistance() const {
  NavWorld* w = GetObject() ? NavWorld::Of(Obj().GetEngine()) : nullptr;
  if (!hasDestination_) return 0;
  if (!w || slot_.value == 0 || !w->Internals().crowd) return Distance(Obj().Position(), destination_);
  const dtCrowdAgent* ag = w->Internals().crowd->getAgent(slot_.value - 1);
  Vec3 at{ag->npos[0], ag->npos[1], ag->npos[2]};
  float d = 0;
  // The crowd keeps only the next few corners, so the stretch after the last one is counted as a
  // straight line. Corners 3 m and then 4 m on, with the goal 5 m further, give 12.
  for (int i = 0; i < ag->ncorners; ++i) {
    Vec3 c{ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]};
    d += Distance(at, c);
    at = c;
  }
  return d + Distance(at, destination_);
}

}  // namespace sb
