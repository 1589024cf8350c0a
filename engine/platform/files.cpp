// Folders and whole-file access. Writes are atomic (temporary file, flush, fsync, rename, then a
// sync of the folder) so a crash leaves either the old file or the new one.
#include <filesystem>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/core/core.h"
#include "engine/platform/platform.h"

namespace sb {
namespace {
struct Folders {
  std::string data, cache, state;
};

// With the variable set to /x the result is /x/splashbrawl. With it unset and HOME=/home/u, the
// data folder becomes /home/u/.local/share/splashbrawl.
std::string XdgFolder(const char* var, const char* fallbackUnderHome) {
  const char* v = std::getenv(var);
  // The XDG rules say relative values are to be ignored.
  if (v && v[0] == '/') return Files::Join(v, "splashbrawl");
  const char* home = std::getenv("HOME");
  // A missing or relative HOME falls back to /tmp, so the result is an absolute path in every
  // case.
  std::string base = (home && home[0] == '/') ? home : "/tmp";
  return Files::Join(Files::Join(base, fallbackUnderHome), "splashbrawl");
}

// A given profile folder holds all three as subfolders and the environment is not consulted.
// Nothing is created on disk here; the write functions make folders when they need them.
Folders MakeFolders(const std::string& profileDir) {
  if (!profileDir.empty())
    return {Files::Join(profileDir, "data"), Files::Join(profileDir, "cache"), Files::Join(profileDir, "state")};
  return {XdgFolder("XDG_DATA_HOME", ".local/share"), XdgFolder("XDG_CACHE_HOME", ".cache"),
          XdgFolder("XDG_STATE_HOME", ".local/state")};
}

// One engine's folders (the XDG ones until configured).
struct FolderState {
  Folders folders = MakeFolders("");
};

// The current engine's folders; with no engine running, the XDG folders (read once: the
// environment they come from is the process's own).
const Folders& Current() {
  if (Engine::HasCurrent()) return Engine::Current().ModuleState<FolderState>().folders;
  static const Folders xdg = MakeFolders("");
  return xdg;
}

// write() may take fewer bytes than asked: if it takes 4 of 10, the next call starts at offset 4
// with 6 left. On failure errno still holds the cause, which WriteAtomic reports.
bool WriteFully(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

// An empty dir comes from Parent() of a bare file name and means the current folder. Failure is
// not reported, because the rename it follows has already taken effect.
void SyncFolder(const std::string& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}
}  // namespace

// Needs a running engine. An empty argument goes back to the XDG folders.
void Paths::Configure(const std::string& profileDirOrEmpty) {
  Engine::Current().ModuleState<FolderState>().folders = MakeFolders(profileDirOrEmpty);
}
const std::string& Paths::Data() { return Current().data; }
const std::string& Paths::Cache() { return Current().cache; }
const std::string& Paths::State() { return Current().state; }
std::string Paths::ProfileDb() { return Files::Join(Data(), "profile.db"); }

// The first match wins: the environment variable if it names a folder, then "assets" beside the
// executable, then "assets" in the working folder. The choice is made on the first call and kept
// for the whole process.
const std::string& Paths::Assets() {
  static const std::string dir = [] {
    if (const char* env = std::getenv("SB_ASSET_DIR"); env && *env && Files::IsDirectory(env)) return std::string(env);
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
      std::string beside = (exe.parent_path() / "assets").string();
      if (Files::IsDirectory(beside)) return beside;
    }
    return std::string("assets");
  }();
  return dir;
}

namespace Files {

// Exactly one slash ends up between the parts: "a/" and "/b" give "a/b". An empty a returns b
// untouched, leading slash included.
std::string Join(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  std::string out(a);
  if (out.back() != '/') out += '/';
  while (!b.empty() && b.front() == '/') b.remove_prefix(1);
  out += b;
  return out;
}

// "a/b" gives "a", "/a" gives "/", and a bare "a" gives an empty string, which callers take as the
// current folder.
std::string Parent(std::string_view path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos) return "";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A file of exactly maxBytes is accepted, and an empty file gives an empty string rather than
// nullopt. The why text is set only on failure.
std::optional<std::string> ReadAll(const std::string& path, size_t maxBytes, std::string* why) {
  auto refuse = [&](std::string reason) -> std::optional<std::string> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  // O_NONBLOCK: opening a pipe with no writer must not hang; it is refused just below.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return refuse(std::strerror(errno));
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    // Saved first, since close() may change errno.
    int err = errno;
    ::close(fd);
    return refuse(std::strerror(err));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuse(S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a regular file");
  }
  const std::string tooLarge = "it is larger than " + std::to_string(maxBytes) + " bytes";
  if (size_t(st.st_size) > maxBytes) {
    ::close(fd);
    return refuse(tooLarge);
  }
  std::string out;
  out.reserve(size_t(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return refuse(std::strerror(err));
    }
    if (n == 0) break;
    // Checked again while reading, because the file can grow after fstat, and some files, such as
    // those in /proc, report a size of 0.
    if (out.size() + size_t(n) > maxBytes) {
      ::close(fd);
      return refuse(tooLarge);
    }
    out.append(buf, size_t(n));
  }
  ::close(fd);
  return out;
}

// Works from the top down: "a/b/c" recurses to "a", then creates each level on the way back. The
// parent != path test ends the recursion at "/".
bool MakeDirs(const std::string& path) {
  if (path.empty()) return false;
  if (IsDirectory(path)) return true;
  std::string parent = Parent(path);
  if (!parent.empty() && parent != path && !MakeDirs(parent)) return false;
  // EEXIST is let through because another process may have just made the folder; the last check
  // still rejects a plain file of that name.
  if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
  return IsDirectory(path);
}

bool WriteAtomic(const std::string& path, std::string_view bytes) {
  std::string dir = Parent(path);
  if (!dir.empty() && !MakeDirs(dir)) {
    LogWarn("files", "cannot create folder ", dir, ": ", std::strerror(errno));
    return false;
  }
  // The temporary file sits beside the target because rename() cannot cross file systems. mkstemp
  // fills in the X's in place, so tmp then holds the real name.
  std::string tmp = path + ".tmp-XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) {
    LogWarn("files", "cannot write ", path, ": ", std::strerror(errno));
    return false;
  }
  ::fchmod(fd, 0644);
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete contents.
  bool ok = WriteFully(fd, bytes) && ::fsync(fd) == 0;
  int err = errno;
  // close() comes first in the expression so that the descriptor is released even when the write
  // failed.
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
    err = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    LogWarn("files", "cannot write ", path, ": ", std::strerror(err));
    return false;
  }
  SyncFolder(dir);
  return true;
}

