#include "apps/app_configuration.h"

#include <fstream>

#include "engine/services/file_io.h"

namespace orvovr::app {

bool AppConfiguration::Load(const std::filesystem::path& file, std::string& error) {
  auto text = engine::file_io::ReadWholeFile(file, error);
  if (!text) {
    error = file.string() + ": " + error;
    return false;
  }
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
  changed_ = true;
}

std::filesystem::path AppConfiguration::BackendFile(const std::filesystem::path& scratch, std::string& error) const {
  if (!changed_) return file_;
  std::error_code ec;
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
  return found == values_.end() ? std::string() : found->get<std::string>();
}

}  // namespace orvovr::app
