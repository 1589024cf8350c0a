// Shared fixture for the core tests: a fresh engine per case, log lines captured (and kept off
// standard error), and a probe component that writes every lifecycle call into one event list.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace sb::test {

// Ordered record of what happened, as "id.event" strings.
struct Events {
  std::vector<std::string> lines;
  void Add(const std::string& s) { lines.push_back(s); }
  int Count(const std::string& s) const { return int(std::count(lines.begin(), lines.end(), s)); }
  // Index of the first occurrence, or -1.
  int IndexOf(const std::string& s) const {
    auto it = std::find(lines.begin(), lines.end(), s);
    return it == lines.end() ? -1 : int(it - lines.begin());
  }
  void Clear() { lines.clear(); }
  std::string Joined() const {
    std::string out;
    for (auto& l : lines) out += (out.empty() ? "" : " ") + l;
    return out;
  }
};

class Probe : public ComponentOf<Probe> {
 public:
  Probe(Events* ev, std::string id, bool frames = false) : ev_(ev), id_(std::move(id)), frames_(frames) {}
  void OnCreate() override { Rec("create"); }
  void OnEnable() override { Rec("enable"); }
  void OnDisable() override { Rec("disable"); }
  void Start() override { Rec("start"); }
  void Update() override { ++updates; if (frames_) Rec("update"); }
  void LateUpdate() override { ++lateUpdates; if (frames_) Rec("late"); }
  void FixedUpdate() override { ++fixedUpdates; if (frames_) Rec("fixed"); }
  void OnCollisionEnter(const Collision&) override { Rec("collision"); }
  void OnTriggerEnter(Object&) override { Rec("trigger"); }
  void OnTriggerStay(Object&) override { Rec("stay"); }
  void OnFocus(bool on) override { Rec(on ? "focus" : "blur"); }
  void OnDestroy() override { Rec("destroy"); }
  const std::string& Id() const { return id_; }

  int updates = 0, lateUpdates = 0, fixedUpdates = 0;

 private:
  void Rec(const char* what) { if (ev_) ev_->Add(id_ + "." + what); }
  Events* ev_;
  std::string id_;
  bool frames_;
};

class CoreTest : public ::testing::Test {
 protected:
  CoreTest() {
    Log::Of(engine).SetToStderr(false);
    Log::Of(engine).SetSink(&CoreTest::Sink, this);
  }
  static void Sink(LogLevel level, std::string_view tag, std::string_view line, void* user) {
    static_cast<CoreTest*>(user)->logs.push_back(std::string(LogLevelName(level)) + " " + std::string(tag) +
                                                 ": " + std::string(line));
  }
  bool Logged(const std::string& part) const {
    for (auto& l : logs)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  // Runs frames of `dt` until `seconds` of real time have passed.
  void RunFor(double seconds, double dt = 1.0 / 60.0) { Frames(int(std::lround(seconds / dt)), dt); }

  // Declared before the engine: its teardown still writes into them.
  Events ev;
  std::vector<std::string> logs;
  Engine engine{7};
  Trace& trace = Trace::Of(engine);
};

}  // namespace sb::test
