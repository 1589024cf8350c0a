// Private to engine/nav: the mesh builder and the world's crowd.
#pragma once

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "engine/nav/nav.h"

namespace sb {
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

// World-space triangle soup: ground triangles are walkable where flat enough, the rest block.
struct NavGeometry {
  std::vector<float> verts;  // x, y, z
  std::vector<int> tris;
  std::vector<unsigned char> walkable;  // per triangle: 1 ground (one-sided), 2 ground (either side), 0 obstacle
};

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

}  // namespace sb
