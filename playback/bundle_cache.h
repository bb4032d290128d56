#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/extension.h"
#include "engine/services/file_tasks.h"
#include "engine/web/web_request.h"
#include "playback/asset_bundle.h"

namespace OrvoVRPlayer::Bundles {

// A request for a content bundle by URL and version: the cached copy of that URL and version when
// there is a sound one, otherwise the file is downloaded, checked and kept in the cache. Await it.
class BundleRequest : public std::enable_shared_from_this<BundleRequest> {
 public:
  using Result = engine::WebRequest::Result;

  static std::shared_ptr<BundleRequest> GetAssetBundle(std::string url, std::uint32_t version);

  void SendWebRequest();
  bool IsDone() const { return result_ != Result::InProgress; }
  Result result() const { return result_; }
  const std::string& error() const { return error_; }
  // 0..1 while downloading; 1 only once the bundle is ready.
  float downloadProgress() const;
  // The loaded bundle after a success, else null.
  const std::shared_ptr<AssetBundle>& assetBundle() const { return bundle_; }
  const std::string& url() const { return url_; }

 private:
  friend class BundleCache;
  enum class Stage { Idle, ReadingCache, Downloading, ReadingDownload, Done };

  BundleRequest(std::string url, std::uint32_t version) : url_(std::move(url)), version_(version) {}
  void Finish(Result result, std::string error);

  std::string url_;
  std::uint32_t version_;
  Stage stage_ = Stage::Idle;
  std::filesystem::path cached_, partial_;
  std::shared_ptr<engine::WebRequest> web_;
  std::shared_ptr<engine::FileTask> read_;
  Result result_ = Result::InProgress;
  std::string error_;
  std::shared_ptr<AssetBundle> bundle_;
};

// The engine's bundle cache under the temporary-cache folder: one folder per bundle, named by the
// last segment of its URL's path (a storage URL's escaped object name), holding a file per version.
class BundleCache : public engine::EngineExtension {
 public:
  static BundleCache& Current();

  std::filesystem::path Root() const;
  // The folder of the bundle `name`; empty for a name that is not one plain folder name.
  std::filesystem::path FolderOf(const std::string& name) const;
  static std::string NameOf(const std::string& url);
  // Removes every cached version of the bundle `name`; false when there was none or the name is unsafe.
  bool ClearAllCachedVersions(const std::string& name);

  void PreFrame() override;

 private:
  friend class BundleRequest;
  void Start(const std::shared_ptr<BundleRequest>& request);
  void Step(BundleRequest& request);
  void Download(BundleRequest& request);
  void Accept(BundleRequest& request, const std::string& bytes, bool fromCache);

  std::vector<std::shared_ptr<BundleRequest>> active_;
  std::uint64_t partials_ = 0;  // each download writes its own partial file
};

}  // namespace OrvoVRPlayer::Bundles
