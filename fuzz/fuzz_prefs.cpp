// libFuzzer target over the profile store's typed reads. The input describes rows of the stored
// table as another program (or a damaged disk) might have left them: any kind name, any SQLite
// type, any bytes as the value. Opening such a profile and reading every key as every kind must
// not crash; a read must give the stored value when the row is well formed, a finite number for a
// number, and the key's default otherwise; and a text written back must read back byte for byte
// after the store is opened again.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/platform.h"

namespace {
// A folder on a memory file system when there is one: the store syncs every write.
const std::string& Folder() {
  static const std::string dir = [] {
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string tmpl = base + "/sb_fuzz_prefs_XXXXXX";
    if (!::mkdtemp(tmpl.data())) std::abort();
    // The store logs what it repairs; an engine whose log is silenced keeps those lines off the
    // fuzzer's output (with no engine running they would go to standard error). It lives for
    // the whole run.
    static sb::Engine quiet;
    sb::Log::Of(quiet).SetToStderr(false);
    return tmpl;
  }();
  return dir;
}

struct Row {
  std::string key, kind;
  int type;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
  int64_t i = 0;
  double d = 0;
  std::string bytes;
};

void Check(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  std::vector<Row> rows;
  const char* kinds[] = {"int", "float", "string"};
  while (in.remaining_bytes() > 0 && rows.size() < 16) {
    Row r;
    r.key = in.ConsumeBool() ? "k" + std::to_string(rows.size()) : in.ConsumeRandomLengthString(12);
    r.kind = in.ConsumeBool() ? kinds[in.ConsumeIntegralInRange(0, 2)] : in.ConsumeRandomLengthString(8);
    const int types[] = {SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL};
    r.type = types[in.ConsumeIntegralInRange(0, 4)];
    if (r.type == SQLITE_INTEGER) r.i = in.ConsumeIntegral<int64_t>();
    if (r.type == SQLITE_FLOAT) r.d = in.ConsumeFloatingPoint<double>();
    if (r.type == SQLITE_TEXT || r.type == SQLITE_BLOB) r.bytes = in.ConsumeRandomLengthString(64);
    rows.push_back(std::move(r));
  }

  const std::string dir = Folder() + "/run";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/profile.db";
  sqlite3* db = nullptr;
  Check(sqlite3_open(path.c_str(), &db) == SQLITE_OK);
  sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  Check(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES(?1, ?2, ?3)", -1, &st, nullptr) == SQLITE_OK);
  for (const Row& r : rows) {
    sqlite3_bind_text(st, 1, r.key.data(), int(r.key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, r.kind.data(), int(r.kind.size()), SQLITE_TRANSIENT);
    switch (r.type) {
      case SQLITE_INTEGER: sqlite3_bind_int64(st, 3, r.i); break;
      case SQLITE_FLOAT: sqlite3_bind_double(st, 3, r.d); break;
      case SQLITE_TEXT: sqlite3_bind_text(st, 3, r.bytes.data(), int(r.bytes.size()), SQLITE_TRANSIENT); break;
      case SQLITE_BLOB: sqlite3_bind_blob(st, 3, r.bytes.data(), int(r.bytes.size()), SQLITE_TRANSIENT); break;
      default: sqlite3_bind_null(st, 3);
    }
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);

  // The last row written for a key is the one on disk.
  std::vector<const Row*> last;
  for (const Row& r : rows) {
    std::erase_if(last, [&](const Row* o) { return o->key == r.key; });
    last.push_back(&r);
  }
  {
    auto store = sb::ProfileStore::Open(path);
    for (const Row* r : last) {
      const int32_t i = store->GetInt(r->key, -7);
      const float f = store->GetFloat(r->key, -7.0f);
      const std::string s = store->GetString(r->key, "default");
      Check(std::isfinite(f));
      if (r->kind == "int" && r->type == SQLITE_INTEGER && r->i >= INT32_MIN && r->i <= INT32_MAX) Check(i == r->i);
      else Check(i == -7);
      if (r->kind == "string" && r->type == SQLITE_TEXT) Check(s == r->bytes);
      else Check(s == "default");
      if (r->kind != "float") Check(f == -7.0f);
    }
    // Bytes written as a text come back unchanged from the disk.
    std::string text = rows.empty() ? std::string() : rows.back().bytes;
    store->SetString("fuzzText", text);
    store = sb::ProfileStore::Open(path);
    Check(store->GetString("fuzzText", "none") == text);
  }
  return 0;
}
