#pragma once

// Content bundles for the tests: one scene per bundle, padded with spaces to a given length so a
// test can cut the download at known fractions.

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace bundle_testing {

inline std::string BundleText(const std::string& scenePath, const std::string& rootName, std::size_t paddedTo = 0) {
  const nlohmann::json scene = {{"objects", nlohmann::json::array({{{"name", rootName}}})}};
  std::string text =
      nlohmann::json{{"orvoBundle", 1}, {"scenes", nlohmann::json::array({{{"path", scenePath}, {"scene", scene}}})}}.dump();
  if (text.size() < paddedTo) text.append(paddedTo - text.size(), ' ');
  return text;
}

}  // namespace bundle_testing
