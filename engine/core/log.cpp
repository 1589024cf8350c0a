#include "engine/core/log.h"

#include "engine/core/trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sb {
namespace {
LogLevel g_level = [] {
  const char* env = std::getenv("SB_LOG");
  return env && std::strcmp(env, "debug") == 0 ? LogLevel::Debug : LogLevel::Info;
}();
bool g_stderr = true;
LogSink g_sink = nullptr;
void* g_sinkUser = nullptr;
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warn";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void SetLogLevel(LogLevel level) { g_level = level; }
LogLevel GetLogLevel() { return g_level; }
void SetLogToStderr(bool on) { g_stderr = on; }
void SetLogSink(LogSink sink, void* user) { g_sink = sink; g_sinkUser = user; }

void LogLine(LogLevel level, std::string_view tag, std::string_view line) {
  if (level < g_level) return;
  if (g_stderr) {
    std::fprintf(stderr, "[%s] %.*s: %.*s\n", LogLevelName(level), int(tag.size()), tag.data(),
                 int(line.size()), line.data());
  }
  if (Trace::IsOpen()) {
    std::string text;
    text.reserve(tag.size() + 2 + line.size());
    text.append(tag).append(": ").append(line);
    TraceEvent("log").Str("level", LogLevelName(level)).Str("line", text).Emit();
  }
  if (g_sink) g_sink(level, tag, line, g_sinkUser);
}

void AssertFail(const char* expr, const char* file, int line, std::string_view msg) {
  std::fprintf(stderr, "assertion failed: %s (%s:%d): %.*s\n", expr, file, line, int(msg.size()), msg.data());
  std::abort();
}

}  // namespace sb
