// The state folder the publisher layer keeps its small files in (the level counter, the
// analytics log). The runner supplies the folder ($XDG_STATE_HOME/splashbrawl, or the one under
// --profile-dir); tests use the memory form.
//
// File names are fixed by the services themselves ("level.txt", "analytics.jsonl"); a name that
// is not a plain file name (empty, a path separator, "." or "..") is refused, so nothing outside
// the folder is ever reached. Reads are capped (the files are small; a huge one is damage, not
// data), writes replace a file atomically and durably, and a damaged entry is moved aside under
// a name of its own, never deleted or overwritten.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sb::game {

class StateFolder {
 public:
  // What a read takes at most unless the caller says otherwise.
  static constexpr size_t kMaxTextBytes = size_t(1) << 20;

  virtual ~StateFolder() = default;
  // The whole file, or nothing when it is absent, unreadable, not a regular file or larger than
  // maxBytes (nothing more than that is ever read).
  virtual std::optional<std::string> ReadText(std::string_view name, size_t maxBytes = kMaxTextBytes) = 0;
  // Replaces the file (written aside first, then moved into place). False on failure.
  virtual bool WriteText(std::string_view name, std::string_view text) = 0;
  // Appends one line (a newline is added). False on failure.
  virtual bool AppendLine(std::string_view name, std::string_view line) = 0;
  // True when anything (a file, a folder) has that name.
  virtual bool Exists(std::string_view name) = 0;
  // Moves the entry aside to a name of its own ("<name>.<what>-<when>", on disk the date and time
  // as the profile store does), so an earlier kept copy is never overwritten. Returns the new
  // name, or nothing when it could not be moved.
  virtual std::optional<std::string> MoveAside(std::string_view name, std::string_view what) = 0;

  static bool IsPlainFileName(std::string_view name);
};

// Files kept in memory: tests, and runs with no state folder.
class MemoryStateFolder final : public StateFolder {
 public:
  std::optional<std::string> ReadText(std::string_view name, size_t maxBytes = kMaxTextBytes) override;
  bool WriteText(std::string_view name, std::string_view text) override;
  bool AppendLine(std::string_view name, std::string_view line) override;
  bool Exists(std::string_view name) override;
  // Kept names count up: "<name>.<what>-1", "-2", ...
  std::optional<std::string> MoveAside(std::string_view name, std::string_view what) override;
  // Tests: make every write fail (a full disk, a read-only folder).
  bool failWrites = false;

 private:
  std::map<std::string, std::string, std::less<>> files_;
  int asideCount_ = 0;
};

// Files in a folder on disk, created on the first write.
class DiskStateFolder final : public StateFolder {
 public:
  explicit DiskStateFolder(std::string folder);
  const std::string& Folder() const { return folder_; }
  std::optional<std::string> ReadText(std::string_view name, size_t maxBytes = kMaxTextBytes) override;
  // Through the platform's atomic write: a temporary file, synced, renamed over the old one.
  bool WriteText(std::string_view name, std::string_view text) override;
  bool AppendLine(std::string_view name, std::string_view line) override;
  bool Exists(std::string_view name) override;
  std::optional<std::string> MoveAside(std::string_view name, std::string_view what) override;

 private:
  std::string PathOf(std::string_view name) const;
  std::string folder_;
};

}  // namespace sb::game
