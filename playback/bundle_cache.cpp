/*
 * Answers bundle requests from disk where it can and from the network otherwise. A sent request is
 * held in the cache's active list, and PreFrame moves it on through its stages without blocking:
 * read the cached copy, or download to a partial file, read that back and check it. Both ways meet
 * in Accept, which turns the bytes into a bundle, and Finish sets the result that waiting code
 * looks for.
 */
#include "playback/bundle_cache.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/services/app_paths.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/web/web_request_handlers.h"
#include "foundation/file_controller.h"

namespace OrvoVRPlayer::Bundles {

namespace fs = std::filesystem;

// The constructor is private, so make_shared cannot be used; SendWebRequest needs a shared_ptr
// owner for shared_from_this.
std::shared_ptr<BundleRequest> BundleRequest::GetAssetBundle(std::string url, std::uint32_t version) {
  return std::shared_ptr<BundleRequest>(new BundleRequest(std::move(url), version));
}

void BundleRequest::SendWebRequest() {
  // A request runs once; sending it again does nothing.
  if (stage_ != Stage::Idle) return;
  BundleCache::Current().Start(shared_from_this());  // the cache holds it until it is done
}

float BundleRequest::downloadProgress() const {
  if (result_ == Result::Success) return 1;
  if (!web_) return 0;
  // The largest float below 1 is the cap, since a fully received file must still be read back and
  // checked.
  return std::min(web_->downloadProgress(), std::nextafter(1.0f, 0.0f));
}

void BundleRequest::Finish(Result result, std::string error) {
  stage_ = Stage::Done;
  result_ = result;
  error_ = std::move(error);
  read_.reset();
}

BundleCache& BundleCache::Current() { return engine::Engine::Current().Extension<BundleCache>(); }

fs::path BundleCache::Root() const { return engine::AppPaths::temporaryCachePath() / "bundles"; }

fs::path BundleCache::FolderOf(const std::string& name) const {
  // Names that could lead out of the root or stand for the root itself give an empty path, which
  // callers must test for.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos) {
    return {};
  }
  return Root() / name;
}

std::string BundleCache::NameOf(const std::string& url) {
  std::string path = url.substr(0, url.find_first_of("?#"));
  if (auto scheme = path.find("://"); scheme != std::string::npos) {
    const auto slash = path.find('/', scheme + 3);
    path = slash == std::string::npos ? std::string() : path.substr(slash);
  }
  std::string name = path.substr(path.find_last_of('/') + 1);
  return name.empty() || name == "." || name == ".." ? "bundle" : name;
}

bool BundleCache::ClearAllCachedVersions(const std::string& name) {
  const fs::path folder = FolderOf(name);
  if (folder.empty()) {
    engine::Log::Error("Refused to clear the bundle cache folder of \"" + name + "\"");
    return false;
  }
  std::error_code error;
  // symlink_status does not follow links, so a link in the folder's place is not cleared.
  if (fs::symlink_status(folder, error).type() != fs::file_type::directory) return false;
  return fs::remove_all(folder, error) > 0 && !error;
}

void BundleCache::Start(const std::shared_ptr<BundleRequest>& request) {
  active_.push_back(request);
  const std::string name = NameOf(request->url_);
  const std::string key = std::to_string(KestrionCommons::Utils::FileController::GetFileCacheKey(request->url_));
  // The key from the full URL keeps apart bundles that share a last segment, and the version keeps
  // apart their editions.
  request->cached_ = Root() / name / (key + "_v" + std::to_string(request->version_) + ".bundle");
  request->partial_ = request->cached_;
  // The counter lets two requests for the same URL download at once without writing to one file.
  request->partial_ += "." + std::to_string(++partials_) + ".part";
  std::error_code error;
  if (fs::is_regular_file(request->cached_, error)) {
    request->read_ = engine::Files::ReadAllBytesAsync(request->cached_);
    request->stage_ = BundleRequest::Stage::ReadingCache;
  } else {
    Download(*request);
  }
}

void BundleCache::Download(BundleRequest& request) {
  std::error_code error;
  fs::create_directories(request.cached_.parent_path(), error);
  if (error) {
    request.Finish(BundleRequest::Result::DataProcessingError, "The bundle cache folder cannot be made: " + error.message());
    return;
  }
  request.web_ = std::make_shared<engine::WebRequest>(request.url_);
  request.web_->SetDownloadHandler(std::make_shared<engine::DownloadHandlerFile>(request.partial_));
  request.web_->SendWebRequest();
  request.stage_ = BundleRequest::Stage::Downloading;
}

// A bad cached copy is deleted and downloaded again. This cannot loop, because the second pass has
// fromCache false and ends the request either way.
void BundleCache::Accept(BundleRequest& request, const std::string& bytes, bool fromCache) {
  std::error_code ignored;
  std::string why;
  auto bundle = AssetBundle::Load(bytes, why);
  const std::string name = NameOf(request.url_);
  if (!bundle && fromCache) {
    engine::Log::Warning("The cached copy of bundle " + name + " is damaged (" + why + "); downloading it again");
    fs::remove(request.cached_, ignored);
    Download(request);
    return;
  }
  if (!fromCache) {
    // A failed rename is ignored: the bundle is already in memory, so the request succeeds and
    // just leaves no cached copy.
    if (bundle) fs::rename(request.partial_, request.cached_, ignored);
    fs::remove(request.partial_, ignored);
  }
  if (!bundle) {
    request.Finish(BundleRequest::Result::DataProcessingError, "Bundle " + name + " is not a content bundle: " + why);
    return;
  }
  request.bundle_ = std::move(bundle);
  request.Finish(BundleRequest::Result::Success, "");
}

void BundleCache::Step(BundleRequest& request) {
  using Stage = BundleRequest::Stage;
  std::error_code ignored;
  switch (request.stage_) {
    case Stage::ReadingCache:
      if (!request.read_->IsDone()) return;
      if (request.read_->Succeeded()) {
        // Finish resets read_, so this second owner keeps the bytes alive while Accept uses them.
        const auto read = request.read_;
        Accept(request, read->Bytes(), true);
      } else {
        Download(request);
      }
      return;
    case Stage::Downloading:
      if (!request.web_->IsDone()) return;
      if (request.web_->result() != BundleRequest::Result::Success) {
        fs::remove(request.partial_, ignored);
        request.Finish(request.web_->result(), request.web_->error());
        return;
      }
      // Reads the partial file back, so its content is checked before it gets the cached name.
      request.read_ = engine::Files::ReadAllBytesAsync(request.partial_);
      request.stage_ = Stage::ReadingDownload;
      return;
    case Stage::ReadingDownload:
      if (!request.read_->IsDone()) return;
      if (!request.read_->Succeeded()) {
        fs::remove(request.partial_, ignored);
        request.Finish(BundleRequest::Result::DataProcessingError, request.read_->Error());
        return;
      }
      {
        const auto read = request.read_;
        Accept(request, read->Bytes(), false);
      }
      return;
    case Stage::Idle:
    case Stage::Done:
      return;
  }
}

void BundleCache::PreFrame() {
  // Goes over a copy, because a request started during a step would append to active_ and could
  // invalidate the loop.
  const auto active = active_;
  for (const auto& request : active) Step(*request);
  std::erase_if(active_, [](const auto& request) { return request->IsDone(); });
}

}  // namespace OrvoVRPlayer::Bundles
