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

class Trace {
 public:
  // Opens a trace file ("-" for standard output). Returns false when it cannot be opened.
  static bool Open(const std::string& path);
  static void Close();
  static bool IsOpen();
  // True once a line could not be written to the open file (it is then closed); cleared by Open.
  static bool Failed();
  // Frame number and run time stamped on every line; the main loop sets them.
  static void SetClock(uint64_t frame, double runSeconds);
  // Writes one finished line (without the newline). Also kept for tests that capture lines.
  static void WriteLine(const std::string& line);
  // Tests: capture lines into memory instead of a file.
  static void CaptureToMemory(bool on);
  static const std::string& Captured();
  static void ClearCaptured();
  static uint64_t Frame();
  static double RunSeconds();
};

class TraceEvent {
 public:
  explicit TraceEvent(std::string_view ev);
  TraceEvent& Str(std::string_view key, std::string_view value);
  TraceEvent& Int(std::string_view key, int64_t value);
  TraceEvent& Num(std::string_view key, double value);
  TraceEvent& Bool(std::string_view key, bool value);
  void Emit();

 private:
  void Key(std::string_view key);
  bool on_;
  std::string line_;
};

// JSON string escaping (quotes included). Bytes that are not well-formed UTF-8 become U+FFFD.
std::string JsonQuote(std::string_view s);
// Numbers written the same way on every run: shortest form up to 6 significant decimals.
std::string JsonNumber(double v);

}  // namespace sb
