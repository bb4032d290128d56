/*
 * Turns play, pause and synchronize requests into commands of the host controller, and reacts when
 * devices join or leave. The selected video is kept by the host controller, while IsPlaying here
 * records whether the group is playing. A new video starts at 0 for the group; a request for the
 * selected one moves everybody to the furthest position. A device that joins during playback is
 * started alone and moved forward after a delay.
 */
#include "synchost/facade/video_sync_host_controller.h"

#include "backend/library/content_library.h"
#include "engine/core/log.h"
#include "synchost/controllers/sync_host_controller.h"

namespace KestrionCommons::_360VideoPlayer::Video::UI {

using engine::Log;
using KestrionCommons::SyncHost::Controllers::SyncHostController;

namespace {

// Looked up at each use and may be null, so callers test it first.
SyncHostController* Host() { return SyncHostController::Instance(); }

}  // namespace

void VideoSyncHostController::Awake() {
  if (instance && instance.Get() != this) {
    engine::Destroy(sceneObject());
    return;
  }
  instance = engine::Ref<VideoSyncHostController>(*this);
}

void VideoSyncHostController::Start() { StartRoutine(Subscribe()); }

engine::Routine VideoSyncHostController::Subscribe() {
  co_await engine::EndOfFrame();
  // Runs once, after the first frame has ended; with no host by then, joins and removals are not
  // heard.
  if (auto* host = Host()) {
    host->OnDeviceAddedEvent.AddListener(this, &VideoSyncHostController::OnDeviceAdded);
    host->OnDeviceRemovedEvent.AddListener(this, &VideoSyncHostController::OnDeviceRemoved);
  }
  FinishEvent.AddListener(this, &VideoSyncHostController::OnVideoFinished);
}

VideoSyncHostController::VideoPtr VideoSyncHostController::SelectedVideo() const {
  return Host() ? Host()->selectedVideo : nullptr;
}

void VideoSyncHostController::SetSelectedVideo(VideoPtr video) {
  if (auto* host = Host()) host->selectedVideo = std::move(video);
}

// Has no video to compare, so it only sends the group to the furthest position and leaves the
// selection as it is.
void VideoSyncHostController::Play() {
  IsPlaying = true;
  if (auto* host = Host()) host->SetFrame(host->GetFurtherProgress(), host->networkUsers);
}

void VideoSyncHostController::Play(VideoPtr video) {
  auto* host = Host();
  if (!host || !video) return;
  IsPlaying = true;
  if (const auto& selected = host->selectedVideo) {
    // Compares ids, not pointers, so another object for v1 counts as the same video; two videos
    // without ids also compare equal. With v1 selected, v1 sends a set-frame and v2 a play from 0.
    const bool same = selected->id == video->id;
    Log::Info(Log::Bool(same));
    if (same) {
      host->SetFrame(host->GetFurtherProgress(), host->networkUsers);
      return;
    }
  }
  host->SelectTrackWithId(std::move(video), 0, host->networkUsers);
}

// Sends resume, not the host's play command.
void VideoSyncHostController::PlayDevice(const std::string& deviceID) {
  if (auto* host = Host()) host->ResumeDevice(deviceID);
}

void VideoSyncHostController::PauseDevice(const std::string& deviceID) {
  if (auto* host = Host()) host->PauseDevice(deviceID);
}

void VideoSyncHostController::Synchronize(std::vector<std::string> users) {
  auto* host = Host();
  // A video without an id is refused like a missing one.
  if (!host || !host->selectedVideo || host->selectedVideo->id.value_or("").empty()) {
    Log::Error("Cant sync null video!");
    return;
  }
  Log::Info("Set frame to :" + std::to_string(GetProgress()));
  // Sends the furthest position in the device list, which may differ from the GetProgress value
  // just logged.
  host->SetFrame(host->GetFurtherProgress(), std::move(users));
}

void VideoSyncHostController::OnVideoFinished() {
  // With the selection gone, playing the same video again takes the path that starts it from 0.
  if (auto* host = Host()) host->SetNoVideo();
}

void VideoSyncHostController::OnDeviceAdded(DevicePtr device) {
  auto* host = Host();
  if (!host || !device) return;
  // A joiner that is already playing sets the group's video instead of receiving one: its video is
  // looked up and selected, and no command is sent. Without an id or a match, nothing here
  // changes.
  if (device->IsPlaying) {
    const std::string id = device->CurrentVideoId.value_or("");
    if (id.empty()) return;
    auto video = OrvoVRPlayer::Library::OrvoPlayerLibrary::GetVideoById(id);
    if (!video) return;
    host->selectedVideo = video;
    OnReconnectedPlayingRemoteVideo.Invoke(video);
    IsPlaying = true;
    Log::Info("Reconnected ! " + video->title.value_or(""));
    return;
  }
  // The joiner is idle while the group plays, so it alone is told to start; the others are not
  // named and keep their positions.
  if (IsPlaying && host->selectedVideo) {
    const std::string deviceId = device->UniqueId.value_or("");
    host->SelectTrackWithId(host->selectedVideo, 0, std::vector<std::string>{deviceId});
    StartRoutine(CatchUp(deviceId));
    DevicePlay.Invoke(device);
  }
}

// Takes the id by value, because the routine goes on after the caller's local string is gone.
engine::Routine VideoSyncHostController::CatchUp(std::string deviceId) {
  co_await engine::Seconds(kCatchUpDelay);
  // The furthest position when the delay ends, not when the device joined.
  if (auto* host = Host()) host->PlayDeviceFrame(deviceId, host->GetFurtherProgress());
}

void VideoSyncHostController::OnDeviceRemoved(DevicePtr) {
  auto* host = Host();
  // The record is already erased when this runs, so two left keep the group playing, while one or
  // none ends it.
  if (host && host->ConnectedDevices.size() <= 1) {
    IsPlaying = false;
    Log::Info("No devices");
  }
}

}  // namespace KestrionCommons::_360VideoPlayer::Video::UI
