/*
 * Keeps downloaded media on disk under names computed from their URLs and records finished
 * downloads in the preferences under the same key. A request enters at GetFileFromUrl, which
 * answers from disk or queues an item for Transfer; the downloader's callbacks then lead to
 * Completed or Failed. The queue answers questions about pending downloads, while inFlight_ lists
 * the URLs whose start was reported to RemoteTaskStatus, so an item taken out of the queue still
 * gets its end reported. Awake creates the folder the other methods work in.
 */
#include "foundation/file_controller.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/services/app_paths.h"
#include "engine/core/log.h"
#include "engine/services/preferences.h"
#include "foundation/content_downloader.h"
#include "foundation/remote_task_status.h"
#include "foundation/scene_component_extensions.h"

namespace KestrionCommons::Utils {
namespace fs = std::filesystem;

namespace {

// A path that does not exist counts as deleted, because fs::remove reports that case by its return
// value and not as an error. An empty directory is removed as well.
void RemoveAndLog(const fs::path& path) {
  std::error_code error;
  fs::remove(path, error);
  if (error) {
    engine::Log::Info("error deleting file " + error.message());
  } else {
    engine::Log::Info("Deleted " + path.string());
  }
}

std::string KeyText(const std::string& url) { return std::to_string(FileController::GetFileCacheKey(url)); }

// The search resumes three characters on, just past the inserted "%20": in "a+b" the plus at 1 is
// replaced and the search goes on at 4, the b.
std::string DisplayUrl(std::string url) {
  for (std::size_t at = url.find('+'); at != std::string::npos; at = url.find('+', at + 3)) url.replace(at, 1, "%20");
  return url;
}

// "-123.mp4" -> "-123": the index key of a stored media file's name; empty for other names.
std::string IndexKeyOfFileName(const std::string& name) {
  std::size_t end = name.find('.');
  if (end == std::string::npos) end = name.size();
  const std::size_t digits = name[0] == '-' ? 1 : 0;
  // Without a digit there is no key: ".mp4" has end 0, and "-.mp4" has end 1 with digits 1, so
  // both return here.
  if (end <= digits) return {};
  for (std::size_t i = digits; i < end; ++i) {
    if (name[i] < '0' || name[i] > '9') return {};
  }
  return name.substr(0, end);
}

// Empties `folder` depth first without following links; stops in a folder at its first error.
void ClearFolder(const fs::path& folder, const fs::path& filesFolder, std::vector<std::string>& deletedMediaKeys) {
  const bool isFilesFolder = folder == filesFolder;
  std::error_code error;
  std::vector<fs::directory_entry> entries;
  // The listing is read completely before anything is removed, as it is unspecified what an
  // iterator still shows of a folder that changes under it.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) entries.push_back(*it);
  if (error) {
    engine::Log::Exception("ClearCache: " + folder.string() + ": " + error.message());
    return;
  }
  std::vector<fs::path> files;
  for (const auto& entry : entries) {
    // The link test comes first because is_directory follows links; a link to a folder must land
    // in `files` and not be descended into.
    if (!entry.is_symlink(error) && entry.is_directory(error)) {
      ClearFolder(entry.path(), filesFolder, deletedMediaKeys);
    } else {
      files.push_back(entry.path());
    }
  }
  for (const auto& file : files) {
    // A link is removed itself; its target, maybe outside the data folder, is left alone.
    if (!fs::is_symlink(fs::symlink_status(file, error))) {
      // Some platforms refuse to delete a read-only file. A failed permission change is ignored,
      // as the removal below decides.
      fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, error);
      error.clear();
    }
    if (!fs::remove(file, error) && error) {
      engine::Log::Exception("ClearCache: " + file.string() + ": " + error.message());
      return;
    }
    // Only files directly in the files folder yield index keys; those in its temp folder are
    // removed without one.
    if (isFilesFolder) {
      if (auto key = IndexKeyOfFileName(file.filename().string()); !key.empty()) deletedMediaKeys.push_back(key);
    }
  }
}

}  // namespace

fs::path FileController::FilesFolder() { return engine::AppPaths::persistentDataPath() / "files"; }

std::int32_t FileController::GetFileCacheKey(const std::string& url) { return ContentDownloader::GetFileCacheKey(url); }

fs::path FileController::StoredPath(const std::string& url, const std::string& extension) const {
  return FilesFolder() / (KeyText(url) + extension);
}

void FileController::Awake() {
  if (!RegisterOrDestroyNewcomer(*this, Instance, "Error, cant register another instance of ")) return;
  FOLDER_PATH = FilesFolder().string();
  std::error_code error;
  fs::create_directories(FilesFolder(), error);
  if (error) engine::Log::Error("Could not create " + FOLDER_PATH + ": " + error.message());
}