// Adds to the file in place, without a temporary file or fsync, so a failure midway can leave part
// of the bytes written.
bool Append(const std::string& path, std::string_view bytes) {
  std::string dir = Parent(path);
  if (!dir.empty() && !MakeDirs(dir)) return false;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogWarn("files", "cannot append to ", path, ": ", std::strerror(errno));
    return false;
  }
  bool ok = WriteFully(fd, bytes);
  ok = ::close(fd) == 0 && ok;
  if (!ok) LogWarn("files", "cannot append to ", path);
  return ok;
}

// A file that is already gone counts as removed.
bool Remove(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

// Returns the new name, or nullopt if the file could not be moved. Within the same second, a
// second call for the same path and what gets "-1" added, then "-2", up to "-999".
std::optional<std::string> MoveAside(const std::string& path, std::string_view what) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string base = path + "." + std::string(what) + "-" + stamp;
  for (int i = 0; i < 1000; ++i) {
    std::string name = i == 0 ? base : base + "-" + std::to_string(i);
    // rename() would silently replace an existing file, so taken names are skipped.
    if (Exists(name)) continue;
    if (::rename(path.c_str(), name.c_str()) == 0) {
      SyncFolder(Parent(path));
      return name;
    }
    // A failed rename ends the search at once; only a taken name leads to another try.
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace Files
}  // namespace sb
