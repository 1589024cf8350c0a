// The navigation mesh builder: Recast voxelises the gathered triangles, keeps the walkable top
// surfaces with room for an agent, and Detour packs the polygons into one tile.
#include <Recast.h>
#include <DetourNavMeshBuilder.h>

#include <cmath>
#include <cstring>

#include "engine/nav/internal.h"

namespace sb::detail {

namespace {

constexpr int kMaxCellsAcross = 128;
constexpr int kWatershedCells = 120 * 120;

template <class T, void (*Free)(T*)>
struct RcHolder {
  T* p = nullptr;
  ~RcHolder() { if (p) Free(p); }
};

// Watershed regions give the best polygons but cost a distance field; past a size the cheaper
// monotone partition keeps rebuilds fast.
bool BuildRegions(rcContext& ctx, rcCompactHeightfield& chf, const rcConfig& cfg) {
  if (cfg.width * cfg.height <= kWatershedCells)
    return rcBuildDistanceField(&ctx, chf) && rcBuildRegions(&ctx, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
  return rcBuildRegionsMonotone(&ctx, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
}

// The ground the surface stands on: which triangles are walkable (flat enough) and the bounds
// of the walkable ones. Obstacles outside them do not matter, and a tall prop does not make the
// grid deeper than it needs to be.
struct Ground {
  std::vector<unsigned char> areas;  // per triangle: RC_WALKABLE_AREA or RC_NULL_AREA
  float bmin[3] = {1e30f, 1e30f, 1e30f}, bmax[3] = {-1e30f, -1e30f, -1e30f};
  bool any = false;
};

Ground MarkWalkable(const NavGeometry& geo, const NavBuildSettings& s) {
  const int ntris = int(geo.tris.size() / 3);
  Ground g;
  g.areas.assign(size_t(ntris), RC_NULL_AREA);
  const float cosSlope = std::cos(s.maxSlope * kDeg2Rad);
  for (int t = 0; t < ntris; ++t) {
    if (!geo.walkable[size_t(t)]) continue;
    const float* v[3];
    for (int k = 0; k < 3; ++k) {
      int idx = geo.tris[size_t(t * 3 + k)];
      v[k] = &geo.verts[size_t(idx * 3)];
      for (int a = 0; a < 3; ++a) {
        g.bmin[a] = std::min(g.bmin[a], v[k][a]);
        g.bmax[a] = std::max(g.bmax[a], v[k][a]);
      }
    }
    Vec3 e0{v[1][0] - v[0][0], v[1][1] - v[0][1], v[1][2] - v[0][2]};
    Vec3 e1{v[2][0] - v[0][0], v[2][1] - v[0][1], v[2][2] - v[0][2]};
    Vec3 n = Cross(e0, e1);
    float len = n.Length();
    if (len <= 1e-9f) continue;
    float ny = n.y / len;
    if (geo.walkable[size_t(t)] == 2) ny = std::fabs(ny);
    if (ny >= cosSlope) {
      g.areas[size_t(t)] = RC_WALKABLE_AREA;
      g.any = true;
    }
  }
  return g;
}

// The voxel grid over the ground, sized from the agent.
rcConfig GridFor(const Ground& ground, const NavBuildSettings& s) {
  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  float bmin[3], bmax[3];
  for (int a = 0; a < 3; ++a) {
    bmin[a] = ground.bmin[a] - 1.0f;
    bmax[a] = ground.bmax[a] + 1.0f;
  }
  bmax[1] += s.agentHeight + 1.0f;  // room above the ground for obstacles to block it
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);
  // The cost of a build grows with the number of cells: a large surface gets larger cells so
  // that a rebuild stays within a frame's budget.
  float extent = std::max(bmax[0] - bmin[0], bmax[2] - bmin[2]);
  cfg.cs = std::max({s.cellSize, 0.05f, extent / float(kMaxCellsAcross)});
  cfg.ch = std::max(s.cellHeight, 0.02f);
  cfg.walkableSlopeAngle = s.maxSlope;
  cfg.walkableHeight = std::max(3, int(std::ceil(s.agentHeight / cfg.ch)));
  cfg.walkableClimb = std::max(0, int(std::floor(s.agentClimb / cfg.ch)));
  cfg.walkableRadius = s.agentRadius > 0 ? std::max(1, int(std::lround(s.agentRadius / cfg.cs))) : 0;
  cfg.maxEdgeLen = int(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  int regionCells = std::max(1, int(s.minRegionSize / cfg.cs));
  cfg.minRegionArea = regionCells * regionCells;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  // Heights only serve the agents' on-mesh test (their objects keep their own height): sparse samples.
  cfg.detailSampleDist = cfg.cs * 16;
  cfg.detailSampleMaxError = cfg.ch * 2;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

using HeightField = RcHolder<rcHeightfield, rcFreeHeightField>;
using PolyMesh = RcHolder<rcPolyMesh, rcFreePolyMesh>;
using DetailMesh = RcHolder<rcPolyMeshDetail, rcFreePolyMeshDetail>;

// The triangles voxelised into spans, with the spans an agent cannot stand on filtered out.
bool Rasterise(rcContext& ctx, const rcConfig& cfg, const NavGeometry& geo, const Ground& ground, HeightField* hf,
               const std::string& owner) {
  hf->p = rcAllocHeightfield();
  if (!hf->p || !rcCreateHeightfield(&ctx, *hf->p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    LogWarn("nav", "surface '", owner, "': out of memory for the height field");
    return false;
  }
  // Triangles entirely outside the grid are clipped by the rasteriser.
  if (!rcRasterizeTriangles(&ctx, geo.verts.data(), int(geo.verts.size() / 3), geo.tris.data(), ground.areas.data(),
                            int(geo.tris.size() / 3), *hf->p, cfg.walkableClimb)) {
    LogWarn("nav", "surface '", owner, "': rasterising failed");
    return false;
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf->p);
  // Edges and drops are cut back by the erosion below (cells there have no walkable neighbour);
  // the ledge filter only matters without it.
  if (cfg.walkableRadius == 0) rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf->p);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf->p);
  return true;
}

// The walkable spans as polygons (eroded by the agent's radius) and their detail heights.
bool BuildPolygons(rcContext& ctx, const rcConfig& cfg, rcHeightfield& hf, PolyMesh* pmesh, DetailMesh* dmesh,
                   const std::string& owner) {
  RcHolder<rcCompactHeightfield, rcFreeCompactHeightfield> chf{rcAllocCompactHeightfield()};
  if (!chf.p || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, hf, *chf.p) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p) ||
      !BuildRegions(ctx, *chf.p, cfg)) {
    LogWarn("nav", "surface '", owner, "': building regions failed");
    return false;
  }
  RcHolder<rcContourSet, rcFreeContourSet> cset{rcAllocContourSet()};
  if (!cset.p || !rcBuildContours(&ctx, *chf.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset.p)) {
    LogWarn("nav", "surface '", owner, "': building contours failed");
    return false;
  }
  pmesh->p = rcAllocPolyMesh();
  if (!pmesh->p || !rcBuildPolyMesh(&ctx, *cset.p, cfg.maxVertsPerPoly, *pmesh->p)) {
    LogWarn("nav", "surface '", owner, "': building polygons failed");
    return false;
  }
  dmesh->p = rcAllocPolyMeshDetail();
  if (!dmesh->p || !rcBuildPolyMeshDetail(&ctx, *pmesh->p, *chf.p, cfg.detailSampleDist, cfg.detailSampleMaxError,
                                          *dmesh->p)) {
    LogWarn("nav", "surface '", owner, "': building the detail mesh failed");
    return false;
  }
  if (pmesh->p->npolys == 0) {
    LogWarn("nav", "surface '", owner, "' has no room for an agent anywhere");
    return false;
  }
  if (pmesh->p->nverts >= 0xffff) {
    LogWarn("nav", "surface '", owner, "' has too many vertices; use larger cells");
    return false;
  }
  return true;
}

// The polygons packed by Detour into the one tile of a navigation mesh.
NavMeshPtr PackTile(const rcConfig& cfg, rcPolyMesh& pmesh, const rcPolyMeshDetail& dmesh,
                    const NavBuildSettings& s, const std::string& owner) {
  for (int i = 0; i < pmesh.npolys; ++i) pmesh.flags[i] = pmesh.areas[i] == RC_WALKABLE_AREA ? 1 : 0;
  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof(params));
  params.verts = pmesh.verts;
  params.vertCount = pmesh.nverts;
  params.polys = pmesh.polys;
  params.polyAreas = pmesh.areas;
  params.polyFlags = pmesh.flags;
  params.polyCount = pmesh.npolys;
  params.nvp = pmesh.nvp;
  params.detailMeshes = dmesh.meshes;
  params.detailVerts = dmesh.verts;
  params.detailVertsCount = dmesh.nverts;
  params.detailTris = dmesh.tris;
  params.detailTriCount = dmesh.ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentClimb;
  rcVcopy(params.bmin, pmesh.bmin);
  rcVcopy(params.bmax, pmesh.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    LogWarn("nav", "surface '", owner, "': packing the mesh failed");
    return nullptr;
  }
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    LogWarn("nav", "surface '", owner, "': the mesh could not be set up");
    return nullptr;
  }
  return mesh;
}

}  // namespace

NavMeshPtr BuildNavMesh(const NavGeometry& geo, const NavBuildSettings& s, const std::string& owner) {
  Ground ground = MarkWalkable(geo, s);
  if (!ground.any) {
    LogWarn("nav", "surface '", owner, "' found no ground to build on");
    return nullptr;
  }
  rcConfig cfg = GridFor(ground, s);
  rcContext ctx(false);
  HeightField hf;
  if (!Rasterise(ctx, cfg, geo, ground, &hf, owner)) return nullptr;
  PolyMesh pmesh;
  DetailMesh dmesh;
  if (!BuildPolygons(ctx, cfg, *hf.p, &pmesh, &dmesh, owner)) return nullptr;
  return PackTile(cfg, *pmesh.p, *dmesh.p, s, owner);
}

}  // namespace sb::detail
