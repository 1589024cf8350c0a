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

}  // namespace

NavMeshPtr BuildNavMesh(const NavGeometry& geo, const NavBuildSettings& s, const std::string& owner) {
  const int nverts = int(geo.verts.size() / 3);
  const int ntris = int(geo.tris.size() / 3);
  if (ntris == 0) {
    LogWarn("nav", "surface '", owner, "' found no ground to build on");
    return nullptr;
  }
  rcContext ctx(false);
  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));

  // Bounds of the ground only: obstacles outside it do not matter, and a tall prop does not
  // make the grid deeper than it needs to be.
  float bmin[3] = {1e30f, 1e30f, 1e30f}, bmax[3] = {-1e30f, -1e30f, -1e30f};
  std::vector<unsigned char> areas(size_t(ntris), RC_NULL_AREA);
  const float cosSlope = std::cos(s.maxSlope * kDeg2Rad);
  bool anyGround = false;
  for (int t = 0; t < ntris; ++t) {
    if (!geo.walkable[size_t(t)]) continue;
    const float* v[3];
    for (int k = 0; k < 3; ++k) {
      int idx = geo.tris[size_t(t * 3 + k)];
      v[k] = &geo.verts[size_t(idx * 3)];
      for (int a = 0; a < 3; ++a) {
        bmin[a] = std::min(bmin[a], v[k][a]);
        bmax[a] = std::max(bmax[a], v[k][a]);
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
      areas[size_t(t)] = RC_WALKABLE_AREA;
      anyGround = true;
    }
  }
  if (!anyGround) {
    LogWarn("nav", "surface '", owner, "' found no ground to build on");
    return nullptr;
  }
  for (int a = 0; a < 3; ++a) {
    bmin[a] -= 1.0f;
    bmax[a] += 1.0f;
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

  RcHolder<rcHeightfield, rcFreeHeightField> hf{rcAllocHeightfield()};
  if (!hf.p || !rcCreateHeightfield(&ctx, *hf.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    LogWarn("nav", "surface '", owner, "': out of memory for the height field");
    return nullptr;
  }
  // Triangles entirely outside the grid are clipped by the rasteriser.
  if (!rcRasterizeTriangles(&ctx, geo.verts.data(), nverts, geo.tris.data(), areas.data(), ntris, *hf.p,
                            cfg.walkableClimb)) {
    LogWarn("nav", "surface '", owner, "': rasterising failed");
    return nullptr;
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf.p);
  // Edges and drops are cut back by the erosion below (cells there have no walkable neighbour);
  // the ledge filter only matters without it.
  if (cfg.walkableRadius == 0) rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf.p);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf.p);

  RcHolder<rcCompactHeightfield, rcFreeCompactHeightfield> chf{rcAllocCompactHeightfield()};
  if (!chf.p || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf.p, *chf.p) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p) ||
      !BuildRegions(ctx, *chf.p, cfg)) {
    LogWarn("nav", "surface '", owner, "': building regions failed");
    return nullptr;
  }
  RcHolder<rcContourSet, rcFreeContourSet> cset{rcAllocContourSet()};
  if (!cset.p || !rcBuildContours(&ctx, *chf.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset.p)) {
    LogWarn("nav", "surface '", owner, "': building contours failed");
    return nullptr;
  }
  RcHolder<rcPolyMesh, rcFreePolyMesh> pmesh{rcAllocPolyMesh()};
  if (!pmesh.p || !rcBuildPolyMesh(&ctx, *cset.p, cfg.maxVertsPerPoly, *pmesh.p)) {
    LogWarn("nav", "surface '", owner, "': building polygons failed");
    return nullptr;
  }
  RcHolder<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh{rcAllocPolyMeshDetail()};
  if (!dmesh.p || !rcBuildPolyMeshDetail(&ctx, *pmesh.p, *chf.p, cfg.detailSampleDist, cfg.detailSampleMaxError,
                                         *dmesh.p)) {
    LogWarn("nav", "surface '", owner, "': building the detail mesh failed");
    return nullptr;
  }
  if (pmesh.p->npolys == 0) {
    LogWarn("nav", "surface '", owner, "' has no room for an agent anywhere");
    return nullptr;
  }
  if (pmesh.p->nverts >= 0xffff) {
    LogWarn("nav", "surface '", owner, "' has too many vertices; use larger cells");
    return nullptr;
  }
  for (int i = 0; i < pmesh.p->npolys; ++i) pmesh.p->flags[i] = pmesh.p->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof(params));
  params.verts = pmesh.p->verts;
  params.vertCount = pmesh.p->nverts;
  params.polys = pmesh.p->polys;
  params.polyAreas = pmesh.p->areas;
  params.polyFlags = pmesh.p->flags;
  params.polyCount = pmesh.p->npolys;
  params.nvp = pmesh.p->nvp;
  params.detailMeshes = dmesh.p->meshes;
  params.detailVerts = dmesh.p->verts;
  params.detailVertsCount = dmesh.p->nverts;
  params.detailTris = dmesh.p->tris;
  params.detailTriCount = dmesh.p->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentClimb;
  rcVcopy(params.bmin, pmesh.p->bmin);
  rcVcopy(params.bmax, pmesh.p->bmax);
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

}  // namespace sb::detail
