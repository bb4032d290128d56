// The files a content bundle carries (models and what they name), unpacked into a folder of their own.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace OrvoVRPlayer::Bundles {

// A bundle's "files" list, [{"path": "Models/robot.glb", "data": "<Base64>"}...], written under a new
// private folder of the temporary cache that goes when this does. Paths are plain relative ones.
class BundleFiles {
 public:
  static constexpr std::size_t kMaxFiles = 1024;
  static constexpr std::size_t kMaxBytes = 256u << 20;

  // Null (and `error`) for a list that is not of that form, a path that is not plain, repeated or
  // clashing, more files or bytes than allowed, a file that cannot be written, or a model (".gltf" or
  // ".glb") that does not pass the model check; nothing is left on disk then.
  static std::unique_ptr<BundleFiles> Unpack(const nlohmann::json& list, std::string& error);
  ~BundleFiles();
  BundleFiles(const BundleFiles&) = delete;
  BundleFiles& operator=(const BundleFiles&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  bool HoldsModel(const std::string& path) const;
  // The file's place on disk; empty when the bundle holds no such file.
  std::filesystem::path PathOf(const std::string& path) const;

  // A relative path of non-empty segments, none "." or "..", without "\", ":" or NUL.
  static bool IsPlainPath(const std::string& path);
  static bool IsModelPath(const std::string& path);

 private:
  explicit BundleFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

  std::filesystem::path folder_;
  std::vector<std::string> paths_;
};

}  // namespace OrvoVRPlayer::Bundles
