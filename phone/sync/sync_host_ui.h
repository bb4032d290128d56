// The phone's sync screen: host or client mode, hosting, the videos marked for sync and the devices.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "foundation/custom_event.h"
#include "phone/framework/catalogue_types.h"
#include "phone/sync/sync_host_device_ui.h"
#include "phone/sync/sync_video.h"
#include "synchost/rooms/sync_host_room_manager.h"

namespace OrvoMobilePlayer::UI {

// One component in two source files: modes and hosting states in one, video and device rows in the
// other. It holds no playback state of its own; it passes presses to the controllers and changes
// its rows on their events.
class SyncHostUI : public engine::Component {
 public:
  using DevicePtr = std::shared_ptr<SyncHostDeviceData>;
  using SyncHostRoomManager = KestrionCommons::SyncHost::Managers::SyncHostRoomManager;

  // These events are static, so other screens can subscribe without a reference to this one, and
  // the subscriptions are shared by all instances.
  static constinit inline CustomEvent<> SyncHostStateChanged;
  static constinit inline CustomEvent<std::shared_ptr<Video>> SyncHostOpenVideoDetail;
  static constinit inline CustomEvent<> AboutPressed;
  static constinit inline CustomEvent<> SyncHostButtonPressed;
  // True from a hosting request until it is granted, refused or stopped. It is not a sign that the
  // phone is hosting.
  static inline bool syncing = false;
  static bool Syncing() { return syncing; }
  // Clears the flag only; listeners of the static events stay subscribed.
  static void ResetStatics() { syncing = false; }

  engine::Ref<engine::SceneObject> noDevicesConnectedMessage, OfflineSyncMessage, SyncLoadingMessage, cantHostPopup,
      noVideoMessage, devicepanel, videoListPanel, clientObject, HostControllerObject, VideoHostControllerObject,
      server_client, SyncButtonTopbar, clientpanel, serverpanel, ClientEnterRoom, ClientExitRoom;
  engine::Ref<engine::Button> offlineSyncButton, cantHostPopupAcceptButton, retrySyncButton, aboutButton, stopButton;
  engine::Ref<engine::Toggle> server, client;
  engine::Ref<engine::SceneObject> videoContent, devicesContent;
  // The originals for MakeRow: each row is a clone of one of these, placed under videoContent or
  // devicesContent.
  engine::Ref<SyncVideo> syncVideoTemplate;
  engine::Ref<SyncHostDeviceUI> syncDeviceTemplate;
  engine::Ref<SyncHostRoomManager> roomManager;

  // References to rows that live in the scene under videoContent. A row may be destroyed
  // elsewhere, so code that walks the list checks each reference before use.
  std::vector<engine::Ref<SyncVideo>> syncVideos;
  // Keyed by UniqueId. The row's scene object carries the same string as its name, and
  // OnDeviceRemoved finds the object by that name.
  std::map<std::string, engine::Ref<SyncHostDeviceUI>> devicesData;

  // Belong to this instance, unlike the static events above; StartUp links both to the host
  // controller.
  CustomEvent<> StartSyncPressed;
  CustomEvent<> StopSyncPressed;

  engine::Toggle* Server() const { return server.Get(); }

  // Virtual so that a derived screen can take its start and stop from other buttons. StartUp makes
  // the call.
  virtual void RegisterSyncButtonsListeners();
  // Subscribed through a pointer to member, which still dispatches virtually, so an override
  // receives the event.
  virtual void OnAlreadyCreatedHost();

  void InitializeVideos(const List<Video>& videos);
  void OnServerPressed(engine::Toggle* changed);
  void OnClientPressed(engine::Toggle* changed);
  void OnStartSyncPressed();
  void OnStopSyncPressed();
  void OnTurnOnSync();
  // Works because OnAlreadyCreatedHost has cleared syncing before the popup can be answered.
  void OnRetrySync() { OnTurnOnSync(); }
  void OnCantHostPopupAccept() { ShowPopup(false); }
  void OnAboutPressed() { AboutPressed.Invoke(); }
  void OnStopButton();
  void OnStartedHost();
  void OnStoppedHost();
  void ShowPopup(bool show);
  void ShowLoading(bool show);
  void ShowOffline(bool show);
  void ShowNoDevices(bool show);
  void OnSyncHostStateChanged();
  void ResetVideoStates();
  void OnFinishedVideo();

  // Video rows.
  void OnPlayButtonPressed(std::shared_ptr<Video> video, SyncVideo* row);
  void OnPauseButtonPressed(std::shared_ptr<Video> video, SyncVideo* row);
  void OnMuteButtonPressed(std::shared_ptr<Video> video, SyncVideo* row);
  void OnUnmuteButtonPressed(std::shared_ptr<Video> video, SyncVideo* row);
  void OnThumbButtonPressed(std::shared_ptr<Video> video);
  // Takes no video: the progress goes to the row of the host controller's selectedVideo.
  void OnProgressReceived(float percentage);
  void OnConnectedAndPlayingRemote(std::shared_ptr<Video> video);

  // Device rows.
  void OnDeviceAdded(DevicePtr device);
  void OnDeviceUpdated(DevicePtr device);
  void OnDeviceRemoved(DevicePtr device);
  void OnDevicePlayButtonPressed(SyncHostDeviceUI* row);
  void OnDevicePauseButtonPressed(SyncHostDeviceUI* row);
  void OnResyncButtonPressed(SyncHostDeviceUI* row);
  void OnControllerDevicePlay(DevicePtr device);
  void OnControllerPauseDevice(DevicePtr device);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine StartUp();
  // The host-side subscriptions; AlreadyCreatedHost only at start-up.
  void AddHostSideListeners(bool withAlreadyCreated);
  void RemoveHostSideListeners();
  // Return null when there is no such row or its object is gone, so callers must check.
  SyncVideo* RowOfVideo(const std::string& id) const;
  SyncHostDeviceUI* RowOfDevice(const DevicePtr& device) const;
  template <class F>
  void ForEachDeviceRow(F f) const {
    for (const auto& [id, row] : devicesData) {
      if (auto* r = row.Get()) f(*r);
    }
  }
};

}  // namespace OrvoMobilePlayer::UI
