#include "engine/services/preferences.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <functional>

#include "engine/services/app_paths.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

enum class Kind : int { String = 0, Int = 1, Float = 2 };

// Values stay in SQLite, not in memory: the stored catalogue copies run to megabytes, and each is read
// once at start and written once per load, so the page cache holds only what one look-up or write
// walks (the key index and the table, root and leaf, and the page at hand): 32 KiB. Changes go into
// one open transaction that Save() commits, so a save lands whole or not at all and a crash before it
// loses only what was not saved yet.
class PreferenceStore : public EngineExtension {
 public:
  PreferenceStore() {
    const std::string path = (AppPaths::configPath() / "preferences.sqlite").string();
    if (!Open(path.c_str())) {
      // A file that is no database is left alone; the session keeps its settings in memory.
      Fail("open");
      Close();
      Open(":memory:");
      return;
    }
    // The preferences hold the catalogue copy and the user's settings: the owner's alone.
    ::chmod(path.c_str(), 0600);
  }

  ~PreferenceStore() override {
    Save();
    Close();
  }

  // Calls `read` with the row (kind, value) when `key` holds a value of `kind`.
  bool Read(const std::string& key, Kind kind, const std::function<void(sqlite3_stmt*)>& read) {
    if (!select_) return false;
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const bool found = sqlite3_step(select_) == SQLITE_ROW && static_cast<Kind>(sqlite3_column_int(select_, 0)) == kind;
    if (found) read(select_);
    sqlite3_reset(select_);
    return found;
  }

  bool Has(const std::string& key) {
    if (!select_) return false;
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const bool found = sqlite3_step(select_) == SQLITE_ROW;
    sqlite3_reset(select_);
    return found;
  }

  void Write(const std::string& key, Kind kind, const std::function<void(sqlite3_stmt*)>& bindValue) {
    if (!Begin()) return Fail("save");
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
    bindValue(upsert_);
    Step(upsert_);
  }

  void Delete(const std::string& key) {
    if (!Begin()) return Fail("save");
    sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    Step(remove_);
  }

  void DeleteAll() {
    if (!Begin() || !Exec("DELETE FROM preferences")) Fail("save");
  }

  void Save() {
    if (!open_) return;
    if (Exec("COMMIT")) {
      open_ = false;
      return;
    }
    Fail("save");
    Exec("ROLLBACK");
    open_ = false;
  }

 private:
  bool Open(const char* path) {
    // Else SQLite gives each connection 20 pages up front, more than the cache it is then given.
    // The setting takes only before SQLite's first use in the process; later it is refused, harmlessly.
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    if (sqlite3_open_v2(path, &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) return false;
    sqlite3_busy_timeout(db_, 2000);
    return Exec("PRAGMA cache_size=-32") &&
           Exec("CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)") &&
           Prepare("SELECT kind, value FROM preferences WHERE key = ?", select_) &&
           Prepare("INSERT OR REPLACE INTO preferences(key, kind, value) VALUES(?, ?, ?)", upsert_) &&
           Prepare("DELETE FROM preferences WHERE key = ?", remove_);
  }

  void Close() {
    for (sqlite3_stmt* statement : {select_, upsert_, remove_}) sqlite3_finalize(statement);
    select_ = upsert_ = remove_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
  }

  bool Prepare(const char* sql, sqlite3_stmt*& statement) {
    return sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK;
  }

  bool Begin() {
    if (!open_ && db_) open_ = Exec("BEGIN IMMEDIATE");
    return open_;
  }

  void Step(sqlite3_stmt* statement) {
    if (sqlite3_step(statement) != SQLITE_DONE) Fail("save");
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }

  bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  void Fail(const char* what) {
    Log::Error(std::string("Preferences could not ") + what + ": " + (db_ ? sqlite3_errmsg(db_) : "no database"));
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  bool open_ = false;  // a transaction holds changes not saved yet
};

PreferenceStore& Store() { return Engine::Current().Extension<PreferenceStore>(); }

}  // namespace

void Preferences::SetString(const std::string& key, const std::string& value) {
  Store().Write(key, Kind::String, [&](sqlite3_stmt* s) { sqlite3_bind_blob64(s, 3, value.data(), value.size(), SQLITE_STATIC); });
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
  std::string value = defaultValue;
  Store().Read(key, Kind::String, [&](sqlite3_stmt* s) {
    const void* blob = sqlite3_column_blob(s, 1);
    value.assign(blob ? static_cast<const char*>(blob) : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
  });
  return value;
}

void Preferences::SetInt(const std::string& key, int32_t value) {
  Store().Write(key, Kind::Int, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, value); });
}

int32_t Preferences::GetInt(const std::string& key, int32_t defaultValue) {
  int32_t value = defaultValue;
  Store().Read(key, Kind::Int, [&](sqlite3_stmt* s) { value = static_cast<int32_t>(sqlite3_column_int64(s, 1)); });
  return value;
}

void Preferences::SetFloat(const std::string& key, float value) {
  Store().Write(key, Kind::Float, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
}

float Preferences::GetFloat(const std::string& key, float defaultValue) {
  float value = defaultValue;
  Store().Read(key, Kind::Float, [&](sqlite3_stmt* s) { value = static_cast<float>(sqlite3_column_double(s, 1)); });
  return value;
}

bool Preferences::HasKey(const std::string& key) { return Store().Has(key); }

void Preferences::DeleteKey(const std::string& key) { Store().Delete(key); }

void Preferences::DeleteAll() { Store().DeleteAll(); }

void Preferences::Save() { Store().Save(); }

}  // namespace engine
