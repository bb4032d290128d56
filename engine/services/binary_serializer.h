// The binary object serializer for stored user files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Stores one value per file as CBOR behind a small header (magic, version, length, checksum).
// Writes replace the file atomically; a damaged, truncated or foreign file reads as an error.
class BinarySerializer {
 public:
  static bool Write(const std::filesystem::path& file, const nlohmann::json& value, std::string* error = nullptr);
  static std::optional<nlohmann::json> Read(const std::filesystem::path& file, std::string* error = nullptr);
};

}  // namespace engine
