// The sync screen's video and device rows.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/data/fields_copy.h"
#include "phone/framework/widgets.h"
#include "phone/sync/sync_host_ui.h"
#include "synchost/controllers/sync_host_controller.h"
#include "synchost/facade/video_sync_host_controller.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::_360VideoPlayer::Video::UI::VideoSyncHostController;
using KestrionCommons::SyncHost::Controllers::SyncHostController;

namespace {

// Clones the template under the parent and resets local scale and position, so the row does not
// keep an offset or scale from where the template stood. The scene owns the result; the caller
// keeps a reference only.
template <class T>
T& MakeRow(T& original, engine::SceneObject& parent) {
  T& row = engine::Instantiate(original, &parent.transform());
  row.transform().SetLocalScale(engine::Vector3::one());
  row.transform().SetLocalPosition(engine::Vector3{});
  return row;
}

// A null video matches nothing, while a missing id counts as empty, so two videos without ids are
// taken for the same one.
bool SameId(const std::shared_ptr<Video>& a, const std::string& id) { return a && a->id.value_or("") == id; }

std::string Title(const std::shared_ptr<Video>& video) { return video ? video->title.value_or("") : ""; }

}  // namespace

// Brings the video rows in line with the list and leaves the rows of kept videos untouched. With
// rows for reef and kelp and the new list city, reef: city is unknown and gets a row, kelp is in
// no list entry and is destroyed, and reef keeps its object. New rows are appended, so the order
// on screen need not follow the list.
void SyncHostUI::InitializeVideos(const List<Video>& videos) {
  List<Video> toMake;
  if (syncVideos.empty()) {
    // Shown in advance for the first fill; the check after the loop hides it again if a row was
    // made. An empty first list leaves it visible.
    SetShown(noVideoMessage, true);
    engine::Log::Info("empty");
    toMake = videos;
  } else {
    for (const auto& video : videos) {
      const std::string id = video ? video->id.value_or("") : "";
      const bool known = std::any_of(syncVideos.begin(), syncVideos.end(), [&](const auto& row) {
        return row && SameId(row->video, id);
      });
      if (!known) toMake.push_back(video);
    }
    engine::Log::Info("new vids " + std::to_string(toMake.size()));
    // The ids are collected first because the removal below erases from syncVideos, which must not
    // happen while it is being walked.
    std::vector<std::string> gone;
    for (const auto& row : syncVideos) {
      if (!row || !row->video) continue;
      const std::string id = row->video->id.value_or("");
      if (std::none_of(videos.begin(), videos.end(), [&](const auto& v) { return SameId(v, id); })) gone.push_back(id);
    }
    // One row is removed for each collected id. The search goes over the scene children because
    // the object to destroy is needed as well as the entry.
    for (const auto& id : gone) {
      auto* content = videoContent.Get();
      if (content == nullptr) break;
      for (int i = 0; i < content->transform().childCount(); ++i) {
        auto& child = content->transform().GetChild(i).sceneObject();
        auto* row = child.GetComponent<SyncVideo>();
        // A destroyed object can still be among the children for a while. Skipping marked ones
        // matters when two rows share an id: the second pass must find the other row, not the same
        // one again.
        if (row == nullptr || engine::IsMarkedForDestroy(child) || !SameId(row->video, id)) continue;
        // The entry goes before the object, so no reference to a dying row stays in the list.
        std::erase_if(syncVideos, [&](const auto& r) { return r.Get() == row; });
        engine::Log::Info("Destroyed " + child.name());
        engine::Destroy(child);
        break;
      }
    }
    SetShown(noVideoMessage, false);
  }
  auto* original = syncVideoTemplate.Get();
  auto* content = videoContent.Get();
  for (const auto& video : toMake) {
    // Without a template or a parent no row can be made; the lists then simply stay as they are.
    if (original == nullptr || content == nullptr) break;
    SyncVideo& row = MakeRow(*original, *content);
    // Named by the video, so each row has its own path.
    if (video && video->id) row.sceneObject().SetName(*video->id);
    // The listeners are added to each clone, and before SetData, so the row is fully connected by
    // the time it has a video.
    row.OnPlayPressed.AddListener(this, &SyncHostUI::OnPlayButtonPressed);
    row.OnPausePressed.AddListener(this, &SyncHostUI::OnPauseButtonPressed);
    row.OnMutePressed.AddListener(this, &SyncHostUI::OnMuteButtonPressed);
    row.OnUnmutePressed.AddListener(this, &SyncHostUI::OnUnmuteButtonPressed);
    row.OnThumbPressed.AddListener(this, &SyncHostUI::OnThumbButtonPressed);
    row.SetData(video);
    syncVideos.emplace_back(row);
  }
  if (!syncVideos.empty()) SetShown(noVideoMessage, false);
  // Gives the new rows their online state now; otherwise they would wait for the next change of
  // hosting.
  OnSyncHostStateChanged();
}

