// Private to engine/nav: the mesh builder and the world's crowd. The web build has no Detour
// and walks its agents over the ground itself (world_web.cpp): its half is at the bottom.
#pragma once

#ifndef __EMSCRIPTEN__
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#endif

#include <memory>
#include <string>
#include <vector>

#include "engine/nav/nav.h"

namespace sb {
namespace detail {

// World-space triangle soup: ground triangles are walkable where flat enough, the rest block.
struct NavGeometry {
  std::vector<float> verts;  // x, y, z
  std::vector<int> tris;
  std::vector<unsigned char> walkable;  // per triangle: 1 ground (one-sided), 2 ground (either side), 0 obstacle
};

}  // namespace detail

#ifndef __EMSCRIPTEN__
namespace detail {

struct NavMeshDeleter {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct NavQueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;
using NavQueryPtr = std::unique_ptr<dtNavMeshQuery, NavQueryDeleter>;
using CrowdPtr = std::unique_ptr<dtCrowd, CrowdDeleter>;

// Builds a single-tile navigation mesh; null (with the reason logged) when nothing walkable.
NavMeshPtr BuildNavMesh(const NavGeometry& geo, const NavBuildSettings& s, const std::string& owner);

}  // namespace detail

struct NavWorld::Impl {
  explicit Impl(Engine& e) : engine(&e) {}
  void SetMesh(NavSurface* surface, detail::NavMeshPtr mesh);
  void DropMesh(NavSurface* surface);
  void AddAgent(NavAgent* a);
  void RemoveAgent(NavAgent* a);
  void LeaveCrowd(NavAgent& a);
  bool JoinCrowd(NavAgent& a);
  void Params(const NavAgent& a, dtCrowdAgentParams& p) const;
  bool Nearest(Vec3 p, Vec3 ext, dtPolyRef* ref, Vec3* out) const;
  void SyncIn(NavAgent& a);
  void SendTarget(NavAgent& a);
  void MoveOut(NavAgent& a, float dt);
  bool Warp(NavAgent& a, Vec3 pos);

  Engine* engine;
  Ref<NavSurface> surface;
  detail::NavMeshPtr mesh;
  detail::NavQueryPtr query;
  detail::CrowdPtr crowd;
  dtQueryFilter filter;
  int capacity = 0;
  std::vector<NavAgent*> agents;  // registration order
};

#else  // __EMSCRIPTEN__

namespace detail {
// The walkable ground as triangles (flat enough, facing up), for the web's own agents.
struct GroundMesh {
  std::vector<Vec3> tris;  // three corners each
  float agentRadius = 0.4f;
};
using NavMeshPtr = std::unique_ptr<GroundMesh>;

NavMeshPtr BuildNavMesh(const NavGeometry& geo, const NavBuildSettings& s, const std::string& owner);
}  // namespace detail

struct NavWorld::Impl {
  explicit Impl(Engine& e) : engine(&e) {}
  void SetMesh(NavSurface* surface, detail::NavMeshPtr mesh);
  void DropMesh(NavSurface* surface);
  void AddAgent(NavAgent* a);
  void RemoveAgent(NavAgent* a);
  bool Warp(NavAgent& a, Vec3 pos);
  // The closest point of the ground to `p`, and its distance.
  bool Nearest(Vec3 p, Vec3* out, float* distance) const;
  // The ground under or beside an agent's object (as the desktop: radius + 0.5 across, height
  // up or down), or nothing: the agent is then off the mesh.
  bool Under(const NavAgent& a, Vec3 p, Vec3* out) const;
  void Step(NavAgent& a, float dt);

  struct Motion {
    Vec3 pos;  // where the agent stands on the ground
    Vec3 vel;
  };

  Engine* engine;
  Ref<NavSurface> surface;
  detail::NavMeshPtr mesh;
  std::vector<NavAgent*> agents;  // registration order
  std::vector<Motion> motion;     // per agent, same order
};

#endif  // __EMSCRIPTEN__

}  // namespace sb