void FileController::OnDestroy() {
  // The member is emptied first and the loops run over a local copy, so a callback that reaches
  // EndTask during an abort cannot invalidate them.
  const auto urls = std::exchange(inFlight_, {});
  for (const auto& url : urls) {
    if (auto* downloader = ContentDownloader::Instance()) downloader->AbortDownload(url);
  }
  for (const auto& url : urls) RemoteTaskStatus::OnRemoteTaskEnded(url);
}

// Opening alone proves little, as a directory can be opened on some platforms, so one byte is read
// too. An empty file passes: gcount is 0 but eof is set.
bool FileController::IsReadable(const fs::path& path) const {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  char probe;
  file.read(&probe, 1);
  return !file.bad() && (file.gcount() == 1 || file.eof());
}

void FileController::GetFileFromUrl(std::string url, std::function<void()> onOK,
                                    std::function<void(std::string)> onError, std::string extension,
                                    bool overrideLocal) {
  isDownloading = true;
  const fs::path stored = StoredPath(url, extension);
  if (fs::exists(stored) && !overrideLocal) {
    if (IsReadable(stored)) {
      // A readable copy is answered inside this call: nothing is queued and no task start is
      // reported.
      if (onOK) onOK();
      isDownloading = false;
      OnFileDownloadEnd.Invoke(url);
      return;
    }
    // A stored file that cannot be read is fetched again rather than reported as there.
    engine::Log::Info("The stored file of " + KeyText(url) + " cannot be read; downloading it again");
  }
  auto item = std::make_shared<FileQueueItem>();
  item->url = std::move(url);
  item->onOK = std::move(onOK);
  item->onError = std::move(onError);
  item->Extension = std::move(extension);
  filesQueue.push_back(item);
  StartRoutine(Transfer(item));
}

engine::Routine FileController::Transfer(std::shared_ptr<FileQueueItem> item) {
  const std::string url = item->url;
  RemoteTaskStatus::OnRemoteTaskStarted(url);
  inFlight_.push_back(url);
  OnFileDownloadStart.Invoke(url);
  OnAnyFileChangedEvent.Invoke();
  const std::string displayUrl = DisplayUrl(url);
  engine::Log::Info("Download started: " + KeyText(url) + item->Extension);
  // The old copy and its index entry go before the transfer begins, so a failed download leaves
  // neither behind, even when it was meant to replace a good file.
  DeleteFile(url, item->Extension);

  ContentDownloader* downloader = ContentDownloader::Instance();
  if (!downloader) {
    engine::Log::Error("Error downloading file: no ContentDownloader in the scene");
    Failed(item, displayUrl);
    co_return;
  }
  // The callbacks may run after the component is destroyed; the Ref then tests false and they do
  // nothing.
  engine::Ref<FileController> self(*this);
  downloader->DownloadContent(
      url, item->Extension,
      [self, item](Common::Progress& record) {
        if (!self) return;
        item->progress = record.Normalized;
        self->OnNotifyDownloadSpeed.Invoke(item->url, record.Speed());
        self->OnNotifyProgress.Invoke(item->url, item->progress);
      },
      [self, item, displayUrl] {
        if (self) self->Failed(item, displayUrl);
      },
      [self, item, displayUrl] {
        if (self) self->Completed(item, displayUrl);
      });
  co_await engine::NextFrame();
}

void FileController::Completed(const std::shared_ptr<FileQueueItem>& item, const std::string& displayUrl) {
  engine::Log::Info("Download complete: " + KeyText(item->url) + item->Extension);
  // The index is saved before the events go out, so listeners already find the download in it.
  // `onOK` waits for the end of the frame and therefore follows both events.
  engine::Preferences::SetString(KeyText(item->url), item->url);
  engine::Preferences::Save();
  RemoveFromQueue(item);
  OnFileDownloadEnd.Invoke(displayUrl);
  isDownloading = false;
  OnAnyFileChangedEvent.Invoke();
  StartRoutine(FinishAtEndOfFrame(item));
}

// The item is taken by value because the coroutine must keep it alive while suspended; Completed
// has already dropped it from the queue.
engine::Routine FileController::FinishAtEndOfFrame(std::shared_ptr<FileQueueItem> item) {
  co_await engine::EndOfFrame();
  if (item->onOK) item->onOK();
  EndTask(item->url);
}

void FileController::Failed(const std::shared_ptr<FileQueueItem>& item, const std::string& displayUrl) {
  isDownloading = false;
  // The item leaves the queue before `onError` runs, so the callback no longer finds this request
  // there. The busy task ends after the callback.
  RemoveFromQueue(item);
  engine::Preferences::DeleteKey(KeyText(item->url));
  if (item->onError) item->onError(displayUrl);
  engine::Log::Info("Download Canceled");
  EndTask(item->url);
}