void SyncHostUI::ResetVideoStates() {
  for (const auto& row : syncVideos) {
    if (auto* r = row.Get()) r->Reset();
  }
}

// Linear search that returns the first match. An empty id can match a row whose video has no id.
SyncVideo* SyncHostUI::RowOfVideo(const std::string& id) const {
  for (const auto& row : syncVideos) {
    if (auto* r = row.Get(); r && SameId(r->video, id)) return r;
  }
  return nullptr;
}

// One video plays at a time, so all rows are reset before the facade is told to play. Every device
// row then offers pause, as the command is meant for all of them.
void SyncHostUI::OnPlayButtonPressed(std::shared_ptr<Video> video, SyncVideo*) {
  engine::Log::Info("play pressed on " + Title(video));
  ResetVideoStates();
  if (auto* facade = VideoSyncHostController::Instance()) facade->Play(video);
  ForEachDeviceRow([](SyncHostDeviceUI& r) { r.ShowPause(); });
}

// Both the controller and the facade are told, then each device row offers play again. The video
// rows are not reset, since the video is still the chosen one.
void SyncHostUI::OnPauseButtonPressed(std::shared_ptr<Video> video, SyncVideo*) {
  engine::Log::Info("pause pressed on " + Title(video));
  if (auto* host = SyncHostController::Instance()) host->Pause();
  if (auto* facade = VideoSyncHostController::Instance()) facade->Pause();
  ForEachDeviceRow([](SyncHostDeviceUI& r) { r.ShowPlay(); });
}

void SyncHostUI::OnMuteButtonPressed(std::shared_ptr<Video> video, SyncVideo*) {
  engine::Log::Info("mute pressed on " + Title(video));
}

void SyncHostUI::OnUnmuteButtonPressed(std::shared_ptr<Video> video, SyncVideo*) {
  engine::Log::Info("unmute pressed on " + Title(video));
}

void SyncHostUI::OnThumbButtonPressed(std::shared_ptr<Video> video) { SyncHostOpenVideoDetail.Invoke(video); }

// Stops both the controller and the facade, then runs the same clean-up as a video that reached
// its end.
void SyncHostUI::OnStopButton() {
  if (auto* host = SyncHostController::Instance()) host->Stop();
  if (auto* facade = VideoSyncHostController::Instance()) facade->Stop();
  OnFinishedVideo();
}

// Reached from the facade's FinishEvent and from the stop button. Rows go back to play before the
// facade is told that the finish has been handled.
void SyncHostUI::OnFinishedVideo() {
  ResetVideoStates();
  ForEachDeviceRow([](SyncHostDeviceUI& r) { r.ShowPlay(); });
  if (auto* facade = VideoSyncHostController::Instance()) facade->OnVideoFinished();
}

void SyncHostUI::OnProgressReceived(float percentage) {
  auto* host = SyncHostController::Instance();
  // With nothing selected there is no row the progress could belong to, so it is dropped.
  if (!host || !host->selectedVideo) return;
  if (auto* row = RowOfVideo(host->selectedVideo->id.value_or(""))) row->NotifyProgress(percentage);
}

// The phone has come back to a video that is already playing, so the matching row is switched
// without sending a new play command.
void SyncHostUI::OnConnectedAndPlayingRemote(std::shared_ptr<Video> video) {
  if (!video) return;
  if (auto* row = RowOfVideo(video->id.value_or(""))) row->UpdatePlayButtonPressed();
}

// Null for a null device, one without a UniqueId, an unknown id or a row whose object is gone. A
// result other than null thus proves that the device and its UniqueId can be dereferenced, and
// OnDeviceRemoved relies on that.
SyncHostDeviceUI* SyncHostUI::RowOfDevice(const DevicePtr& device) const {
  if (!device || !device->UniqueId) return nullptr;
  const auto found = devicesData.find(*device->UniqueId);
  return found == devicesData.end() ? nullptr : found->second.Get();
}

