/*
 * Fetches a URL into a temporary file, checks it against the storage service's metadata where
 * there is any, and renames it to its final name. DownloadContent records the transfer in
 * _downloads and calls Start; the transfer's routine hands over to VerifyThenStore, which ends in
 * Succeeded or Cancel. File names come from a hash of the URL, so paths can be recomputed at any
 * time without an index. A record's request is set exactly while work is under way, and the other
 * methods use it to tell a running transfer from an ended one that is still listed.
 */
#include "foundation/content_downloader.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/services/app_paths.h"
#include "engine/core/log.h"
#include "foundation/scene_component_extensions.h"
#include "foundation/utf16.h"
#include "foundation/verified_download.h"

namespace KestrionCommons::Utils {
namespace fs = std::filesystem;

namespace {

std::string DataRoot() { return engine::AppPaths::persistentDataPath().string(); }
// The key is a signed 32-bit number, so the file name can begin with a minus sign.
std::string KeyText(const std::string& url) { return std::to_string(ContentDownloader::GetFileCacheKey(url)); }

}  // namespace

std::string ContentDownloader::Download::DataTempPath() const {
  // With key 42 and extension ".mp4" this is files/temp/42.mp4.tmp. The last suffix is what
  // RemoveLeftTemporaryFiles looks for, so the two must change together.
  return DataRoot() + "/files/temp/" + KeyText(DownloadURL) + DownloadExtention + ".tmp";
}

std::string ContentDownloader::VideoDir() { return DataRoot() + "/content/video"; }

std::int32_t ContentDownloader::GetFileCacheKey(const std::string& url) {
  return url.empty() ? 0 : orvo::utf16::StringHash(url);
}

std::string ContentDownloader::DataFilePath(const std::string& url, const std::string& extention) {
  return DataRoot() + "/files/" + KeyText(url) + extention;
}

std::string ContentDownloader::ContentPath(const std::string& url, const std::string& extention) {
  return DataRoot() + "/files/temp/" + KeyText(url) + extention;
}

void ContentDownloader::DeleteContent(const std::string& url, const std::string& extention) {
  // The error_code overloads do not throw, and a file that does not exist is no error. The ".tmp"
  // file of a running transfer is not touched here.
  std::error_code ignored;
  fs::remove(DataFilePath(url, extention), ignored);
  fs::remove(ContentPath(url, extention), ignored);
}

void ContentDownloader::Awake() {
  // A second instance must leave before the sweep below, which would delete temporary files that
  // the first one is still writing.
  if (!Extensions::SceneComponentExtensions::Singleton(*this, _instance, true)) return;
  std::error_code error;
  fs::create_directories(VideoDir(), error);
  if (error) engine::Log::Error("Could not create " + VideoDir() + ": " + error.message());
  RemoveLeftTemporaryFiles();
}

void ContentDownloader::RemoveLeftTemporaryFiles() {
  // A transfer cut by a kill leaves its temporary file; no transfer runs yet to own one.
  std::error_code error;
  // Start creates this directory, so it may not exist yet; the error from opening it then ends the
  // loop before its first pass.
  for (fs::directory_iterator it(DataRoot() + "/files/temp", error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    if (it->path().extension() == ".tmp" && it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
  }
}

void ContentDownloader::OnDestroy() {
  Extensions::SceneComponentExtensions::SingletonDestroy(*this, _instance);
  // The map is emptied before any callback runs, so a callback that calls CancelDownload finds
  // nothing and cannot disturb this loop.
  auto left = std::exchange(_downloads, {});
  for (auto& [url, download] : left) {
    // Ended transfers have no request and are passed over, so their owners get no late cancel
    // callback.
    if (download->request) Cancel(*download, true);
  }
}

void ContentDownloader::DownloadContent(std::string url, std::string extention,
                                        std::function<void(Common::Progress&)> progress,
                                        std::function<void()> onCancel, std::function<void()> onDone) {
  if (auto old = _downloads.find(url); old != _downloads.end()) {
    engine::Log::Info("Download Exists");
    // This copy keeps the record alive once the map lets go of it. Erasing first means the cancel
    // callback already sees the URL as free.
    auto previous = old->second;
    _downloads.erase(old);
    // Has to happen before Start: the same URL and extension give the same temporary path, and a
    // later cancel would delete the new transfer's file.
    if (previous->request) Cancel(*previous, true);
  }
  auto download = std::make_shared<Download>();
  download->DownloadURL = url;
  download->DownloadExtention = std::move(extention);
  download->Progress = std::move(progress);
  // An empty callback must not replace the default no-op, because Cancel and Succeeded call these
  // two without a check. Progress has no default and is tested at its call.
  if (onCancel) download->OnCancel = std::move(onCancel);
  if (onDone) download->OnDone = std::move(onDone);
  _downloads[url] = download;
  Start(download);
}

void ContentDownloader::Start(const std::shared_ptr<Download>& download) {
  if (download->request) return;
  std::error_code error;
  fs::create_directories(DataRoot() + "/files/temp", error);
  if (error) {
    engine::Log::Error("Error downloading file: " + error.message());
    // This runs the cancel callback before DownloadContent has returned to its caller.
    Cancel(*download, true);
    return;
  }
  download->request = std::make_shared<engine::WebRequest>(download->DownloadURL);
  auto handler = std::make_shared<DownloadHandlerVerifiedFile>(download->DataTempPath());
  // Held weakly, so the routine's callbacks do not keep a record alive after it was cancelled and
  // dropped from the map.
  std::weak_ptr<Download> weak = download;
  // The callbacks run inside the routine; it ends right after them, so they forget its handle first.
  download->routine = StartRoutine(Common::Downloading<DownloadHandlerVerifiedFile>(
      handler, download->request,
      [weak](Common::Progress& record) {
        if (auto d = weak.lock(); d && d->Progress) d->Progress(record);
      },
      [this, weak, handler](DownloadHandlerVerifiedFile&) {
        if (auto d = weak.lock()) {
          // The new handle replaces that of the ending transfer, so a Cancel during the check
          // stops the check.
          d->routine = StartRoutine(VerifyThenStore(d, handler));
        }
      },
      [this, weak](DownloadHandlerVerifiedFile&) {
        if (auto d = weak.lock()) {
          d->routine = {};
          engine::Log::Error("Error downloading file: Rollback");
          Cancel(*d, true);
        }
      }));
}

// Both pointers are taken by value because the coroutine's frame must own them across the wait.
// Only a mismatch that was found rejects the file: with no metadata address, or no usable reply,
// there is nothing to compare and the file is stored.
engine::Routine ContentDownloader::VerifyThenStore(std::shared_ptr<Download> download,
                                                   std::shared_ptr<DownloadHandlerVerifiedFile> received) {
  // A reply can end cleanly and early (chunked, or without a length): only the storage service's
  // own size and MD5 of the object tell a whole file from a part.
  const std::string metadataUrl = StorageMetadataUrl(download->DownloadURL);
  if (!metadataUrl.empty()) {
    auto request = engine::WebRequest::Get(metadataUrl);
    // Cancel now aborts the metadata query, and the record still counts as running.
    download->request = request;
    request->SendWebRequest();
    // The raw pointer stays valid because the local request shares ownership, even if Cancel
    // resets the record's own.
    const engine::WebRequest* pending = request.get();
    co_await engine::Until([pending] { return pending->IsDone(); });
    const auto expected = request->result() == engine::WebRequest::Result::Success
                              ? ParseStorageMetadata(request->downloadHandler()->text())
                              : std::nullopt;
    const std::string mismatch = expected ? Mismatch(*expected, *received) : std::string();
    if (!mismatch.empty()) {
      engine::Log::Error("Error downloading file: " + mismatch);
      // Cleared first, or Cancel would find this very coroutine running and stop the code it is
      // called from.
      download->routine = {};
      Cancel(*download, true);
      co_return;
    }
  }
  download->routine = {};
  Succeeded(download);
}

void ContentDownloader::Succeeded(const std::shared_ptr<Download>& download) {
  std::error_code error;
  // Incoming bytes go to the temporary name, and the final name is only ever filled by this move.
  fs::rename(download->DataTempPath(), DataFilePath(download->DownloadURL, download->DownloadExtention), error);
  if (error) {
    engine::Log::Error("Error saving file: " + error.message());
    Cancel(*download, true);
    return;
  }
  // Marks the transfer as ended before the callback, so an OnDone that downloads the same URL
  // again does not set off this record's OnCancel.
  download->request.reset();
  download->OnDone();
}

// The order matters: the routine and request stop before their file is removed, and the callback
// comes last, when nothing of the transfer is left. The map is not touched; a caller that wants
// the URL forgotten erases it first.
void ContentDownloader::Cancel(Download& download, bool notify) {
  if (download.routine.IsRunning()) StopRoutine(download.routine);
  download.routine = {};
  if (download.request) {
    if (!download.request->IsDone()) download.request->Abort();
    download.request.reset();
  }
  std::error_code ignored;
  fs::remove(download.DataTempPath(), ignored);
  if (notify) download.OnCancel();
}

void ContentDownloader::CancelDownload(const std::string& url) {
  auto found = _downloads.find(url);
  if (found == _downloads.end()) return;
  auto download = found->second;
  _downloads.erase(found);
  // Unlike a replacement in DownloadContent, this notifies even when the listed transfer has
  // already ended.
  Cancel(*download, true);
}

void ContentDownloader::AbortDownload(const std::string& url) {
  auto found = _downloads.find(url);
  if (found == _downloads.end()) return;
  auto download = found->second;
  _downloads.erase(found);
  Cancel(*download, false);
}

}  // namespace KestrionCommons::Utils
