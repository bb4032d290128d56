#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/binary_serializer.h"
#include "engine/core/component.h"
#include "engine/services/file_tasks.h"
#include "engine/core/routine.h"
#include "foundation/common.h"
#include "foundation/custom_event.h"

namespace KestrionCommons::Utils {

class OnFileStartDownloadEvent : public CustomEvent<std::string> {};
class OnFileDownloadedEvent : public CustomEvent<std::string> {};
class OnFileDeletedEvent : public CustomEvent<std::string> {};

// One download in flight.
struct FileQueueItem {
  std::string url;
  std::function<void()> onOK;
  std::function<void(std::string)> onError;
  std::string Extension;
  float progress = 0;
  bool IsCanceled = false;
};

// The local media store: files named by the hash key of their URL in D/files, a download index in the
// preferences (key -> URL), downloads through the ContentDownloader with progress and speed events, and
// the named data files holding serialised objects. Single instance.
class FileController : public engine::Component {
 public:
  static inline engine::Ref<FileController> Instance;
  static inline std::string FOLDER_PATH;  // D + "/files", set when the instance registers

  std::vector<std::shared_ptr<FileQueueItem>> filesQueue;
  bool isDownloading = false;

  CustomEvent<> OnAnyFileChangedEvent;
  OnFileStartDownloadEvent OnFileDownloadStart;
  OnFileDownloadedEvent OnFileDownloadEnd;
  CustomEvent<std::string, float> OnNotifyProgress;
  CustomEvent<std::string, std::string> OnNotifyDownloadSpeed;
  OnFileDeletedEvent OnFileDeleted;

  // Makes sure the URL's file is stored: `onOK` when it is (at once when already stored and readable),
  // `onError(display URL)` when the download fails. The display URL has "%20" for every "+".
  void GetFileFromUrl(std::string url, std::function<void()> onOK, std::function<void(std::string)> onError,
                      std::string extension, bool overrideLocal);
  // D/files/key + extension when that file exists; empty (and a log line) otherwise.
  std::string GetPathToFileFromUrl(const std::string& url, const std::string& extension) const;
  bool HasFile(const std::string& fileUrl, const std::string& extension) const;
  bool HasFileInPrefs(const std::string& url) const;
  int GetFileCount(const std::vector<std::string>& urls) const;
  float GetProgressForUrl(const std::string& url) const;
  bool IsFileInQueue(const std::string& url) const;
  bool IsDownloadingFile(const std::string& url) const { return IsFileInQueue(url); }
  bool IsDownloading() const { return isDownloading; }
  // Takes the last queued download of the URL out of the queue; the transfer itself goes on.
  void CancelDownloadByUrl(const std::string& url);
  void DeleteFile(const std::string& url, const std::string& extension);
  void DeleteAllFiles(const std::vector<std::string>& urls);
  // Deletes every file under D, never following a link out of it, and the index entries of the media
  // files it deleted. Folders and other preferences stay.
  void ClearCache();

  static std::int32_t GetFileCacheKey(const std::string& url);
  static bool IsFileInCache(const std::string& name);
  void DeleteFile(const std::string& name);

  // Stores one object (anything nlohmann::json converts) in D/files/name, replacing the file atomically:
  // a crash mid-write keeps the old one. Every caller passes `append` false; with true an existing file
  // is kept, as a reader only ever sees a file's first object. False (and `error`) on failure.
  template <class T>
  static bool WriteToBinaryFile(const std::string& name, const T& object, bool append = false,
                                std::string* error = nullptr) {
    const std::filesystem::path path = FilesFolder() / name;
    if (append && std::filesystem::exists(path)) return true;
    return engine::BinarySerializer::Write(path, nlohmann::json(object), error);
  }
  // The object stored in D/files/name; empty (and `error`) when the file is missing, damaged or holds
  // another type.
  template <class T>
  static std::optional<T> ReadFromBinaryFile(const std::string& name, std::string* error = nullptr) {
    auto value = engine::BinarySerializer::Read(FilesFolder() / name, error);
    if (!value) return std::nullopt;
    try {
      return value->get<T>();
    } catch (const nlohmann::json::exception& e) {
      if (error) *error = e.what();
      return std::nullopt;
    }
  }
  // Writes a new file (it must not exist) without blocking; resumes on the main thread.
  static std::shared_ptr<engine::FileTask> WriteFileAsync(std::string bytes, std::filesystem::path path);
  std::string DataTempPath() const { return FOLDER_PATH + "/temp"; }

 protected:
  void Awake() override;
  // Transfers of this store end with it: aborted, temporary files removed, busy register told.
  void OnDestroy() override;

 private:
  static std::filesystem::path FilesFolder();
  std::filesystem::path StoredPath(const std::string& url, const std::string& extension) const;
  bool IsReadable(const std::filesystem::path& path) const;

  engine::Routine Transfer(std::shared_ptr<FileQueueItem> item);
  void Completed(const std::shared_ptr<FileQueueItem>& item, const std::string& displayUrl);
  void Failed(const std::shared_ptr<FileQueueItem>& item, const std::string& displayUrl);
  engine::Routine FinishAtEndOfFrame(std::shared_ptr<FileQueueItem> item);
  void RemoveFromQueue(const std::shared_ptr<FileQueueItem>& item);
  void EndTask(const std::string& url);

  std::vector<std::string> inFlight_;  // URLs reported to the busy register and not yet ended
};

}  // namespace KestrionCommons::Utils
