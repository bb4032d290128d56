#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "foundation/rem_con.h"

namespace KRRemConLib {

// A content bundle as the cache holds it: the bytes of its file, until it is unloaded.
class LoadedBundle {
 public:
  LoadedBundle(std::filesystem::path path, std::string bytes) : path_(std::move(path)), bytes_(std::move(bytes)) {}

  const std::filesystem::path& path() const { return path_; }
  const std::string& bytes() const { return bytes_; }
  bool isLoaded() const { return loaded_; }
  // Drops the bytes; holders see an unloaded bundle from then on.
  void Unload();

 private:
  std::filesystem::path path_;
  std::string bytes_;
  bool loaded_ = true;
};

// Content bundles by URL, cached under "assetBundleCache".
class RemAssetBundle final : public RemCon<RemAssetBundle, LoadedBundle> {
 public:
  using RemCon::Free;

 protected:
  std::string TempName() const override { return "assetBundleTemp"; }
  std::string CacheName() const override { return "assetBundleCache"; }
  void Free(const Data& data) override;
  engine::Routine SavingToDisk(std::string url, std::string localPath) override;
  // Read on a worker; a file that cannot be read gives nothing.
  engine::Routine LoadingFromDisk(std::string localPath, std::function<void(Data)> result) override;
};

}  // namespace KRRemConLib
