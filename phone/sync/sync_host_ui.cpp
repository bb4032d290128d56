/*
 * Drives the sync screen's modes and its hosting states: offline, loading, waiting for devices,
 * and refused because another host exists. Button presses and top bar events come in, go out
 * through StartSyncPressed and StopSyncPressed to the host controller, and the room manager's
 * events bring back the answer that sets the final panels. The static syncing flag spans the time
 * between request and answer and blocks a second request. Host-side listeners are added when host
 * mode is entered and removed when client mode is chosen, so the two must stay paired.
 */
#include "phone/sync/sync_host_ui.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "phone/bars/top_bar_ui.h"
#include "phone/framework/widgets.h"
#include "phone/player/ui_player_environment_controller.h"
#include "synchost/controllers/sync_host_controller.h"
#include "synchost/facade/video_sync_host_controller.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::_360VideoPlayer::Video::UI::VideoSyncHostController;
using KestrionCommons::SyncHost::Controllers::SyncHostController;

void SyncHostUI::Start() { StartRoutine(StartUp()); }

// Wires the two mode toggles at once and the rest after the first frame has ended, then puts the
// screen in its offline state.
engine::Routine SyncHostUI::StartUp() {
  // The new value is ignored because the handler reads isOn() itself; the toggle is fetched again
  // at each event.
  if (auto* t = server.Get()) t->onValueChanged.AddListener(*this, [this](bool) { OnServerPressed(server.Get()); });
  if (auto* t = client.Get()) t->onValueChanged.AddListener(*this, [this](bool) { OnClientPressed(client.Get()); });
  co_await engine::EndOfFrame();
  RegisterSyncButtonsListeners();
  AddHostSideListeners(true);
  // The request events reach the host controller through these two links. If there is no
  // controller at this point, a press still changes the panels but asks nobody to host.
  if (auto* host = SyncHostController::Instance()) {
    StartSyncPressed.AddListener(host, &SyncHostController::OnStartSyncPressed);
    StopSyncPressed.AddListener(host, &SyncHostController::OnStopSyncPressed);
  }
  OnClick(offlineSyncButton, *this, [this] { OnTurnOnSync(); });
  OnClick(cantHostPopupAcceptButton, *this, [this] { OnCantHostPopupAccept(); });
  OnClick(retrySyncButton, *this, [this] { OnRetrySync(); });
  OnClick(aboutButton, *this, [this] { OnAboutPressed(); });
  OnClick(stopButton, *this, [this] { OnStopButton(); });
  SyncHostStateChanged.AddListener(this, &SyncHostUI::OnSyncHostStateChanged);
  // The video list stays hidden until hosting is asked for; OnTurnOnSync shows it.
  SetShown(videoListPanel, false);
  ShowNoDevices(false);
  ShowLoading(false);
  ShowOffline(true);
}

void SyncHostUI::RegisterSyncButtonsListeners() {
  TopBarUI::StartSyncPressed.AddListener(this, &SyncHostUI::OnStartSyncPressed);
  TopBarUI::StopSyncPressed.AddListener(this, &SyncHostUI::OnStopSyncPressed);
}

// Each source is looked up and checked by itself, so a missing one costs only its own
// subscriptions. Whatever is added here needs its counterpart in RemoveHostSideListeners, or a
// trip through client mode and back would subscribe it again.
void SyncHostUI::AddHostSideListeners(bool withAlreadyCreated) {
  if (auto* host = SyncHostController::Instance()) {
    host->OnDeviceAddedEvent.AddListener(this, &SyncHostUI::OnDeviceAdded);
    host->OnDeviceRemovedEvent.AddListener(this, &SyncHostUI::OnDeviceRemoved);
    host->OnDeviceStatusUpdateEvent.AddListener(this, &SyncHostUI::OnDeviceUpdated);
  }
  if (auto* facade = VideoSyncHostController::Instance()) {
    facade->FinishEvent.AddListener(this, &SyncHostUI::OnFinishedVideo);
    facade->DevicePlay.AddListener(this, &SyncHostUI::OnControllerDevicePlay);
    facade->DevicePause.AddListener(this, &SyncHostUI::OnControllerPauseDevice);
    facade->OnReconnectedPlayingRemoteVideo.AddListener(this, &SyncHostUI::OnConnectedAndPlayingRemote);
  }
  if (auto* rooms = roomManager.Get()) {
    rooms->UserStartedHost.AddListener(this, &SyncHostUI::OnStartedHost);
    rooms->UserStoppedHost.AddListener(this, &SyncHostUI::OnStoppedHost);
    // RemoveHostSideListeners leaves this subscription in place, which is why a return to host
    // mode passes false and does not add it a second time.
    if (withAlreadyCreated) rooms->AlreadyCreatedHost.AddListener(this, &SyncHostUI::OnAlreadyCreatedHost);
  }
}

