// The preferences store.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Keys with string, 32-bit integer or float values, kept in SQLite in AppPaths::configPath().
// Values are durable once Save() returns; the engine also saves when it shuts down.
// Reading a key as another type than it was written gives the default.
class Preferences {
 public:
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int32_t value);
  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();
};

}  // namespace engine
