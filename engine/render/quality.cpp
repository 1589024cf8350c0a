// The quality ladder and the governor that picks a rung from measured frame times.
#include "engine/render/quality.h"

#include <algorithm>
#include <cmath>

namespace sb {

std::vector<QualityStep> QualityLadder(float baseScale, int baseInterval, bool shadowMap) {
  std::vector<QualityStep> steps;
  float s = std::clamp(baseScale, 0.25f, 1.0f);
  int interval = std::max(1, baseInterval);
  steps.push_back({s, interval, shadowMap});
  // One rung for both: measured on the game's round one, the simpler casters alone save nothing
  // a player would notice (the map is small and redrawn every other frame), the two together a
  // quarter of the frame.
  QualityStep q = steps.back();
  q.simpleCasters = shadowMap;
  q.lowDetail = true;
  // Pixel shading is most of a software-rendered frame: the cheap programs come with it.
  q.cheapShading = true;
  steps.push_back(q);
  for (float f : {0.85f, 0.75f, 0.6f}) {
    if (f >= q.sceneScale - 0.01f) continue;
    q.sceneScale = f;
    steps.push_back(q);
  }
  if (shadowMap && q.shadowInterval < 4) {
    q.shadowInterval = 4;
    steps.push_back(q);
  }
  if (q.sceneScale > 0.51f) {
    q.sceneScale = 0.5f;
    steps.push_back(q);
  }
  if (shadowMap) {
    q.shadowMap = false;
    steps.push_back(q);
  }
  return steps;
}

QualityGovernor::QualityGovernor(int levels, GovernorParams params)
    : levels_(std::max(1, levels)), params_(params) {
  retryAt_.assign(size_t(levels_), 0.0);
  backoff_.assign(size_t(levels_), 0.0);
}

void QualityGovernor::Change(int level) {
  arrivedUp_ = level < level_;
  level_ = level;
  frames_.clear();
  sum_ = 0;
  filled_ = 0;
  full_ = false;
  settle_ = params_.settleFrames;
  hitches_ = 0;
  headroomSince_ = -1;
  arrivedAt_ = now_;
}

void QualityGovernor::Pin(int level) {
  pinned_ = true;
  level = std::clamp(level, 0, levels_ - 1);
  if (level != level_) Change(level);
}

void QualityGovernor::Reset(int level) {
  level_ = std::clamp(level, 0, levels_ - 1);
  Change(level_);
  arrivedUp_ = false;
  std::fill(retryAt_.begin(), retryAt_.end(), 0.0);
  std::fill(backoff_.begin(), backoff_.end(), 0.0);
}

bool QualityGovernor::AddFrame(double ms) {
  if (!(ms > 0) || !std::isfinite(ms)) return false;
  now_ += ms;
  if (settle_ > 0) {
    --settle_;
    return false;
  }
  const GovernorParams& p = params_;
  double mean = frames_.empty() ? 0.0 : sum_ / double(frames_.size());
  bool hitch = ms > 3.0 * p.budgetMs && (frames_.empty() || ms > 2.0 * mean);
  if (hitch) {
    if (++hitches_ < p.hitchRun) return false;
  } else {
    hitches_ = 0;
  }
  frames_.push_back(ms);
  sum_ += ms;
  filled_ += ms;
  while (frames_.size() > 1 && sum_ - frames_.front() >= p.windowMs) {
    sum_ -= frames_.front();
    frames_.pop_front();
  }
  full_ = full_ || filled_ >= p.windowMs;
  if (!full_ || pinned_) return false;

  double avg = sum_ / double(frames_.size());
  if (avg > p.budgetMs * p.downRatio) {
    headroomSince_ = -1;
    if (level_ + 1 >= levels_) return false;
    // A level we climbed back to and could not hold waits longer before the next try.
    double& wait = backoff_[size_t(level_)];
    bool failed = arrivedUp_ && now_ - arrivedAt_ < p.failMs;
    wait = failed ? std::min(p.retryMaxMs, wait > 0 ? wait * 2 : p.retryMs) : 0.0;
    retryAt_[size_t(level_)] = now_ + wait;
    decidedOn_ = avg;
    Change(std::min(levels_ - 1, level_ + (avg > p.budgetMs * p.leapRatio ? 2 : 1)));
    return true;
  }
  if (level_ > 0 && avg < p.budgetMs * p.upRatio) {
    if (headroomSince_ < 0) headroomSince_ = now_;
    if (now_ - headroomSince_ >= p.upHoldMs && now_ >= retryAt_[size_t(level_ - 1)]) {
      decidedOn_ = avg;
      Change(level_ - 1);
      return true;
    }
  } else {
    headroomSince_ = -1;
  }
  return false;
}

}  // namespace sb
