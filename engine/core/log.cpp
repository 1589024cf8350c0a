/*
 * Filters log lines by level, then passes each kept line to standard error unless silenced, to the
 * trace if open, and to the sink if set. With no current engine, lines reach standard error alone.
 * AssertFail skips the filter and aborts.
 */
#include "engine/core/log.h"

#include "engine/core/engine.h"
#include "engine/core/trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sb {
const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warn";
    case LogLevel::Error: return "error";
  }
  return "info";
}

LogLevel Log::DefaultLevel() {
  const char* env = std::getenv("SB_LOG");
  // Unset, or anything other than exactly "debug", gives Info.
  return env && std::strcmp(env, "debug") == 0 ? LogLevel::Debug : LogLevel::Info;
}

LogLevel GetLogLevel() {
  if (Engine::HasCurrent()) return Log::Of(Engine::Current()).Level();
  // Read once, so later changes to SB_LOG don't move this fallback.
  static const LogLevel fallback = Log::DefaultLevel();
  return fallback;
}

void LogLine(LogLevel level, std::string_view tag, std::string_view line) {
  Log* log = Engine::HasCurrent() ? &Log::Of(Engine::Current()) : nullptr;
  if (level < (log ? log->level_ : GetLogLevel())) return;
  if (!log || log->stderr_) {
    // The views need not end in a nul, so their lengths are passed explicitly.
    std::fprintf(stderr, "[%s] %.*s: %.*s\n", LogLevelName(level), int(tag.size()), tag.data(),
                 int(line.size()), line.data());
  }
  if (!log) return;
  if (Trace& trace = Trace::Of(Engine::Current()); trace.IsOpen()) {
    std::string text;
    text.reserve(tag.size() + 2 + line.size());
    text.append(tag).append(": ").append(line);
    TraceEvent(&trace, "log").Str("level", LogLevelName(level)).Str("line", text).Emit();
  }
  if (log->sink_) log->sink_(level, tag, line, log->sinkUser_);
}

void AssertFail(const char* expr, const char* file, int line, std::string_view msg) {
  std::fprintf(stderr, "assertion failed: %s (%s:%d): %.*s\n", expr, file, line, int(msg.size()), msg.data());
  std::abort();
}

}  // namespace sb
