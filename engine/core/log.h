// Engine log: levelled, tagged plain lines to standard error and, when a trace is open, into the
// trace as `log` lines ({"ev":"log","level":"warn","line":"tag: text"}). Bad data and bad input
// log a tagged warning and take a safe path.
#pragma once

#include <sstream>
#include <string>
#include <string_view>

namespace sb {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

const char* LogLevelName(LogLevel level);

// Writes one line. The tag names the subsystem ("physics", "profile", ...).
void LogLine(LogLevel level, std::string_view tag, std::string_view line);

// Lines below this level are dropped (default Info; SB_LOG=debug turns on debug lines).
void SetLogLevel(LogLevel level);
LogLevel GetLogLevel();
// Standard error output can be silenced (tests); the trace still receives the lines.
void SetLogToStderr(bool on);

// Receives every line that passes the level filter (the trace and tests hook in here).
using LogSink = void (*)(LogLevel, std::string_view tag, std::string_view line, void* user);
void SetLogSink(LogSink sink, void* user);

namespace detail {
template <class... A>
std::string Concat(const A&... parts) {
  std::ostringstream os;
  (os << ... << parts);
  return os.str();
}
}  // namespace detail

template <class... A> void LogDebug(std::string_view tag, const A&... parts) {
  if (GetLogLevel() <= LogLevel::Debug) LogLine(LogLevel::Debug, tag, detail::Concat(parts...));
}
template <class... A> void LogInfo(std::string_view tag, const A&... parts) {
  LogLine(LogLevel::Info, tag, detail::Concat(parts...));
}
template <class... A> void LogWarn(std::string_view tag, const A&... parts) {
  LogLine(LogLevel::Warn, tag, detail::Concat(parts...));
}
template <class... A> void LogError(std::string_view tag, const A&... parts) {
  LogLine(LogLevel::Error, tag, detail::Concat(parts...));
}

// Programmer errors: assert with a message, in every build type.
[[noreturn]] void AssertFail(const char* expr, const char* file, int line, std::string_view msg);
#define SB_ASSERT(cond, msg) \
  do { if (!(cond)) ::sb::AssertFail(#cond, __FILE__, __LINE__, (msg)); } while (0)

}  // namespace sb