// Replaces the waiting message with a row for the device. The phone itself is listed this way too,
// through its own status.
void SyncHostUI::OnDeviceAdded(DevicePtr device) {
  if (!device) return;
  ShowNoDevices(false);
  auto* host = SyncHostController::Instance();
  const std::string own = host && host->myDevice ? host->myDevice->UniqueId.value_or("") : "";
  const std::string id = device->UniqueId.value_or("");
  engine::Log::Info("close show no devices" + id + own);
  auto* original = syncDeviceTemplate.Get();
  auto* content = devicesContent.Get();
  // A device that already has a row keeps it, so a repeated event makes no second one. Newer data
  // arrives through OnDeviceUpdated.
  if (RowOfDevice(device) == nullptr && original && content) {
    SyncHostDeviceUI& row = MakeRow(*original, *content);
    // OnDeviceRemoved compares this name with the id to find the object, so the two must stay
    // equal.
    row.sceneObject().SetName(id);
    row.OnPlayPressed.AddListener(this, &SyncHostUI::OnDevicePlayButtonPressed);
    row.OnPausePressed.AddListener(this, &SyncHostUI::OnDevicePauseButtonPressed);
    row.OnResyncPressed.AddListener(this, &SyncHostUI::OnResyncButtonPressed);
    row.SetDevice(device);
    devicesData[id] = engine::Ref<SyncHostDeviceUI>(row);
  }
  SetShown(stopButton, true);
}

// The device panel becomes visible here and not when the device is added. Each status also
// refreshes the progress of the selected video, using the controller's figure and not this
// device's own.
void SyncHostUI::OnDeviceUpdated(DevicePtr device) {
  SetShown(devicepanel, true);
  if (auto* row = RowOfDevice(device)) row->UpdateDevice(device);
  auto* host = SyncHostController::Instance();
  if (host && host->selectedVideo) OnProgressReceived(host->GetFurtherPercentage());
}

void SyncHostUI::OnDeviceRemoved(DevicePtr device) {
  if (RowOfDevice(device) != nullptr) {
    // The lookup above guarantees the id. It is copied because it is needed after the map entry is
    // gone.
    const std::string id = *device->UniqueId;
    devicesData.erase(id);
    if (auto* content = devicesContent.Get()) {
      for (int i = content->transform().childCount() - 1; i >= 0; --i) {
        auto& child = content->transform().GetChild(i).sceneObject();
        if (child.name() == id) engine::Destroy(child);
      }
    }
  }
  // The last device left while hosting, so the waiting message returns. When not hosting,
  // OnStoppedHost has set the offline state, and the waiting message must not appear over it.
  if (devicesData.empty() && SyncHostRoomManager::isServer) {
    ShowNoDevices(true);
    SetShown(stopButton, false);
  }
}

void SyncHostUI::OnDevicePlayButtonPressed(SyncHostDeviceUI* row) {
  const std::string id = row ? row->UniqueId() : "";
  // Covers a null row and a device that has left since its row was drawn: neither id is in the
  // map, so no command goes out.
  if (!devicesData.contains(id)) return;
  // The row's buttons are not changed here; ShowPause follows when the facade raises DevicePlay.
  if (auto* facade = VideoSyncHostController::Instance()) facade->PlayDevice(id);
}

void SyncHostUI::OnDevicePauseButtonPressed(SyncHostDeviceUI* row) {
  const std::string id = row ? row->UniqueId() : "";
  if (!devicesData.contains(id)) return;
  if (auto* facade = VideoSyncHostController::Instance()) facade->PauseDevice(id);
}

void SyncHostUI::OnResyncButtonPressed(SyncHostDeviceUI* row) {
  const std::string id = row ? row->UniqueId() : "";
  if (!devicesData.contains(id)) return;
  engine::Log::Info("send resync " + id);
  // The list holds a single id, so the other devices are not asked to synchronize.
  if (auto* facade = VideoSyncHostController::Instance()) facade->Synchronize({id});
}

// Playback is now running on the device, so its row offers pause; OnControllerPauseDevice does the
// opposite.
void SyncHostUI::OnControllerDevicePlay(DevicePtr device) {
  if (auto* row = RowOfDevice(device)) row->ShowPause();
}

void SyncHostUI::OnControllerPauseDevice(DevicePtr device) {
  if (auto* row = RowOfDevice(device)) row->ShowPlay();
}

}  // namespace OrvoMobilePlayer::UI