// OnClientPressed calls this before it hides the controller objects. After it, device, playback
// and room events no longer reach the screen, apart from AlreadyCreatedHost.
void SyncHostUI::RemoveHostSideListeners() {
  if (auto* host = SyncHostController::Instance()) {
    host->OnDeviceAddedEvent.RemoveListener(this, &SyncHostUI::OnDeviceAdded);
    host->OnDeviceRemovedEvent.RemoveListener(this, &SyncHostUI::OnDeviceRemoved);
    host->OnDeviceStatusUpdateEvent.RemoveListener(this, &SyncHostUI::OnDeviceUpdated);
  }
  if (auto* facade = VideoSyncHostController::Instance()) {
    facade->FinishEvent.RemoveListener(this, &SyncHostUI::OnFinishedVideo);
    facade->DevicePlay.RemoveListener(this, &SyncHostUI::OnControllerDevicePlay);
    facade->DevicePause.RemoveListener(this, &SyncHostUI::OnControllerPauseDevice);
    facade->OnReconnectedPlayingRemoteVideo.RemoveListener(this, &SyncHostUI::OnConnectedAndPlayingRemote);
  }
  if (auto* rooms = roomManager.Get()) {
    rooms->UserStartedHost.RemoveListener(this, &SyncHostUI::OnStartedHost);
    rooms->UserStoppedHost.RemoveListener(this, &SyncHostUI::OnStoppedHost);
  }
}

// Polled every frame, so this has the last word on the two room objects, whatever OnServerPressed
// set. Without a player the phone counts as outside a room.
void SyncHostUI::Update() {
  auto* player = UIPlayerEnvironmentController::instance.Get();
  const bool inRoom = player != nullptr && player->isSynced;
  SetShown(ClientEnterRoom, inRoom);
  SetShown(ClientExitRoom, !inRoom);
}

void SyncHostUI::OnServerPressed(engine::Toggle* changed) {
  // A toggle also reports when it goes off. Returning here leaves the work to the toggle that was
  // switched on.
  if (changed == nullptr || !changed->isOn()) return;
  // The controller objects are shown before the listeners are added below, since those attach to
  // the controllers' instances.
  SetShown(VideoHostControllerObject, true);
  SetShown(HostControllerObject, true);
  SetShown(serverpanel, true);
  SetShown(clientpanel, false);
  SetShown(ClientEnterRoom, false);
  SetShown(ClientExitRoom, true);
  SetShown(SyncButtonTopbar, true);
  SetShown(clientObject, false);
  SyncHostRoomManager::RestartClient();
  if (auto* rooms = roomManager.Get()) rooms->ResetNetwork();
  // With either controller object still hidden, the host-side listeners are not added.
  if (!IsShown(HostControllerObject) || !IsShown(VideoHostControllerObject)) return;
  AddHostSideListeners(false);
  if (auto* rooms = roomManager.Get()) rooms->ResetNetwork();
}

void SyncHostUI::OnClientPressed(engine::Toggle* changed) {
  if (changed == nullptr || !changed->isOn()) return;
  // Done first, while the controller objects are still shown.
  RemoveHostSideListeners();
  SetShown(VideoHostControllerObject, false);
  SetShown(HostControllerObject, false);
  SetShown(serverpanel, false);
  SetShown(SyncButtonTopbar, false);
  SetShown(clientpanel, true);
  SetShown(clientObject, true);
  SyncHostRoomManager::RestartClient();
}

void SyncHostUI::OnStartSyncPressed() {
  SetShown(server_client, false);
  OnTurnOnSync();
}

// The offline button, the popup's retry and the top bar all end up here. It shows the loading
// state and sends the request; OnStartedHost or OnAlreadyCreatedHost later replaces that state.
void SyncHostUI::OnTurnOnSync() {
  SetShown(server_client, false);
  // A request is still waiting for its answer, so another press must not send a second one. The
  // mode choice above is hidden either way.
  if (syncing) return;
  ShowPopup(false);
  ShowOffline(false);
  ShowLoading(true);
  SetShown(videoListPanel, true);
  StartSyncPressed.Invoke();
  SyncHostStateChanged.Invoke();
  SyncHostButtonPressed.Invoke();
  // Set after the three events, so their listeners still read false.
  syncing = true;
}

// Brings the mode choice back and sends the stop request. The offline message and the removal of
// the device rows wait for OnStoppedHost.
void SyncHostUI::OnStopSyncPressed() {
  SetShown(videoListPanel, false);
  SetShown(server_client, true);
  StopSyncPressed.Invoke();
  syncing = false;
}

