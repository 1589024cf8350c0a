// Engine log: levelled, tagged plain lines to standard error and, when the current engine's trace
// is open, into it as `log` lines ({"ev":"log","level":"warn","line":"tag: text"}). Bad data and
// bad input log a tagged warning and take a safe path.
#pragma once

#include <sstream>
#include <string>
#include <string_view>

namespace sb {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

const char* LogLevelName(LogLevel level);

// Writes one line through the current engine's log. The tag names the subsystem ("physics", ...).
void LogLine(LogLevel level, std::string_view tag, std::string_view line);

// Receives every line that passes the level filter (tests hook in here).
using LogSink = void (*)(LogLevel, std::string_view tag, std::string_view line, void* user);

class Engine;

// Where one engine's log lines go: standard error (unless silenced), its trace, and a sink.
// Lines logged while no engine runs go to standard error alone, at the default level.
class Log {
 public:
  // The log settings of `engine` (made with it, gone with it).
  static Log& Of(Engine& engine);
  // Lines below this level are dropped (default Info; SB_LOG=debug turns on debug lines).
  void SetLevel(LogLevel level) { level_ = level; }
  LogLevel Level() const { return level_; }
  // Standard error output can be silenced (tests); the trace still receives the lines.
  void SetToStderr(bool on) { stderr_ = on; }
  bool ToStderr() const { return stderr_; }
  void SetSink(LogSink sink, void* user) {
    sink_ = sink;
    sinkUser_ = user;
  }

  // The level a fresh engine starts with, from SB_LOG.
  static LogLevel DefaultLevel();

 private:
  friend void LogLine(LogLevel, std::string_view, std::string_view);
  LogLevel level_ = DefaultLevel();
  bool stderr_ = true;
  LogSink sink_ = nullptr;
  void* sinkUser_ = nullptr;
};

// The level lines are kept from: the current engine's, or the default with no engine.
LogLevel GetLogLevel();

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
