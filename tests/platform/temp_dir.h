// A fresh folder under /tmp for one test, removed afterwards, plus a catcher of an engine's log.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace sb::test {

struct TempDir {
  std::string path;
  // Under the system's temporary folder, or under `base` (a folder that allows running programs).
  explicit TempDir(const std::string& base = std::filesystem::temp_directory_path().string()) {
    std::string tmpl = (std::filesystem::path(base) / "sb-test-XXXXXX").string();
    path = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path, ec);
  }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// Collects an engine's log lines of warning level and above while alive (the engine must outlive
// it), and keeps them off standard error.
struct LogCatcher {
  std::vector<std::string> lines;
  explicit LogCatcher(Engine& engine) : engine_(engine) {
    Log::Of(engine).SetToStderr(false);
    Log::Of(engine).SetSink(
        [](LogLevel level, std::string_view tag, std::string_view line, void* user) {
          if (level >= LogLevel::Warn)
            static_cast<LogCatcher*>(user)->lines.push_back(std::string(tag) + ": " + std::string(line));
        },
        this);
  }
  ~LogCatcher() { Log::Of(engine_).SetSink(nullptr, nullptr); }
  LogCatcher(const LogCatcher&) = delete;
  LogCatcher& operator=(const LogCatcher&) = delete;
  size_t Count(const std::string& needle) const {
    size_t n = 0;
    for (const auto& l : lines) n += l.find(needle) != std::string::npos;
    return n;
  }

 private:
  Engine& engine_;
};

}  // namespace sb::test