// The request was granted. From here syncing is false although the phone is hosting: the flag
// tells of a pending request, while SyncHostRoomManager::isServer tells of hosting.
void SyncHostUI::OnStartedHost() {
  ShowLoading(false);
  ShowOffline(false);
  ShowNoDevices(true);
  SyncHostStateChanged.Invoke();
  syncing = false;
}

// Stops playback and takes the screen back to offline, with no device rows and no stop button.
void SyncHostUI::OnStoppedHost() {
  if (auto* facade = VideoSyncHostController::Instance()) facade->Stop();
  ShowLoading(false);
  ShowOffline(true);
  ShowNoDevices(false);
  SyncHostStateChanged.Invoke();
  if (auto* content = devicesContent.Get()) {
    // Counts down so that the remaining indexes hold even if a child leaves the list. Every child
    // goes, not just those in devicesData, so nothing permanent may be placed under
    // devicesContent.
    for (int i = content->transform().childCount() - 1; i >= 0; --i) {
      engine::Destroy(content->transform().GetChild(i).sceneObject());
    }
  }
  // The rows are gone, so their devices are too: a device of the next hosting gets a new row.
  devicesData.clear();
  ResetVideoStates();
  SetShown(stopButton, false);
}

// The request was refused. The offline message returns beneath the popup, so accepting the popup
// needs to do no more than hide it.
void SyncHostUI::OnAlreadyCreatedHost() {
  engine::Log::Info("Already Created Host!!");
  ShowLoading(false);
  ShowOffline(true);
  ShowPopup(true);
  // Without this the retry button would stop at the guard in OnTurnOnSync. It is cleared before
  // the event so that listeners see the attempt as over.
  syncing = false;
  SyncHostStateChanged.Invoke();
}

void SyncHostUI::ShowPopup(bool show) {
  SetShown(cantHostPopup, show);
  SetInteractable(retrySyncButton, true);
}

void SyncHostUI::ShowLoading(bool show) { SetShown(SyncLoadingMessage, show); }
void SyncHostUI::ShowOffline(bool show) { SetShown(OfflineSyncMessage, show); }

// Passing false is more than hiding the message: in both cases the video rows are reset and the
// device panel is hidden. After a device joins, the panel therefore stays away until
// OnDeviceUpdated shows it.
void SyncHostUI::ShowNoDevices(bool show) {
  ResetVideoStates();
  SetShown(noDevicesConnectedMessage, show);
  SetShown(devicepanel, false);
}

// Takes the state from the room manager and not from syncing, so rows are online only while this
// phone is the server. InitializeVideos calls it too, for rows made between two state changes.
void SyncHostUI::OnSyncHostStateChanged() {
  for (const auto& row : syncVideos) {
    if (auto* r = row.Get()) r->SetOnline(SyncHostRoomManager::isServer);
  }
}

// The quoted names are the keys for scene data, so a renamed member should keep its key. The row
// containers and the events are left out because they are filled at run time.
void SyncHostUI::Fields(engine::FieldVisitor& v) {
  v.Field("noDevicesConnectedMessage", noDevicesConnectedMessage);
  v.Field("OfflineSyncMessage", OfflineSyncMessage);
  v.Field("SyncLoadingMessage", SyncLoadingMessage);
  v.Field("cantHostPopup", cantHostPopup);
  v.Field("noVideoMessage", noVideoMessage);
  v.Field("devicepanel", devicepanel);
  v.Field("videoListPanel", videoListPanel);
  v.Field("clientObject", clientObject);
  v.Field("HostControllerObject", HostControllerObject);
  v.Field("VideoHostControllerObject", VideoHostControllerObject);
  v.Field("server_client", server_client);
  v.Field("SyncButtonTopbar", SyncButtonTopbar);
  v.Field("clientpanel", clientpanel);
  v.Field("serverpanel", serverpanel);
  v.Field("ClientEnterRoom", ClientEnterRoom);
  v.Field("ClientExitRoom", ClientExitRoom);
  v.Field("offlineSyncButton", offlineSyncButton);
  v.Field("cantHostPopupAcceptButton", cantHostPopupAcceptButton);
  v.Field("retrySyncButton", retrySyncButton);
  v.Field("aboutButton", aboutButton);
  v.Field("stopButton", stopButton);
  v.Field("server", server);
  v.Field("client", client);
  v.Field("videoContent", videoContent);
  v.Field("devicesContent", devicesContent);
  v.Field("syncVideoTemplate", syncVideoTemplate);
  v.Field("syncDeviceTemplate", syncDeviceTemplate);
  v.Field("roomManager", roomManager);
}

}  // namespace OrvoMobilePlayer::UI
