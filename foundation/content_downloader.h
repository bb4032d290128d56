#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/web/web_request.h"
#include "foundation/common.h"

namespace KestrionCommons::Utils {

// The transfer engine of the file store: one HTTP download per URL, streamed into a temporary file
// and moved into the store when it succeeds. Single instance: a second one silently loses its object.
class ContentDownloader : public engine::Component {
 public:
  struct Download {
    std::string DownloadURL;
    std::string DownloadExtention;
    std::function<void(Common::Progress&)> Progress;
    std::function<void()> OnCancel = [] {};
    std::function<void()> OnDone = [] {};
    engine::RoutineHandle routine;
    std::shared_ptr<engine::WebRequest> request;  // set while the transfer runs

    // D/files/temp/key + extension + ".tmp".
    std::string DataTempPath() const;
  };

  static inline engine::Ref<ContentDownloader> _instance;
  static ContentDownloader* Instance() { return _instance.Get(); }

  // D/content/video, created at start-up; nothing is written there.
  static std::string VideoDir();

  // Starts a transfer of `url`. A transfer already running for the URL is cancelled first, so two
  // writers never share one temporary file.
  void DownloadContent(std::string url, std::string extention, std::function<void(Common::Progress&)> progress,
                       std::function<void()> onCancel, std::function<void()> onDone);
  // True once a transfer was started for the URL, also after it ended, until it is cancelled or replaced.
  bool DownloadInProgress(const std::string& url) const { return _downloads.contains(url); }
  // Cancels the URL's transfer (its cancel callback runs) and forgets it.
  void CancelDownload(const std::string& url);
  // Stops the URL's transfer without any callback and forgets it: for an owner that goes away.
  void AbortDownload(const std::string& url);

  // Deletes D/files/key + extension and D/files/temp/key + extension when they exist.
  static void DeleteContent(const std::string& url, const std::string& extention);
  static std::string DataFilePath(const std::string& url, const std::string& extention);
  static std::string ContentPath(const std::string& url, const std::string& extention);
  static std::int32_t GetFileCacheKey(const std::string& url);

 protected:
  void Awake() override;
  // A transfer must not outlive its owner: every transfer left is cancelled, its temporary file removed.
  void OnDestroy() override;

 private:
  void Start(const std::shared_ptr<Download>& download);
  void RemoveLeftTemporaryFiles();
  engine::Routine VerifyThenStore(std::shared_ptr<Download> download,
                                  std::shared_ptr<class DownloadHandlerVerifiedFile> received);
  void Cancel(Download& download, bool notify);
  void Succeeded(const std::shared_ptr<Download>& download);

  std::unordered_map<std::string, std::shared_ptr<Download>> _downloads;
};

}  // namespace KestrionCommons::Utils
