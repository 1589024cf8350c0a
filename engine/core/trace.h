// The trace: one JSON object a line, in the order things happen. Every line carries "f" (frame),
// "t" (run seconds, unscaled) and "ev". Same seed, script and flags give the same trace.
//
//   TraceEvent("text").Str("obj", "timerText").Str("text", "59").Emit();
//
// Emitting is cheap when no trace is open (the builder does nothing). A trace file gets each line
// as one write, flushed at once, so a run that is killed leaves whole lines only, none lagging
// behind what it already did (the profile on disk). When a line cannot be written (a full disk)
// the trace stops, logs one error line and Failed() tells the runner.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace sb {

class Engine;

// One trace: a file, standard output or lines kept in memory. Each engine writes to its own
// (Trace::Of), made with it or handed to it at construction, so a runner can open the trace and
// write its first line before the engine exists, and two engines never share one by accident.
class Trace {
 public:
  Trace() = default;
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // The trace `engine` writes to.
  static Trace& Of(Engine& engine);

  // Opens a trace file ("-" for standard output). Returns false when it cannot be opened.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return file_ != nullptr || capture_; }
  // True once a line could not be written to the open file (it is then closed); cleared by Open.
  bool Failed() const { return failed_; }
  // Frame number and run time stamped on every line; the engine's frame sets them.
  void SetClock(uint64_t frame, double runSeconds) {
    frame_ = frame;
    runSeconds_ = runSeconds;
  }
  uint64_t Frame() const { return frame_; }
  double RunSeconds() const { return runSeconds_; }
  // Writes one finished line (without the newline).
  void WriteLine(const std::string& line);
  // Tests: keep the lines in memory as well (alone, when no file is open).
  void CaptureToMemory(bool on);
  const std::string& Captured() const { return captured_; }
  void ClearCaptured() { captured_.clear(); }

 private:
  FILE* file_ = nullptr;
  bool ownsFile_ = false;
  bool failed_ = false;
  bool capture_ = false;
  std::string captured_;
  uint64_t frame_ = 0;
  double runSeconds_ = 0;
};

// One line, built and then emitted. Without a trace it goes to the current engine's (and nowhere
// when no engine runs).
class TraceEvent {
 public:
  explicit TraceEvent(std::string_view ev);
  TraceEvent(Trace* trace, std::string_view ev);
  TraceEvent& Str(std::string_view key, std::string_view value);
  TraceEvent& Int(std::string_view key, int64_t value);
  TraceEvent& Num(std::string_view key, double value);
  TraceEvent& Bool(std::string_view key, bool value);
  void Emit();

 private:
  void Key(std::string_view key);
  Trace* trace_;
  bool on_;
  std::string line_;
};

// JSON string escaping (quotes included). Bytes that are not well-formed UTF-8 become U+FFFD.
std::string JsonQuote(std::string_view s);
// Numbers written the same way on every run: shortest form up to 6 significant decimals.
std::string JsonNumber(double v);

}  // namespace sb
