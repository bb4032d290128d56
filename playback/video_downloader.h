#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "backend/model/video.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "foundation/custom_event.h"

// Downloads the HD or SD file of a catalogue video, with its subtitles, through the file store, and
// turns the store's per-URL reports into per-video events. Single instance, not kept across loads.
class VideoDownloader : public engine::Component {
 public:
  using Video = KestrionCommons::Firebase::Model::Video;

  static inline engine::Ref<VideoDownloader> instance;
  static VideoDownloader* Instance() { return instance.Get(); }

  // Video file URL -> its record, from the request until the file completed or failed.
  std::unordered_map<std::string, std::shared_ptr<Video>> downloadingIds;

  CustomEvent<> OnDownloadStarted;
  CustomEvent<std::string> OnDownloadEnded;
  CustomEvent<> OnDownloadError;
  CustomEvent<> OnVideoDeleted;
  CustomEvent<std::shared_ptr<Video>, float> OnNotifyProgress;
  CustomEvent<std::shared_ptr<Video>, std::string> OnNotifyDownloadSpeed;

  void DownloadVideo(const Video& video, bool isHD);
  void DownloadVideo(const std::string& id, bool isHD);
  bool IsVideoDownloading(const std::string& id, bool isHD) const;
  bool IsVideoDownloaded(const std::string& id, bool isHD) const;
  // Deletes the chosen file (the subtitles stay) and raises OnVideoDeleted, stored or not.
  void ExecuteDelete(const std::string& id, bool isHD);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnFileProgress(std::string url, float progress);
  void OnFileSpeed(std::string url, std::string speed);
  void OnFileDownloadEnd(std::string url);
};
