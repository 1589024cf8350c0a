// A fresh folder under /tmp for one test, removed afterwards, plus a log catcher.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"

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

// Collects log lines of warning level and above while alive.
struct LogCatcher {
  std::vector<std::string> lines;
  LogCatcher() {
    SetLogToStderr(false);
    SetLogSink(
        [](LogLevel level, std::string_view tag, std::string_view line, void* user) {
          if (level >= LogLevel::Warn)
            static_cast<LogCatcher*>(user)->lines.push_back(std::string(tag) + ": " + std::string(line));
        },
        this);
  }
  ~LogCatcher() {
    SetLogSink(nullptr, nullptr);
    SetLogToStderr(true);
  }
  size_t Count(const std::string& needle) const {
    size_t n = 0;
    for (const auto& l : lines) n += l.find(needle) != std::string::npos;
    return n;
  }
};

}  // namespace sb::test
