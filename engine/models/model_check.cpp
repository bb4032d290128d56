/*
 * Examines a glTF file before a full import is attempted. CheckModelFile goes from cheap to
 * costly: file size, bytes, JSON (cut out of the container for ".glb"), version, list lengths and
 * at last the files that buffers and images name. The first check to fail fills `error` and ends
 * the run. The vertex limit is not applied here but on the imported scene in model_loader.cpp.
 */
#include "engine/models/model_check.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

bool ReadAll(const fs::path& file, std::string& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Reads little-endian from the highest byte down, whatever the machine's own order: bytes 02 00 00
// 00 give 2. The caller makes sure that at + 3 is inside the string.
std::uint32_t ReadU32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Without the cast a byte from 0x80 up could be sign-extended and overwrite the higher bits.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The JSON part of a binary file: a 12-byte header ("glTF", version 2, total length) and a first chunk
// of type JSON.
bool JsonOfBinary(const std::string& bytes, std::string& json, std::string& error) {
  // 20 bytes are the header and the first chunk's length and type; the reads below and the
  // subtraction of 20 rely on them.
  if (bytes.size() < 20 || bytes.compare(0, 4, "glTF") != 0) {
    error = "not a binary glTF file";
    return false;
  }
  if (ReadU32(bytes, 4) != 2) {
    error = "binary glTF version is not 2";
    return false;
  }
  if (ReadU32(bytes, 8) != bytes.size()) {
    error = "binary glTF length does not match the file";
    return false;
  }
  const std::uint32_t chunkLength = ReadU32(bytes, 12);
  // Subtracting from the size avoids chunkLength + 20, a 32-bit sum that could wrap. In a 100-byte
  // file the chunk may hold up to 80 bytes.
  if (ReadU32(bytes, 16) != 0x4E4F534Au || chunkLength > bytes.size() - 20) {
    error = "binary glTF has no JSON chunk";
    return false;
  }
  json = bytes.substr(20, chunkLength);
  return true;
}

// A referenced file: relative, without a scheme, inside the root after resolving, and present.
bool CheckReference(const std::string& uri, const fs::path& base, const fs::path& root, std::string& error) {
  if (uri.rfind("data:", 0) == 0) return true;
  // The colon test catches schemes such as "http:" and drive letters alike.
  if (uri.empty() || uri.find(':') != std::string::npos || uri.front() == '/' || uri.front() == '\\') {
    error = "model references a file outside its bundle: " + uri;
    return false;
  }
  std::error_code ec;
  const fs::path target = fs::weakly_canonical(base / uri, ec);
  const fs::path top = fs::weakly_canonical(root, ec);
  // Reaching the end of `top` means the target lies below it. For "../m.bin" beside a model in the
  // root, the comparison stops at the root's last component.
  const auto rootEnd = std::mismatch(top.begin(), top.end(), target.begin(), target.end()).first;
  if (ec || rootEnd != top.end()) {
    error = "model references a file outside its bundle: " + uri;
    return false;
  }
  if (!fs::is_regular_file(target, ec)) {
    error = "model references a missing file: " + uri;
    return false;
  }
  return true;
}

bool CheckCount(const nlohmann::json& doc, const char* key, int limit, std::string& error) {
  // A missing list counts as empty.
  if (!doc.contains(key)) return true;
  if (!doc[key].is_array()) {
    error = std::string("model's ") + key + " is not a list";
    return false;
  }
  if (doc[key].size() > static_cast<std::size_t>(limit)) {
    error = std::string("model has too many ") + key;
    return false;
  }
  return true;
}

bool CheckUris(const nlohmann::json& doc, const char* key, const fs::path& base, const fs::path& root,
               std::string& error) {
  if (!doc.contains(key)) return true;
  for (const auto& entry : doc[key]) {
    // Entries without a uri name no separate file, such as a buffer held in the binary file
    // itself.
    if (!entry.is_object() || !entry.contains("uri")) continue;
    if (!entry["uri"].is_string()) {
      error = std::string("model's ") + key + " has an address that is not text";
      return false;
    }
    if (!CheckReference(entry["uri"].get<std::string>(), base, root, error)) return false;
  }
  return true;
}

}  // namespace

bool CheckModelFile(const fs::path& file, const fs::path& root, const ModelLimits& limits, std::string& error) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec) {
    error = "model file cannot be read: " + file.filename().string();
    return false;
  }
  // Tested before reading, so that an oversized file is never loaded into memory.
  if (size > limits.maxFileBytes) {
    error = "model file is larger than allowed: " + file.filename().string();
    return false;
  }
  std::string bytes;
  if (!ReadAll(file, bytes)) {
    error = "model file cannot be read: " + file.filename().string();
    return false;
  }
  std::string json = bytes;
  if (file.extension() == ".glb" && !JsonOfBinary(bytes, json, error)) return false;
  // With exceptions turned off, bad JSON gives a discarded value, which the next test catches.
  const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "model file is not valid glTF JSON: " + file.filename().string();
    return false;
  }
  if (!doc.contains("asset") || !doc["asset"].is_object() || doc["asset"].value("version", "") != "2.0") {
    error = "model file is not glTF 2.0: " + file.filename().string();
    return false;
  }
  const fs::path base = file.parent_path();
  return CheckCount(doc, "nodes", limits.maxNodes, error) && CheckCount(doc, "meshes", limits.maxMeshes, error) &&
         CheckCount(doc, "animations", limits.maxAnimations, error) &&
         CheckCount(doc, "materials", limits.maxMaterials, error) && CheckUris(doc, "buffers", base, root, error) &&
         CheckUris(doc, "images", base, root, error);
}

}  // namespace engine
