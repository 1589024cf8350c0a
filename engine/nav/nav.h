// Navigation for the game: a navigation mesh built at run time from the arena's colliders, and
// agents that walk it (Recast builds the mesh, DetourCrowd steers the agents; neither leaks out).
//
// What it promises:
//   * NavWorld::Install(engine) creates the navigation of that engine (once; later calls return
//     the same) and updates the agents from the engine's Phase::Animation hook, once a frame with
//     the frame's game time: after Update (where fighters set destinations and run), before
//     LateUpdate (where cameras follow). Nothing moves at time scale 0. Surfaces and agents
//     install it themselves, so forgetting is harmless. It lives as long as its engine.
//   * One navigation mesh at a time: the one last built by an enabled NavSurface (the arena in
//     play). Disabling or destroying that surface drops the mesh; agents then stand still.
//   * NavSurface gathers the static colliders (enabled and active, not triggers, no RigidBody on
//     them or above them) under its root, or in the whole scene: those on `walkableMask` are
//     ground, those on `obstacleMask` block. Scale and rotation count (colliders are read through
//     their world matrices). Rebuild() on request; objects being destroyed are already left out.
//   * NavAgent moves its object and turns it towards its direction of travel (yaw about world up,
//     at most `angularSpeed`). How it shares the object with the fighter code and the
//     rigid body: every update the agent first takes the object's current position as its own
//     (whoever moved it: the fighter running forward, a punch, a teleport), steers, then adds its
//     own horizontal step to the object's position. It never touches the velocity and never the
//     height: a dynamic body keeps falling, jumping and flying under physics (writing the
//     transform teleports the body and keeps its velocity), and the fighter's own forward run adds
//     up with the agent's step.
//   * An agent is on the mesh while the mesh lies within `radius` + 0.5 across and `height` up or
//     down of its object; otherwise (thrown, falling, in the water, no mesh) it is a safe no-op
//     and rejoins by itself when its object is back over the mesh. A disabled agent is a no-op.
//   * SetDestination may be called every frame; the path is only searched again when the goal
//     moved noticeably. Speed and the other fields may be changed at any time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"

namespace sb {

struct NavBuildSettings {
  // Horizontal voxel size. Surfaces wider than 128 cells get larger cells so that a rebuild
  // stays near 10 ms (a 60 m arena builds at about 0.5 m cells).
  float cellSize = 0.25f;
  float cellHeight = 0.1f;   // vertical voxel size
  float agentRadius = 0.4f;  // the mesh keeps this far from walls and edges
  float agentHeight = 1.8f;  // clearance needed under obstacles
  float agentClimb = 0.4f;   // steps up to this height are walkable
  float maxSlope = 45.0f;    // degrees
  float minRegionSize = 2.0f;  // islands smaller than this (metres across) are dropped
};

class NavSurface;
class NavAgent;

class NavWorld {
 public:
  static NavWorld& Install(Engine& engine);
  static NavWorld* Current();
  static NavWorld* Of(const Engine& engine);
  ~NavWorld();
  NavWorld(const NavWorld&) = delete;
  NavWorld& operator=(const NavWorld&) = delete;

  bool HasMesh() const;
  NavSurface* Surface() const;
  int PolygonCount() const;
  // The closest point of the mesh within `maxDistance` of `p` (any direction).
  bool SamplePosition(Vec3 p, float maxDistance, Vec3* onMesh) const;
  // Corner points of the shortest path from `from` to `to` (both snapped to the mesh within 2 m).
  // False when either end is off the mesh or no path joins them; a partial path counts as none.
  bool FindPath(Vec3 from, Vec3 to, std::vector<Vec3>* corners) const;

  // Steers and moves every agent by `dt` game seconds (the engine hook calls it once a frame).
  void Update(float dt);
  size_t AgentCount() const;

  // Surfaces and agents talk to the world through these (not for game code).
  struct Impl;
  Impl& Internals() { return *impl_; }

 private:
  explicit NavWorld(Engine& engine);
  std::unique_ptr<Impl> impl_;
};

class NavSurface : public ComponentOf<NavSurface> {
 public:
  ObjRef root;  // geometry is gathered under it; none means this object
  bool collectAll = false;  // gather from every active object of the scene instead
  uint32_t walkableMask = LayerBit(kWalkableLayer);
  uint32_t obstacleMask = ~LayerBit(kWalkableLayer);
  NavBuildSettings settings;
  bool buildOnEnable = true;

  // Builds the mesh from the colliders as they are now and makes it the world's mesh. False (and
  // a warning) when nothing walkable was found; the previous mesh is then dropped. When the
  // gathered geometry is exactly what the current mesh was built from, the mesh is kept as it is
  // (several fighters asking for a rebuild in the same frame cost one build).
  bool Rebuild();
  bool IsCurrent() const;
  int BuildCount() const { return builds_.value; }  // builds actually made

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Transient<int> builds_;
  Transient<uint64_t> builtFrom_;  // fingerprint of the geometry of the current mesh
};

class NavAgent : public ComponentOf<NavAgent> {
 public:
  float speed = 3.5f;          // top speed, metres per second
  float acceleration = 8.0f;   // metres per second squared
  float angularSpeed = 120.0f; // turning, degrees per second (yaw about world up)
  float radius = 0.5f;
  float height = 2.0f;
  float stoppingDistance = 0.0f;  // stops this close to the destination
  bool updateRotation = true;
  // Steer around and keep apart from other agents. Off by default: fighters are meant to run
  // into each other, and their bodies already keep them apart.
  bool avoidOthers = false;

  // Where to go; kept while the agent is disabled or off the mesh, and used once it is back.
  void SetDestination(Vec3 target);
  bool HasDestination() const { return hasDestination_; }
  Vec3 Destination() const { return destination_; }
  // Stops and forgets the destination.
  void ResetPath();
  // Places the object at `pos` exactly as given and restarts the agent there (its path is
  // searched again). False, and nothing moved, when the mesh is not near `pos`.
  bool Warp(Vec3 pos);

  bool IsOnMesh() const { return slot_.value > 0; }
  // The agent's own velocity (not the object's): zero when off the mesh.
  Vec3 Velocity() const;
  // Straight-line distance left to the destination along the agent's path corners; 0 without one.
  float RemainingDistance() const;
  bool Arrived() const { return arrived_.value; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavWorld;
  friend struct NavWorld::Impl;
  bool hasDestination_ = false;
  Vec3 destination_;
  Transient<int> slot_;              // crowd index + 1; 0 when not in the crowd
  Transient<bool> registered_;
  Transient<bool> needRequest_;      // the destination must be sent to the crowd
  Transient<bool> arrived_;
  Transient<Vec3> requested_;        // destination last sent
  Transient<Vec3> before_;           // agent position before the crowd step
};

}  // namespace sb
