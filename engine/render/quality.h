// Adaptive scene quality: a ladder of cheaper ways to draw the 3D scene, and the governor that
// steps down it while frames run over budget and back up once there is clear headroom.
//
// The governor is plain logic: it is fed frame times in milliseconds and keeps its own clock as
// their sum, so it behaves the same in a test as in a window. The renderer feeds it only while
// it draws into a real window; offscreen pictures always draw at the level they were given.
#pragma once

#include <deque>
#include <vector>

namespace sb {

// One rung of the ladder. The UI is never part of it: it always draws at full resolution.
struct QualityStep {
  float sceneScale = 1;    // the 3D scene is drawn at this fraction of the window's pixels
  int shadowInterval = 1;  // the shadow map is redrawn every this many frames
  bool shadowMap = true;   // false: no shadow map; characters get soft blob shadows instead
  // Meshes with a low-detail stand-in (MeshLook::lowMesh: the fighters' avatars) cast their
  // shadow with it: the map is a few hundred texels across, where the two look the same.
  bool simpleCasters = false;
  // ... and are drawn with it wherever they are small on screen (a round's fighters; a close-up
  // of one avatar keeps its full detail).
  bool lowDetail = false;
  // Meshes and water shade with the cheap programs: the sun per vertex, one shadow-map tap, and
  // water whose sky reflection, sheen and fog are worked out per vertex (no sharp sun glint, no
  // wobble on the shore's foam).
  bool cheapShading = false;
};

// Level 0 is the device's own choice (`baseScale`, `baseInterval`, a shadow map when
// `shadowMap`); each further level is one step cheaper. Triangles go first, as they cost the
// least to look at: level 1 draws the low-detail stand-ins for small meshes and casts shadows
// with them (where there is a map), and meshes and water shade with the cheap programs. Then a smaller scene (0.85, 0.75, 0.6 of the window, where
// below the base), the shadow map redrawn every 4th frame, half-size scene, then blob shadows in
// place of the map.
std::vector<QualityStep> QualityLadder(float baseScale, int baseInterval, bool shadowMap);

struct GovernorParams {
  double budgetMs = 1000.0 / 60.0;  // one frame of a 60 Hz display
  double windowMs = 1000;           // the moving average spans this much frame time
  double downRatio = 1.05;          // step down when the average is above budget x this,
  double leapRatio = 1.5;           // two steps at once when it is above budget x this
  double upRatio = 0.72;            // step up when the average stays below budget x this...
  double upHoldMs = 3000;           // ...for this long
  // A frame longer than 3 x budget and 2 x the current average is a hitch (a scene load, a
  // texture upload) and is left out; this many such frames in a row are the new normal.
  int hitchRun = 10;
  int settleFrames = 4;  // frames left out right after a change (buffers are being re-made)
  // After a step up had to be taken back within `failMs`, that level is not tried again for
  // `retryMs`, doubled on every further failure (up to `retryMaxMs`), so a level that almost
  // fits is not flipped in and out.
  double failMs = 6000;
  double retryMs = 5000;
  double retryMaxMs = 120000;
};

class QualityGovernor {
 public:
  explicit QualityGovernor(int levels = 1, GovernorParams params = {});

  // Feeds the time of one frame. Returns true when the level changed.
  bool AddFrame(double frameMs);

  int Level() const { return level_; }
  int Levels() const { return levels_; }
  // Holds the level at `level` (clamped) until Unpin; frames are still averaged.
  void Pin(int level);
  void Unpin() { pinned_ = false; }
  bool Pinned() const { return pinned_; }
  // Starts at `level` (clamped) with a fresh average, as after a change.
  void Reset(int level);
  // The average over the last window of accepted frames; 0 until one window has passed.
  double AverageMs() const { return full_ ? sum_ / double(frames_.size()) : 0.0; }
  double NowMs() const { return now_; }
  // The average that made the last change.
  double DecidedOnMs() const { return decidedOn_; }
  const GovernorParams& Params() const { return params_; }

 private:
  void Change(int level);

  int levels_ = 1;
  GovernorParams params_;
  int level_ = 0;
  bool pinned_ = false;
  double now_ = 0;            // sum of every frame fed
  std::deque<double> frames_;
  double sum_ = 0;
  double filled_ = 0;         // accepted frame time since the last change
  bool full_ = false;
  int settle_ = 0;
  int hitches_ = 0;           // hitches in a row
  double headroomSince_ = -1;  // when the average last went below the step-up line
  double decidedOn_ = 0;
  double arrivedAt_ = 0;       // when the current level was reached
  bool arrivedUp_ = false;     // ... by a step up
  std::vector<double> retryAt_;   // by level: no step up to it before this time
  std::vector<double> backoff_;   // by level: the current wait after a failed step up
};

}  // namespace sb
