/*
 * Fills the backend's stores from a folder of seed files. ApplySeed takes them in a fixed order:
 * project, database, accounts, sheets, then the storage tree, and a part that is absent is
 * skipped. The first failure ends the run, and what earlier steps handed to the targets is not
 * taken back here. Base URL markers are replaced in the database seed only.
 */
#include "seed.h"

#include "atomic_file.h"

namespace localbackend {

namespace {

using Json = nlohmann::json;

// No text from ReadWholeFile counts as success with present false, and out then still holds the
// previous document, so callers must test present before using it.
bool ReadJson(const std::filesystem::path& file, Json& out, bool& present, std::string* error) {
  present = false;
  const auto text = ReadWholeFile(file);
  if (!text) return true;
  present = true;
  // With exceptions off, a syntax error comes back as a discarded value, which is turned into a
  // message below.
  out = Json::parse(*text, nullptr, false);
  if (out.is_discarded()) {
    if (error) *error = "seed file " + file.string() + " is not valid JSON";
    return false;
  }
  return true;
}

}  // namespace

void SubstituteBaseUrl(Json& value, const std::string& base_url) {
  static const std::string kMarker = "${BASE_URL}";
  if (value.is_string()) {
    std::string& text = value.get_ref<std::string&>();
    // The search resumes after the inserted text, so a base_url that itself contained the marker
    // could not loop forever.
    for (std::size_t at = text.find(kMarker); at != std::string::npos; at = text.find(kMarker, at + base_url.size())) {
      text.replace(at, kMarker.size(), base_url);
    }
  } else if (value.is_structured()) {
    // Only values are visited; object keys keep a marker as it is.
    for (auto& child : value) SubstituteBaseUrl(child, base_url);
  }
}

bool ApplySeed(const std::filesystem::path& folder, const std::string& base_url, SeedTargets targets,
               std::string& api_key, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    if (error) *error = "seed folder " + folder.string() + " does not exist";
    return false;
  }
  Json json;
  bool present = false;
  if (!ReadJson(folder / "project.json", json, present, error)) return false;
  // Without a text apiKey the caller's api_key stays unchanged.
  if (present && json.is_object() && json.contains("apiKey") && json["apiKey"].is_string()) {
    api_key = json["apiKey"].get<std::string>();
  }
  if (!ReadJson(folder / "database.json", json, present, error)) return false;
  if (present) {
    SubstituteBaseUrl(json, base_url);
    if (!targets.database.Merge(json, error)) return false;
  }
  if (!ReadJson(folder / "accounts.json", json, present, error)) return false;
  if (present) {
    if (!json.is_array()) {
      if (error) *error = "seed accounts.json is not an array";
      return false;
    }
    for (const auto& account : json) {
      auto text = [&](const char* key) {
        const auto it = account.find(key);
        return it != account.end() && it->is_string() ? it->get<std::string>() : std::string();
      };
      // The object test comes first, so text only ever looks into objects; a missing or non-text
      // field reads as empty.
      if (!account.is_object() || text("email").empty()) {
        if (error) *error = "seed accounts.json holds an entry without an e-mail text";
        return false;
      }
      const auto admin = account.find("admin");
      const bool is_admin = admin != account.end() && admin->is_boolean() && admin->get<bool>();
      if (!targets.identity.AddSeedAccount(text("email"), text("password"), text("localId"), is_admin, error)) {
        return false;
      }
    }
  }
  if (!ReadJson(folder / "sheets.json", json, present, error)) return false;
  if (present && !targets.sheets.Merge(json, error)) return false;

  const std::filesystem::path storage = folder / "storage";
  if (std::filesystem::is_directory(storage, ec)) {
    for (const auto& bucket : std::filesystem::directory_iterator(storage, ec)) {
      if (!bucket.is_directory()) continue;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(bucket.path(), ec)) {
        if (!entry.is_regular_file()) continue;
        // The path below the bucket folder becomes the object name, with forward slashes on every
        // platform: storage/media/a/b.png goes to bucket media as a/b.png.
        const std::string name = std::filesystem::relative(entry.path(), bucket.path()).generic_string();
        if (!targets.storage.Import(bucket.path().filename().string(), name, entry.path(), error)) return false;
      }
    }
  }
  return true;
}

}  // namespace localbackend
