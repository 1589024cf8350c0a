// Fixtures shared by the game tests: a fresh store per test, a sound recorder, an advert card
// the test ends by hand, and trace and log capture.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/prefs.h"
#include "game/services/advert_card.h"
#include "game/shell/sound_rules.h"

namespace sb::game::test {

// A store of its own for each test, installed with Prefs::Set(engine, &prefs). Writes
// are counted per key, so a test can tell a repair that wrote back from one that did not.
class TestPrefs final : public Prefs {
 public:
  using Value = std::variant<int32_t, float, std::string>;
  int32_t GetInt(std::string_view k, int32_t def) override { return Read<int32_t>(k, def); }
  float GetFloat(std::string_view k, float def) override { return Read<float>(k, def); }
  std::string GetString(std::string_view k, std::string_view def) override { return Read<std::string>(k, std::string(def)); }
  void SetInt(std::string_view k, int32_t v) override { Write(k, v); }
  void SetFloat(std::string_view k, float v) override { Write(k, v); }
  void SetString(std::string_view k, std::string_view v) override { Write(k, std::string(v)); }
  void DeleteKey(std::string_view k) override { values.erase(std::string(k)); }
  bool HasKey(std::string_view k) override { return values.count(std::string(k)) != 0; }

  std::map<std::string, Value, std::less<>> values;
  std::map<std::string, int, std::less<>> writes;

 private:
  template <class T> T Read(std::string_view k, T def) {
    auto it = values.find(k);
    if (it == values.end()) return def;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return def;
  }
  void Write(std::string_view k, Value v) {
    values[std::string(k)] = std::move(v);
    ++writes[std::string(k)];
  }
};

// Records what reached the sound layer, one "op name" entry per call.
class RecordingSound final : public SoundOut {
 public:
  void Play(std::string_view n) override { ops.push_back("play " + std::string(n)); }
  void Stop(std::string_view n) override { ops.push_back("stop " + std::string(n)); }
  void StopAll() override { ops.push_back("stopall"); }
  void Vibrate(int ms) override { ops.push_back("vibrate " + std::to_string(ms)); }
  std::vector<std::string> ops;
};

// An advert card the test ends itself.
class ManualCard final : public AdvertCard {
 public:
  void Present(AdvertKind kind, float seconds, Done d) override {
    lastKind = kind;
    lastSeconds = seconds;
    done = std::move(d);
    ++presented;
  }
  bool Showing() const override { return bool(done); }
  void End(bool watched) {
    Done d = std::move(done);
    done = nullptr;
    if (d) d(watched);
  }
  Done done;
  AdvertKind lastKind = AdvertKind::banner;
  float lastSeconds = 0;
  int presented = 0;
};

// Queries over trace lines: a line matches when it holds every needle.
using Needles = std::initializer_list<std::string_view>;
template <class Range = Needles>
bool HoldsAll(const std::string& line, const Range& needles) {
  for (std::string_view n : needles)
    if (line.find(n) == std::string::npos) return false;
  return true;
}
inline size_t CountLines(const std::vector<std::string>& lines, Needles needles) {
  size_t n = 0;
  for (const std::string& line : lines) n += HoldsAll(line, needles);
  return n;
}
// Indices of the matching lines, in order.
inline std::vector<size_t> WhereLines(const std::vector<std::string>& lines, Needles needles) {
  std::vector<size_t> at;
  for (size_t i = 0; i < lines.size(); ++i)
    if (HoldsAll(lines[i], needles)) at.push_back(i);
  return at;
}
// Run seconds ("t") of the first matching line.
inline std::optional<double> TimeOfLine(const std::vector<std::string>& lines, Needles needles) {
  for (const std::string& line : lines) {
    if (!HoldsAll(line, needles)) continue;
    size_t at = line.find("\"t\":");
    if (at == std::string::npos) return std::nullopt;
    return std::stod(line.substr(at + 4));
  }
  return std::nullopt;
}

// Captures trace lines for its own life. Made while an engine runs (or on a given one) it captures
// that engine's trace; made before any engine, it is a trace of its own for the engine to be made
// with (`Engine(seed, capture.sink)`).
struct TraceCapture {
  TraceCapture() : TraceCapture(Engine::HasCurrent() ? Engine::Current().SharedTrace() : nullptr) {}
  explicit TraceCapture(Engine& engine) : TraceCapture(engine.SharedTrace()) {}
  ~TraceCapture() { sink->CaptureToMemory(false); }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  std::string Text() const { return sink->Captured(); }
  void Clear() { sink->ClearCaptured(); }
  // Lines holding `needle`, in order.
  std::vector<std::string> Lines(std::string_view needle) const {
    std::vector<std::string> out;
    const std::string& all = sink->Captured();
    size_t pos = 0;
    while (pos < all.size()) {
      size_t end = all.find('\n', pos);
      if (end == std::string::npos) end = all.size();
      std::string line = all.substr(pos, end - pos);
      if (line.find(needle) != std::string::npos) out.push_back(line);
      pos = end + 1;
    }
    return out;
  }
  size_t Count(Needles needles) const { return CountLines(Lines(""), needles); }
  std::optional<double> TimeOf(Needles needles) const { return TimeOfLine(Lines(""), needles); }

  std::shared_ptr<Trace> sink;  // the captured trace (held: it may outlive its engine)

 private:
  explicit TraceCapture(std::shared_ptr<Trace> trace) : sink(trace ? std::move(trace) : std::make_shared<Trace>()) {
    sink->CaptureToMemory(true);
    sink->ClearCaptured();
  }
};

// Captures log lines ("tag: line") and keeps them off standard error. Made while an engine runs
// (or on a given one) it listens to that engine for its own life, and the engine must outlive it;
// made before any engine, Attach() hooks it to one that it then outlives (declared before it).
struct LogCapture {
  LogCapture() {
    if (Engine::HasCurrent()) On(Engine::Current());
  }
  explicit LogCapture(Engine& engine) { On(engine); }
  ~LogCapture() {
    if (engine_) Log::Of(*engine_).SetSink(nullptr, nullptr);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Attach(Engine& engine) {
    Log::Of(engine).SetToStderr(false);
    Log::Of(engine).SetSink([](LogLevel, std::string_view tag, std::string_view line, void* user) {
      static_cast<LogCapture*>(user)->lines.push_back(std::string(tag) + ": " + std::string(line));
    }, this);
  }
  bool Has(std::string_view needle) const {
    for (auto& l : lines)
      if (l.find(needle) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;

 private:
  void On(Engine& engine) {
    engine_ = &engine;
    Attach(engine);
  }
  Engine* engine_ = nullptr;
};

}  // namespace sb::game::test
