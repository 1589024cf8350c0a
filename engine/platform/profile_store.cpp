// The profile store on SQLite. One table of (key, kind, value); the whole profile is read into
// memory at open (it is a few dozen keys), reads are answered from memory, and each write is one
// autocommitted statement, so it is a committed transaction (fsynced: WAL + synchronous=FULL)
// by the time the call returns. SQLite rolls a failed statement back, so a refused write leaves
// the previous value on disk; memory takes the new value so the session goes on as the player
// expects.
#include <sqlite3.h>
#include <sys/stat.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <variant>

#include "engine/core/core.h"
#include "engine/platform/platform.h"

namespace sb {
namespace {
constexpr const char* kTag = "profile";

enum class Kind { Int, Float, String };
const char* KindName(Kind k) { return k == Kind::Int ? "int" : k == Kind::Float ? "float" : "string"; }

using Value = std::variant<int32_t, float, std::string>;
Kind KindOf(const Value& v) { return Kind(v.index()); }

// Why opening failed, which decides whether the file is moved aside.
enum class OpenFailure { None, Corrupt, Unreadable, Other };

void CloseDb(sqlite3*& db) {
  if (db) sqlite3_close_v2(db);
  db = nullptr;
}
}  // namespace

struct ProfileStore::Impl {
  std::string path;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  std::map<std::string, Value, std::less<>> values;
  std::set<std::string, std::less<>> warnedKeys;  // keys already logged for a kind mismatch
  std::string movedAside;
  int failedWrites = 0;
  bool failureLogged = false;
  bool memoryOnly = false;  // a store without a file: writes never reach a disk by design
  int together = 0;         // depth of WriteTogether steps under way

  // A write reached the file. In the browser the file lives in memory until it is copied to the
  // browser's persistent storage: that copy starts now, once per committed transaction.
  void Committed() {
#ifdef __EMSCRIPTEN__
    if (together == 0) EM_ASM({ if (Module.sbSaveProfile) Module.sbSaveProfile(); });
#endif
  }

  ~Impl() { Close(); }

  void Close() {
    if (upsert) sqlite3_finalize(upsert);
    if (remove) sqlite3_finalize(remove);
    upsert = remove = nullptr;
    CloseDb(db);
  }

  std::string Error() const { return db ? sqlite3_errmsg(db) : "no database"; }

  bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  static OpenFailure Classify(int code, const std::string& file) {
    int primary = code & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return OpenFailure::Corrupt;
    if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), R_OK) != 0)
      return OpenFailure::Unreadable;
    return OpenFailure::Other;
  }

  // Opens read-write, sets the journal up, checks the file and loads every row.
  OpenFailure TryOpen(std::string& why) {
    Close();
    values.clear();
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
      why = Error();
      CloseDb(db);
      return Classify(rc, path);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    const char* setup[] = {
#ifdef __EMSCRIPTEN__
        // A browser has no shared memory for the WAL index: the rollback journal, which leaves a
        // whole database file after every commit for the copy to the browser's storage.
        "PRAGMA journal_mode=DELETE",
#else
        "PRAGMA journal_mode=WAL",
#endif
        "PRAGMA synchronous=FULL",
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID",
    };
    for (const char* sql : setup) {
      if (!Exec(sql)) {
        rc = sqlite3_errcode(db);
        why = Error();
        Close();
        return Classify(rc, path);
      }
    }
    if (!QuickCheck(why) || !Load(why)) {
      Close();
      return OpenFailure::Corrupt;
    }
    rc = sqlite3_prepare_v2(db,
                            "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                            -1, &upsert, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr);
    if (rc != SQLITE_OK) {
      why = Error();
      Close();
      return OpenFailure::Other;
    }
    return OpenFailure::None;
  }

  bool QuickCheck(std::string& why) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) {
      why = Error();
      return false;
    }
    bool ok = sqlite3_step(st) == SQLITE_ROW &&
              std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    if (!ok) why = "integrity check failed";
    sqlite3_finalize(st);
    return ok;
  }

  // Reads every row into memory. Rows of an unknown kind or an out-of-range value are skipped
  // with a warning (their key reads its default); the row stays on disk untouched.
  bool Load(std::string& why) { return LoadFrom(db, why); }

  bool LoadFrom(sqlite3* from, std::string& why) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(from, "SELECT key, kind, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
      why = sqlite3_errmsg(from);
      return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const unsigned char* k = sqlite3_column_text(st, 0);
      const unsigned char* kind = sqlite3_column_text(st, 1);
      if (!k || !kind) continue;
      std::string key(reinterpret_cast<const char*>(k), size_t(sqlite3_column_bytes(st, 0)));
      // The kind by its stored length: a damaged "float\0..." is no float.
      std::string_view kn(reinterpret_cast<const char*>(kind), size_t(sqlite3_column_bytes(st, 1)));
      int type = sqlite3_column_type(st, 2);
      if (kn == "int" && type == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(st, 2);
        if (v >= INT32_MIN && v <= INT32_MAX) {
          values[key] = int32_t(v);
          continue;
        }
      } else if (kn == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        // The store never writes a number a float cannot hold (SetFloat refuses them), so one
        // on disk is damage: the key reads its default rather than an infinity.
        double d = sqlite3_column_double(st, 2);
        if (std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<float>::max())) {
          values[key] = float(d);
          continue;
        }
      } else if (kn == "string" && type == SQLITE_TEXT) {
        values[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                                  size_t(sqlite3_column_bytes(st, 2)));
        continue;
      }
      LogWarn(kTag, "ignoring the stored value of \"", key, "\": it is not a valid ", kn);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
      why = sqlite3_errmsg(from);
      return false;
    }
    return true;
  }

  // When the folder cannot be written, the existing profile may still be readable: load it so
  // the player keeps their progress for the session.
  void LoadReadOnly() {
    if (::access(path.c_str(), R_OK) != 0) return;
    std::string uri = "file:" + path + "?immutable=1";
    sqlite3* ro = nullptr;
    std::string why;
    if (sqlite3_open_v2(uri.c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
        LoadFrom(ro, why)) {
      LogInfo(kTag, "read ", values.size(), " keys from the profile; changes this session stay in memory");
    } else {
      values.clear();
    }
    CloseDb(ro);
  }

  // Something that is not a folder where the data folder belongs, or not a file where the
  // profile belongs, would keep every later session on memory alone: move it aside (never
  // delete it: it may be the player's) so a fresh store can start.
  void ClearObstacles() {
    std::string dir = Files::Parent(path);
    if (!dir.empty() && Files::Exists(dir) && !Files::IsDirectory(dir)) {
      if (auto aside = Files::MoveAside(dir, "file"))
        LogWarn(kTag, "the data folder ", dir, " was a file; kept it as ", *aside, " and started a fresh profile");
      else
        LogError(kTag, "the data folder ", dir, " is a file and could not be moved aside");
    }
    if (!dir.empty()) Files::MakeDirs(dir);
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      const char* what = S_ISDIR(st.st_mode) ? "folder" : "not-a-file";
      if (auto aside = Files::MoveAside(path, what)) {
        movedAside = *aside;
        LogWarn(kTag, "the profile at ", path, " was not a file; kept it as ", *aside, " and started a fresh profile");
      } else {
        LogError(kTag, "the profile at ", path, " is not a file and could not be moved aside");
      }
    }
  }

  void Open() {
    ClearObstacles();
    std::string why;
    OpenFailure f = TryOpen(why);
    if (f == OpenFailure::Corrupt || f == OpenFailure::Unreadable) {
      // The old file may hold a player's progress that a tool could still rescue: keep it.
      std::optional<std::string> aside = Files::MoveAside(path, f == OpenFailure::Corrupt ? "corrupt" : "unreadable");
      if (aside) {
        for (const char* side : {"-wal", "-shm"})
          if (Files::Exists(path + side)) ::rename((path + side).c_str(), (*aside + side).c_str());
        movedAside = *aside;
        LogWarn(kTag, "the profile at ", path, " could not be read (", why, "); kept it as ", *aside,
                " and started a fresh profile");
        f = TryOpen(why);
      } else {
        LogError(kTag, "the profile at ", path, " could not be read (", why, ") nor moved aside");
      }
    }
    if (f != OpenFailure::None) {
      LogError(kTag, "cannot open the profile at ", path, " (", why, "); this session keeps its values in memory only");
      Close();
      if (movedAside.empty()) LoadReadOnly();
    }
  }

  void WriteFailed(std::string_view key) {
    if (memoryOnly) return;
    ++failedWrites;
    if (!failureLogged) {
      LogError(kTag, "the profile did not save \"", key, "\" (", db ? Error() : "not open",
               "); the game goes on with the value in memory");
      failureLogged = true;
    }
  }

  // Binds and steps one statement; true when the row is committed.
  bool Step(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
  }

  bool KindAllows(std::string_view key, Kind want) {
    auto it = values.find(key);
    if (it == values.end() || KindOf(it->second) == want) return true;
    WarnKind(key, KindOf(it->second), want, "write");
    return false;
  }

  void WarnKind(std::string_view key, Kind stored, Kind asked, const char* what) {
    if (!warnedKeys.insert(std::string(key)).second) return;
    LogWarn(kTag, "\"", key, "\" is stored as ", KindName(stored), ", not ", KindName(asked), "; the ", what,
            " is ignored");
  }

  void Write(std::string_view key, Value v) {
    Kind kind = KindOf(v);
    if (!KindAllows(key, kind)) return;
    TraceEvent ev("pref");
    ev.Str("key", key).Str("kind", KindName(kind));
    bool saved = false;
    if (upsert) {
      sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(upsert, 2, KindName(kind), -1, SQLITE_STATIC);
      switch (kind) {
        case Kind::Int: sqlite3_bind_int64(upsert, 3, std::get<int32_t>(v)); break;
        case Kind::Float: sqlite3_bind_double(upsert, 3, double(std::get<float>(v))); break;
        case Kind::String: {
          const std::string& s = std::get<std::string>(v);
          sqlite3_bind_text(upsert, 3, s.data(), int(s.size()), SQLITE_TRANSIENT);
          break;
        }
      }
      saved = Step(upsert);
    }
    switch (kind) {
      case Kind::Int: ev.Int("value", std::get<int32_t>(v)); break;
      case Kind::Float: ev.Num("value", double(std::get<float>(v))); break;
      case Kind::String: ev.Str("value", std::get<std::string>(v)); break;
    }
    ev.Emit();
    if (saved) failureLogged = false; else WriteFailed(key);
    if (saved) Committed();
    values[std::string(key)] = std::move(v);
  }

  void Delete(std::string_view key) {
    TraceEvent("pref").Str("key", key).Str("op", "delete").Emit();
    bool saved = false;
    if (remove) {
      sqlite3_bind_text(remove, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
      saved = Step(remove);
    }
    if (saved) failureLogged = false; else WriteFailed(key);
    if (saved) Committed();
    auto it = values.find(key);
    if (it != values.end()) values.erase(it);
    warnedKeys.erase(std::string(key));
  }

  template <class T> T Read(std::string_view key, T def, Kind want) {
    auto it = values.find(key);
    if (it == values.end()) return def;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    WarnKind(key, KindOf(it->second), want, "read");
    return def;
  }
};

