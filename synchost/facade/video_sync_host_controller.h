// A player that plays nothing itself: turns play requests into commands for the whole sync group.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/model/video.h"
#include "engine/core/routine.h"
#include "foundation/custom_event.h"
#include "playback/video_controller_abstract.h"
#include "synchost/messages/sync_host_device_data.h"

namespace KestrionCommons::_360VideoPlayer::Video::UI {

class VideoSyncHostController : public VideoControllerAbstract {
 public:
  using DevicePtr = std::shared_ptr<KestrionCommons::SyncHost::Model::SyncHostDeviceData>;
  using VideoPtr = std::shared_ptr<KestrionCommons::Firebase::Model::Video>;
  // How long a late joiner gets to start the video before it is sent the group's position.
  static constexpr float kCatchUpDelay = 1;

  static inline engine::Ref<VideoSyncHostController> instance;
  static VideoSyncHostController* Instance() { return instance.Get(); }

  CustomEvent<DevicePtr> DevicePlay;
  CustomEvent<DevicePtr> DevicePause;
  CustomEvent<VideoPtr> OnReconnectedPlayingRemoteVideo;

  VideoPtr SelectedVideo() const;
  void SetSelectedVideo(VideoPtr video);

  void Play() override;
  void Play(VideoPtr video);
  void PlayDevice(const std::string& deviceID);
  void PauseDevice(const std::string& deviceID);
  void Synchronize(std::vector<std::string> users);
  void OnVideoFinished();
  void OnDeviceAdded(DevicePtr device);
  void OnDeviceRemoved(DevicePtr device);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine Subscribe();
  engine::Routine CatchUp(std::string deviceId);
};

}  // namespace KestrionCommons::_360VideoPlayer::Video::UI
