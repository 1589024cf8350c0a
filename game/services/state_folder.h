// The state folder the publisher layer keeps its small files in (the level counter, the
// analytics log). The runner supplies the folder ($XDG_STATE_HOME/splashbrawl, or the one under
// --profile-dir); tests use the memory form.
//
// File names are fixed by the services themselves ("level.txt", "analytics.jsonl"); a name that
// is not a plain file name (empty, a path separator, "." or "..") is refused, so nothing outside
// the folder is ever reached.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sb::game {

class StateFolder {
 public:
  virtual ~StateFolder() = default;
  // The whole file, or nothing when it is absent or unreadable.
  virtual std::optional<std::string> ReadText(std::string_view name) = 0;
  // Replaces the file (written aside first, then moved into place). False on failure.
  virtual bool WriteText(std::string_view name, std::string_view text) = 0;
  // Appends one line (a newline is added). False on failure.
  virtual bool AppendLine(std::string_view name, std::string_view line) = 0;

  static bool IsPlainFileName(std::string_view name);
};

// Files kept in memory: tests, and runs with no state folder.
class MemoryStateFolder final : public StateFolder {
 public:
  std::optional<std::string> ReadText(std::string_view name) override;
  bool WriteText(std::string_view name, std::string_view text) override;
  bool AppendLine(std::string_view name, std::string_view line) override;
  // Tests: make every write fail (a full disk, a read-only folder).
  bool failWrites = false;

 private:
  std::map<std::string, std::string, std::less<>> files_;
};

// Files in a folder on disk, created on the first write.
class DiskStateFolder final : public StateFolder {
 public:
  explicit DiskStateFolder(std::string folder);
  const std::string& Folder() const { return folder_; }
  std::optional<std::string> ReadText(std::string_view name) override;
  bool WriteText(std::string_view name, std::string_view text) override;
  bool AppendLine(std::string_view name, std::string_view line) override;

 private:
  bool EnsureFolder();
  std::string folder_;
};

}  // namespace sb::game