ProfileStore::ProfileStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ProfileStore::~ProfileStore() = default;

std::unique_ptr<ProfileStore> ProfileStore::InMemory() {
  auto impl = std::make_unique<Impl>();
  impl->memoryOnly = true;
  return std::unique_ptr<ProfileStore>(new ProfileStore(std::move(impl)));
}

std::unique_ptr<ProfileStore> ProfileStore::Open(const std::string& path) {
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  impl->Open();
  return std::unique_ptr<ProfileStore>(new ProfileStore(std::move(impl)));
}

int32_t ProfileStore::GetInt(std::string_view k, int32_t def) { return impl_->Read<int32_t>(k, def, Kind::Int); }
float ProfileStore::GetFloat(std::string_view k, float def) { return impl_->Read<float>(k, def, Kind::Float); }
std::string ProfileStore::GetString(std::string_view k, std::string_view def) {
  return impl_->Read<std::string>(k, std::string(def), Kind::String);
}
void ProfileStore::SetInt(std::string_view k, int32_t v) { impl_->Write(k, v); }
void ProfileStore::SetFloat(std::string_view k, float v) {
  if (!std::isfinite(v)) {
    LogWarn(kTag, "not saving \"", k, "\": ", v, " is not a finite number");
    return;
  }
  impl_->Write(k, v);
}
void ProfileStore::SetString(std::string_view k, std::string_view v) { impl_->Write(k, std::string(v)); }
void ProfileStore::DeleteKey(std::string_view k) { impl_->Delete(k); }
bool ProfileStore::HasKey(std::string_view k) { return impl_->values.find(k) != impl_->values.end(); }
void ProfileStore::WriteTogether(const std::function<void()>& writes) {
  Impl& s = *impl_;
  bool outer = s.together == 0 && s.db;
  bool open = outer && s.Exec("BEGIN IMMEDIATE");
  if (outer && !open) LogWarn(kTag, "could not begin a combined write (", s.Error(), "); writing one key at a time");
  ++s.together;
  struct Done {
    Impl& s;
    bool open;
    ~Done() {
      --s.together;
      if (!open) {
        s.Committed();  // the writes went one at a time; nested steps wait for the outer one
        return;
      }
      if (!s.Exec("COMMIT")) {
        // The disk refused the step: nothing of it is kept on disk, the game goes on with the
        // values in memory as for any refused write.
        LogError(kTag, "the profile did not save a combined write (", s.Error(), ")");
        s.Exec("ROLLBACK");
        ++s.failedWrites;
        return;
      }
      s.Committed();
    }
  } done{s, open};
  writes();
}

bool ProfileStore::Persistent() const { return impl_->db != nullptr; }
const std::string& ProfileStore::MovedAside() const { return impl_->movedAside; }
int ProfileStore::FailedWrites() const { return impl_->failedWrites; }

}  // namespace sb
