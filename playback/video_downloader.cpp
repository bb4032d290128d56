/*
 * A request resolves a video id to its record and to the URL of the wanted quality, checks for a
 * connection and a duplicate, and hands the URL to the shared file store. The store reports by
 * URL: downloadingIds leads from there back to the record for progress and speed, while ends are
 * passed on as bare URLs. Start subscribes to the store, which has to exist by then for these
 * reports to arrive. The queries and the deletion derive the same URL from id and quality.
 */
#include "playback/video_downloader.h"

#include "backend/library/content_library.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "foundation/constants.h"
#include "foundation/file_controller.h"
#include "foundation/internet_controller.h"

namespace {

using KestrionCommons::Utils::Constants;
using KestrionCommons::Utils::FileController;
using KestrionCommons::Utils::InternetController;
using OrvoVRPlayer::Library::OrvoPlayerLibrary;

// Gives an empty string when the record has no file of that quality; DownloadVideo,
// IsVideoDownloaded and ExecuteDelete test for it before they pass the URL on.
std::string FileUrl(const VideoDownloader::Video& video, bool isHD) {
  return (isHD ? video.HDUrl() : video.SDUrl()).value_or("");
}

}  // namespace

void VideoDownloader::Awake() {
  if (instance && instance.Get() != this) {
    engine::Destroy(sceneObject());
    return;
  }
  instance = engine::Ref<VideoDownloader>(*this);
}

void VideoDownloader::OnDestroy() {
  // A rejected duplicate is destroyed too, and must not clear the reference to the surviving
  // downloader.
  if (instance.Get() == this) instance.Reset();
}

void VideoDownloader::Start() {
  FileController* store = FileController::Instance.Get();
  if (store == nullptr) return;
  store->OnNotifyProgress.AddListener(this, &VideoDownloader::OnFileProgress);
  store->OnFileDownloadEnd.AddListener(this, &VideoDownloader::OnFileDownloadEnd);
  store->OnNotifyDownloadSpeed.AddListener(this, &VideoDownloader::OnFileSpeed);
}

void VideoDownloader::OnFileProgress(std::string url, float progress) {
  // The store also reports files that are no videos, such as subtitles; they have no entry here
  // and are dropped.
  if (auto found = downloadingIds.find(url); found != downloadingIds.end()) {
    const std::shared_ptr<Video> video = found->second;
    OnNotifyProgress.Invoke(video, progress);
  }
}

void VideoDownloader::OnFileSpeed(std::string url, std::string speed) {
  if (auto found = downloadingIds.find(url); found != downloadingIds.end()) {
    const std::shared_ptr<Video> video = found->second;
    OnNotifyDownloadSpeed.Invoke(video, speed);
  }
}

// Not filtered through downloadingIds, so subtitle ends are relayed as well, and a fetched video
// raises OnDownloadEnded twice: here and in the completion callback of DownloadVideo.
void VideoDownloader::OnFileDownloadEnd(std::string url) { OnDownloadEnded.Invoke(url); }

void VideoDownloader::DownloadVideo(const Video& video, bool isHD) { DownloadVideo(video.id.value_or(""), isHD); }

void VideoDownloader::DownloadVideo(const std::string& id, bool isHD) {
  const std::shared_ptr<Video> video = OrvoPlayerLibrary::GetVideoById(id);
  if (!video) return;
  const std::string url = FileUrl(*video, isHD);
  if (url.empty()) {
    engine::Log::Error(std::string("video has no url selected: ISHD ") + engine::Log::Bool(isHD));
    return;
  }
  if (InternetController* probe = InternetController::Instance(); probe && !probe->ActivityNeedAndHasInternet(true)) {
    engine::Log::Info("No internet Please connect to the internet to continue");
    return;
  }
  FileController* store = FileController::Instance.Get();
  if (store == nullptr) {
    engine::Log::Error("No file store to download " + engine::Log::Url(url));
    return;
  }
  if (store->IsFileInQueue(url)) {
    engine::Log::Info("Video In Queue");
    return;
  }
  // Entered before the store is asked, because a file already stored completes inside
  // GetFileFromUrl; an entry made afterwards would stay behind with no callback left to erase it.
  downloadingIds[url] = video;

  const std::string subtitles = video->Subtitles().value_or("");
  if (subtitles.empty()) {
    engine::Log::Info("video subs null");
  } else {
    engine::Log::Info("Start Getfliefrom URL " + engine::Log::Url(subtitles));
    // The outcome is just logged: failed subtitles neither stop the video nor raise
    // OnDownloadError. The last argument makes the store fetch them again even if it holds a copy.
    store->GetFileFromUrl(
        subtitles, [subtitles] { engine::Log::Info("subs downloaded " + engine::Log::Url(subtitles)); },
        [](std::string error) { engine::Log::Info("error subs download " + engine::Log::Url(error)); }, Constants::SUBTITLE_EXTENSION,
        true);
  }

  // The store may answer after this component is gone (it is not kept across loads).
  const engine::Ref<VideoDownloader> self(*this);
  store->GetFileFromUrl(
      url,
      [self, url] {
        if (!self) return;
        // Raised before the erase, so a listener still finds the entry in downloadingIds.
        self->OnDownloadEnded.Invoke(url);
        self->downloadingIds.erase(url);
        engine::Log::Info("Download ended " + engine::Log::Url(url));
      },
      [self, url](std::string) {
        engine::Log::Info("Error downloading " + engine::Log::Url(url));
        if (!self) return;
        // Erased before the event, so a listener of OnDownloadError no longer finds the entry.
        self->downloadingIds.erase(url);
        self->OnDownloadError.Invoke();
      },
      Constants::VIDEO_EXTENSION, false);

  engine::Log::Info("download " + engine::Log::Url(url));
  // For a file already stored, this follows both end events.
  OnDownloadStarted.Invoke();
}

bool VideoDownloader::IsVideoDownloading(const std::string& id, bool isHD) const {
  const std::shared_ptr<Video> video = OrvoPlayerLibrary::GetVideoById(id);
  const FileController* store = FileController::Instance.Get();
  return video && store && store->IsDownloadingFile(FileUrl(*video, isHD));
}

bool VideoDownloader::IsVideoDownloaded(const std::string& id, bool isHD) const {
  const std::shared_ptr<Video> video = OrvoPlayerLibrary::GetVideoById(id);
  const FileController* store = FileController::Instance.Get();
  if (!video || !store) return false;
  const std::string url = FileUrl(*video, isHD);
  return !url.empty() && store->HasFileInPrefs(url);
}

void VideoDownloader::ExecuteDelete(const std::string& id, bool isHD) {
  const std::shared_ptr<Video> video = OrvoPlayerLibrary::GetVideoById(id);
  // An unknown id raises no OnVideoDeleted.
  if (!video) return;
  const std::string url = FileUrl(*video, isHD);
  if (FileController* store = FileController::Instance.Get(); store && !url.empty()) {
    store->DeleteFile(url, Constants::VIDEO_EXTENSION);
  }
  OnVideoDeleted.Invoke();
}