// Removes one entry only, so two transfers of the same URL are ended separately.
void FileController::EndTask(const std::string& url) {
  if (auto it = std::find(inFlight_.begin(), inFlight_.end(), url); it != inFlight_.end()) inFlight_.erase(it);
  RemoteTaskStatus::OnRemoteTaskEnded(url);
}

// Compares pointers, not URLs: another request for the same URL stays queued, and an item
// cancelled earlier is simply not found.
void FileController::RemoveFromQueue(const std::shared_ptr<FileQueueItem>& item) { std::erase(filesQueue, item); }

std::string FileController::GetPathToFileFromUrl(const std::string& url, const std::string& extension) const {
  const fs::path stored = StoredPath(url, extension);
  if (fs::exists(stored)) return stored.string();
  engine::Log::Info("The file isnt in the folder :" + engine::Log::Url(url));
  return {};
}

bool FileController::HasFile(const std::string& fileUrl, const std::string& extension) const {
  return fs::exists(StoredPath(fileUrl, extension));
}

// An absent entry reads as "no", so an entry whose value is "no" counts as absent here, while
// GetFileCount counts it. Neither looks at the disk.
bool FileController::HasFileInPrefs(const std::string& url) const {
  return engine::Preferences::GetString(KeyText(url), "no") != "no";
}

int FileController::GetFileCount(const std::vector<std::string>& urls) const {
  return static_cast<int>(
      std::count_if(urls.begin(), urls.end(), [](const auto& url) { return engine::Preferences::HasKey(KeyText(url)); }));
}

float FileController::GetProgressForUrl(const std::string& url) const {
  for (const auto& item : filesQueue) {
    if (item->url == url) return item->progress;
  }
  return 0;
}

bool FileController::IsFileInQueue(const std::string& url) const {
  return std::any_of(filesQueue.begin(), filesQueue.end(), [&](const auto& item) { return item->url == url; });
}

void FileController::CancelDownloadByUrl(const std::string& url) {
  auto last = std::find_if(filesQueue.rbegin(), filesQueue.rend(), [&](const auto& item) { return item->url == url; });
  if (last == filesQueue.rend()) return;
  (*last)->IsCanceled = true;
  // A reverse iterator's base() lies one element further on. For a match at index 2 of 3,
  // last.base() is the end and std::next(last).base() is index 2.
  filesQueue.erase(std::next(last).base());
}

void FileController::DeleteFile(const std::string& url, const std::string& extension) {
  const std::string key = KeyText(url);
  const fs::path stored = StoredPath(url, extension);
  if (!fs::exists(stored)) {
    engine::Log::Info("cant delete inexistent file " + key);
    return;
  }
  const fs::path temp = FilesFolder() / "temp";
  for (const fs::path& path : {stored, temp / (key + extension + ".tmp"), temp / (key + extension)}) {
    RemoveAndLog(path);
  }
  ContentDownloader::DeleteContent(url, extension);
  OnFileDeleted.Invoke(url);
  OnAnyFileChangedEvent.Invoke();
  if (engine::Preferences::HasKey(key)) {
    engine::Log::Info("You deleted a file that is in pref");
    engine::Preferences::DeleteKey(key);
  }
}

// Looks for .mp4 files only. The index entry goes even when there is no file, and no deletion
// events are raised.
void FileController::DeleteAllFiles(const std::vector<std::string>& urls) {
  for (const auto& url : urls) {
    const std::string key = KeyText(url);
    if (engine::Preferences::HasKey(key)) engine::Preferences::DeleteKey(key);
    std::error_code error;
    const fs::path video = StoredPath(url, ".mp4");
    if (fs::exists(video, error)) fs::remove(video, error);
    if (error) engine::Log::Exception("Could not delete " + video.string() + ": " + error.message());
  }
}

void FileController::ClearCache() {
  const fs::path root = engine::AppPaths::persistentDataPath();
  engine::Log::Info("Clearing every file under " + root.string());
  // Keys are collected as files are deleted, so a file that could not be removed keeps its index
  // entry.
  std::vector<std::string> deletedMediaKeys;
  ClearFolder(root, FilesFolder(), deletedMediaKeys);
  // Without this the index would claim files that are gone.
  for (const auto& key : deletedMediaKeys) engine::Preferences::DeleteKey(key);
  engine::Preferences::Save();
}

bool FileController::IsFileInCache(const std::string& name) { return fs::exists(FilesFolder() / name); }

void FileController::DeleteFile(const std::string& name) { RemoveAndLog(FilesFolder() / name); }

std::shared_ptr<engine::FileTask> FileController::WriteFileAsync(std::string bytes, fs::path path) {
  return engine::Files::WriteAllBytesAsync(std::move(path), std::move(bytes), engine::FileWriteMode::CreateNew);
}

}  // namespace KestrionCommons::Utils
