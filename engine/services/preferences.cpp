#include "engine/services/preferences.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <unordered_map>
#include <unordered_set>

#include "engine/services/app_paths.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

enum class Kind : int { String = 0, Int = 1, Float = 2 };

struct Value {
  Kind kind = Kind::String;
  std::string text;
  int32_t integer = 0;
  float real = 0;
};

// Values live in memory; Save() writes the changed keys in one transaction, so a save either
// lands whole or not at all.
class PreferenceStore : public EngineExtension {
 public:
  PreferenceStore() {
    const std::string path = (AppPaths::configPath() / "preferences.sqlite").string();
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      Fail("open");
      sqlite3_close(db_);
      db_ = nullptr;
      return;
    }
    // The preferences hold the catalogue copy and the user's settings: the owner's alone.
    ::chmod(path.c_str(), 0600);
    sqlite3_busy_timeout(db_, 2000);
    if (!Exec("CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)")) {
      Fail("open");
      return;
    }
    Load();
  }

  ~PreferenceStore() override {
    Save();
    sqlite3_close(db_);
  }

  const Value* Find(const std::string& key) const {
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
  }

  void Set(const std::string& key, Value value) {
    values_[key] = std::move(value);
    dirty_.insert(key);
  }

  void Delete(const std::string& key) {
    if (values_.erase(key)) dirty_.insert(key);
  }

  void DeleteAll() {
    values_.clear();
    dirty_.clear();
    cleared_ = true;
  }

  void Save() {
    if (!db_ || (!cleared_ && dirty_.empty())) return;
    if (!Exec("BEGIN IMMEDIATE")) return Fail("save");
    bool ok = !cleared_ || Exec("DELETE FROM preferences");
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
      const Value* value = Find(*it);
      ok = value ? Write(*it, *value) : Remove(*it);
    }
    if (ok && Exec("COMMIT")) {
      dirty_.clear();
      cleared_ = false;
      return;
    }
    Fail("save");
    Exec("ROLLBACK");
  }

 private:
  bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  void Fail(const char* what) {
    Log::Error(std::string("Preferences could not ") + what + ": " + (db_ ? sqlite3_errmsg(db_) : "no database"));
  }

  void Load() {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM preferences", -1, &statement, nullptr) != SQLITE_OK) {
      return Fail("load");
    }
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
      std::string key(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                      static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
      Value value;
      value.kind = static_cast<Kind>(sqlite3_column_int(statement, 1));
      switch (value.kind) {
        case Kind::String: {
          const void* blob = sqlite3_column_blob(statement, 2);
          const int size = sqlite3_column_bytes(statement, 2);
          if (blob) value.text.assign(static_cast<const char*>(blob), static_cast<std::size_t>(size));
          break;
        }
        case Kind::Int: value.integer = static_cast<int32_t>(sqlite3_column_int64(statement, 2)); break;
        case Kind::Float: value.real = static_cast<float>(sqlite3_column_double(statement, 2)); break;
        default: continue;
      }
      values_[std::move(key)] = std::move(value);
    }
    if (step != SQLITE_DONE) Fail("load");
    sqlite3_finalize(statement);
  }

  bool Write(const std::string& key, const Value& value) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO preferences(key, kind, value) VALUES(?, ?, ?)", -1,
                           &statement, nullptr) != SQLITE_OK) {
      return false;
    }
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(statement, 2, static_cast<int>(value.kind));
    switch (value.kind) {
      case Kind::String:
        sqlite3_bind_blob64(statement, 3, value.text.data(), value.text.size(), SQLITE_STATIC);
        break;
      case Kind::Int: sqlite3_bind_int64(statement, 3, value.integer); break;
      case Kind::Float: sqlite3_bind_double(statement, 3, value.real); break;
    }
    const bool ok = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    return ok;
  }

  bool Remove(const std::string& key) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "DELETE FROM preferences WHERE key = ?", -1, &statement, nullptr) != SQLITE_OK) {
      return false;
    }
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const bool ok = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    return ok;
  }

  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, Value> values_;
  std::unordered_set<std::string> dirty_;
  bool cleared_ = false;
};

PreferenceStore& Store() { return Engine::Current().Extension<PreferenceStore>(); }

}  // namespace

void Preferences::SetString(const std::string& key, const std::string& value) {
  Store().Set(key, Value{Kind::String, value, 0, 0});
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
  const Value* value = Store().Find(key);
  return value && value->kind == Kind::String ? value->text : defaultValue;
}

void Preferences::SetInt(const std::string& key, int32_t value) { Store().Set(key, Value{Kind::Int, {}, value, 0}); }

int32_t Preferences::GetInt(const std::string& key, int32_t defaultValue) {
  const Value* value = Store().Find(key);
  return value && value->kind == Kind::Int ? value->integer : defaultValue;
}

void Preferences::SetFloat(const std::string& key, float value) { Store().Set(key, Value{Kind::Float, {}, 0, value}); }

float Preferences::GetFloat(const std::string& key, float defaultValue) {
  const Value* value = Store().Find(key);
  return value && value->kind == Kind::Float ? value->real : defaultValue;
}

bool Preferences::HasKey(const std::string& key) { return Store().Find(key) != nullptr; }

void Preferences::DeleteKey(const std::string& key) { Store().Delete(key); }

void Preferences::DeleteAll() { Store().DeleteAll(); }

void Preferences::Save() { Store().Save(); }

}  // namespace engine
