/*
 * Loads the app's settings from a JSON object of texts, answers lookups by key and hands the
 * backend a file to read. Load checks each entry before it replaces the members, so a failed call
 * leaves the earlier values in place. UseBackend comes after Load, which would overwrite its
 * addresses, and it sets the flag that makes BackendFile write a new file instead of returning the
 * loaded one.
 */
#include "apps/app_configuration.h"

#include <cctype>
#include <fstream>

#include "engine/services/file_io.h"

namespace orvovr::app {

namespace {

bool NamesAPassword(std::string key) {
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The key is already in lower case here, so "mailPassword" and "MAILPASSWORD" are both caught,
  // while "mailPasswordSecret" passes because it only names a store entry.
  return key.find("password") != std::string::npos && key != "mailpasswordsecret";
}

}  // namespace

bool AppConfiguration::Load(const std::filesystem::path& file, std::string& error) {
  auto text = engine::file_io::ReadWholeFile(file, error);
  if (!text) {
    error = file.string() + ": " + error;
    return false;
  }
  // With exceptions off, broken JSON comes back as a discarded value, which gets the same message
  // as a valid array.
  auto values = nlohmann::ordered_json::parse(*text, nullptr, false);
  if (values.is_discarded() || !values.is_object()) {
    error = file.string() + ": not a JSON object";
    return false;
  }
  for (const auto& [key, value] : values.items()) {
    if (!value.is_string()) {
      error = file.string() + ": \"" + key + "\" must be a text";
      return false;
    }
    // A password in the file would be copied into the cache with the rest and read by anyone who has the file.
    if (NamesAPassword(key)) {
      error = file.string() + ": \"" + key + "\": a password never stands in the configuration; keep it in the "
              "secret store and name its entry in \"mailPasswordSecret\"";
      return false;
    }
  }
  file_ = file;
  values_ = std::move(values);
  changed_ = false;
  return true;
}

void AppConfiguration::UseBackend(const std::string& baseUrl) {
  values_["database"] = baseUrl + "db/";
  values_["storage"] = baseUrl;
  values_["identity"] = baseUrl;
  values_["account"] = baseUrl;
  values_["token"] = baseUrl;
  values_["analytics"] = baseUrl + "analytics/events";
  values_["probe"] = baseUrl + "probe";
  values_["answers"] = baseUrl + "macros/s/orvovr-answers/exec";
  changed_ = true;
}

std::filesystem::path AppConfiguration::BackendFile(const std::filesystem::path& scratch, std::string& error) const {
  if (!changed_) return file_;
  std::error_code ec;
  // The result in `ec` is not read: if the folder can't be made, the write below fails and reports
  // the reason.
  std::filesystem::create_directories(scratch.parent_path(), ec);
  std::string reason;
  if (!engine::file_io::WriteFileAtomically(scratch, values_.dump(2) + "\n", reason, /*ownerOnly=*/true)) {
    error = "cannot write " + scratch.string() + ": " + reason;
    return {};
  }
  return scratch;
}

std::string AppConfiguration::Text(const char* key) const {
  const auto found = values_.find(key);
  // The conversion to a string relies on Load having refused every value that isn't a text.
  return found == values_.end() ? std::string() : found->get<std::string>();
}

}  // namespace orvovr::app
