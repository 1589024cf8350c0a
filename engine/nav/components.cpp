// NavSurface (gathering the arena's colliders into triangles and building) and NavAgent.
#include <algorithm>
#include <cmath>

#include "engine/nav/internal.h"

namespace sb {

namespace {

// 2D convex hull (x, z) of points, counter-clockwise, by the monotone chain.
std::vector<Vec2> Hull(std::vector<Vec2> pts) {
  std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  if (pts.size() < 3) return pts;
  auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<Vec2> h(pts.size() * 2);
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
    h[k++] = pts[i];
  }
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
    h[k++] = pts[i - 1];
  }
  h.resize(k - 1);
  return h;
}

// Recast sees surfaces, not solids: a tall closed shape would leave standing room inside it.
// Horizontal slabs through the shape's footprint, closer than an agent is tall, fill it.
void AddFill(const std::vector<Vec3>& verts, size_t from, float step, detail::NavGeometry& geo) {
  if (verts.size() <= from) return;
  float lo = 1e30f, hi = -1e30f;
  std::vector<Vec2> flat;
  for (size_t i = from; i < verts.size(); ++i) {
    lo = std::min(lo, verts[i].y);
    hi = std::max(hi, verts[i].y);
    flat.push_back({verts[i].x, verts[i].z});
  }
  std::vector<Vec2> hull = Hull(std::move(flat));
  if (hull.size() < 3) return;
  for (float y = lo + step; y < hi - 0.05f; y += step) {
    int base = int(geo.verts.size() / 3);
    for (Vec2 p : hull) geo.verts.insert(geo.verts.end(), {p.x, y, p.y});
    for (size_t i = 1; i + 1 < hull.size(); ++i) {
      geo.tris.insert(geo.tris.end(), {base, base + int(i), base + int(i) + 1});
      geo.walkable.push_back(0);
    }
  }
}

// FNV-1a over the gathered triangles and the settings.
uint64_t Fingerprint(const detail::NavGeometry& geo, const NavBuildSettings& s) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  mix(geo.verts.data(), geo.verts.size() * sizeof(float));
  mix(geo.tris.data(), geo.tris.size() * sizeof(int));
  mix(geo.walkable.data(), geo.walkable.size());
  mix(&s, sizeof(s));
  return h;
}

}  // namespace

// ---- NavSurface -----------------------------------------------------------------------------

bool NavSurface::Rebuild() {
  if (!GetObject() || !Obj().ActiveInHierarchy()) {
    LogWarn("nav", "surface on an inactive object was not built");
    return false;
  }
  NavWorld& world = NavWorld::Install(Obj().GetEngine());
  std::vector<Collider*> cols;
  if (collectAll) {
    for (Object* r : Obj().GetEngine().Roots()) r->GetAllInChildren(cols);
  } else {
    Object* top = root ? root.Get() : &Obj();
    top->GetAllInChildren(cols);
  }
  detail::NavGeometry geo;
  std::vector<Vec3> verts;
  std::vector<int> tris;
  for (Collider* c : cols) {
    Object* o = c->GetObject();
    // Enabled and active (not "in the world": when an arena wakes up its surface may build before
    // the colliders below it have joined the physics world).
    if (!c->ActiveAndEnabled() || c->IsTrigger() || o->IsDestroying()) continue;
    if (RigidBody* rb = o->GetInParent<RigidBody>(); rb && rb->ActiveAndEnabled()) continue;  // moves
    uint32_t bit = LayerBit(o->Layer());
    bool ground = (walkableMask & bit) != 0;
    if (!ground && !(obstacleMask & bit)) continue;
    verts.clear();
    tris.clear();
    c->AppendTriangles(verts, tris);
    if (verts.empty()) continue;
    float lo = verts[0].y, hi = verts[0].y;
    for (const Vec3& v : verts) {
      lo = std::min(lo, v.y);
      hi = std::max(hi, v.y);
    }
    bool mesh = c->Shape().kind == ColliderShape::Kind::Mesh;
    // Ground thinner than an agent is tall only matters by its top: its other faces would cost
    // most of the build (a floor of many tiles) and change nothing.
    bool topOnly = ground && !mesh && hi - lo < settings.agentHeight;
    int base = int(geo.verts.size() / 3);
    for (const Vec3& v : verts) geo.verts.insert(geo.verts.end(), {v.x, v.y, v.z});
    unsigned char mark = ground ? (mesh ? 2 : 1) : 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      if (topOnly && Cross(verts[size_t(tris[i + 1])] - verts[size_t(tris[i])],
                           verts[size_t(tris[i + 2])] - verts[size_t(tris[i])]).y <= 0)
        continue;
      geo.tris.insert(geo.tris.end(), {base + tris[i], base + tris[i + 1], base + tris[i + 2]});
      geo.walkable.push_back(mark);
    }
    if (!mesh && hi - lo >= settings.agentHeight) AddFill(verts, 0, std::max(settings.agentHeight * 0.5f, 0.2f), geo);
  }
  uint64_t print = Fingerprint(geo, settings);
  if (IsCurrent() && print == builtFrom_.value) return true;
  detail::NavMeshPtr built = detail::BuildNavMesh(geo, settings, Obj().Name());
  ++builds_.value;
  bool ok = built != nullptr;
  builtFrom_.value = ok ? print : 0;
  world.Internals().SetMesh(this, std::move(built));
  return ok;
}

bool NavSurface::IsCurrent() const {
  NavWorld* w = GetObject() ? NavWorld::Of(Obj().GetEngine()) : nullptr;
  return w && w->HasMesh() && w->Surface() == this;
}

void NavSurface::OnEnable() {
  NavWorld::Install(Obj().GetEngine());
  if (buildOnEnable) Rebuild();
}

void NavSurface::OnDisable() {
  if (NavWorld* w = NavWorld::Of(Obj().GetEngine())) w->Internals().DropMesh(this);
}

void NavSurface::OnDestroy() { OnDisable(); }

// ---- NavAgent -------------------------------------------------------------------------------

void NavAgent::OnEnable() {
  registered_.value = true;
  NavWorld::Install(Obj().GetEngine()).Internals().AddAgent(this);
}

void NavAgent::OnDisable() {
  registered_.value = false;
  if (NavWorld* w = NavWorld::Of(Obj().GetEngine())) w->Internals().RemoveAgent(this);
}

void NavAgent::SetDestination(Vec3 target) {
  if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
    LogWarn("nav", "destination of '", GetObject() ? Obj().Name() : std::string("?"), "' is not a number; ignored");
    return;
  }
  if (!hasDestination_) needRequest_.value = true;
  hasDestination_ = true;
  destination_ = target;
}

void NavAgent::ResetPath() {
  hasDestination_ = false;
  arrived_.value = false;
}

bool NavAgent::Warp(Vec3 pos) {
  if (!registered_.value) return false;
  NavWorld* w = NavWorld::Of(Obj().GetEngine());
  return w && w->Internals().Warp(*this, pos);
}

// Velocity() and RemainingDistance() read the crowd: they live beside it, in world.cpp.

}  // namespace sb
