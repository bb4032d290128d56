/*
 * Turns what a sync host sends into playback on this device. Once started, the controller listens
 * for connection changes and restarts the client side of the room manager, so that it looks for a
 * host. A command arrives as text in OnMethodInvoke, is parsed, checked against this device's own
 * id and then passed on as a static event or straight to the player and its overlay.
 * currentPlaying remembers the video of the last accepted command and decides whether a resume or
 * seek continues it or starts another.
 */
#include "synchost/controllers/sync_host_client_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "playback/video_controller.h"
#include "playback/video_controller_ui.h"
#include "synchost/messages/sync_host_commands.h"
#include "synchost/messages/sync_host_device_data.h"
#include "synchost/messages/sync_host_network_instance.h"
#include "synchost/messages/sync_record_reader.h"
#include "synchost/rooms/sync_host_room_manager.h"

namespace KestrionCommons::SyncHost::Controllers {

using engine::Log;
using Managers::SyncHostRoomManager;

// The events and currentPlaying are static and outlive a controller object, so listeners and the
// last video would otherwise carry over.
void SyncHostClientController::ResetStatics() {
  OnPlayRecieved.RemoveAllListeners();
  OnPauseRecieved.RemoveAllListeners();
  OnStopRecieved.RemoveAllListeners();
  OnEnteredRoom.RemoveAllListeners();
  OnPlayerDisconnected.RemoveAllListeners();
  OnError.RemoveAllListeners();
  currentPlaying.reset();
}

void SyncHostClientController::Start() { StartRoutine(Subscribe()); }

// Waits for the end of the frame before asking for the room manager, so one that comes up in the
// same frame can be found. The listeners are added before RestartClient, so a quick connection is
// not missed.
engine::Routine SyncHostClientController::Subscribe() {
  co_await engine::EndOfFrame();
  if (auto* rooms = SyncHostRoomManager::Instance()) {
    rooms->ClientConnected.AddListener(this, &SyncHostClientController::OnClientConnected);
    rooms->CientDisconnected.AddListener(this, &SyncHostClientController::OnClientDisconnected);
  }
  SyncHostRoomManager::RestartClient();
}

void SyncHostClientController::OnEnable() {
  SyncHostRoomManager::OnNewRoom.AddListener(this, &SyncHostClientController::OnNewRoom);
  SyncHostNetworkInstance::OnMethodInvoke.AddListener(this, &SyncHostClientController::OnMethodInvoke);
}

// Mirrors OnEnable. Without the removal, enabling again would add the listeners a second time;
// while disabled, the controller hears neither rooms nor commands.
void SyncHostClientController::OnDisable() {
  SyncHostRoomManager::OnNewRoom.RemoveListener(this, &SyncHostClientController::OnNewRoom);
  SyncHostNetworkInstance::OnMethodInvoke.RemoveListener(this, &SyncHostClientController::OnMethodInvoke);
}

void SyncHostClientController::OnNewRoom(std::shared_ptr<Model::SyncHostNetworkRoom>) { OnEnteredRoom.Invoke(); }

void SyncHostClientController::OnClientConnected(std::shared_ptr<engine::NetworkConnection>) { isConnected = true; }

// Listeners learn of the loss first, then the client is restarted to look for the next host.
void SyncHostClientController::OnClientDisconnected(std::shared_ptr<engine::NetworkConnection>) {
  OnPlayerDisconnected.Invoke();
  SyncHostRoomManager::RestartClient();
  isConnected = false;
}

void SyncHostClientController::OnMethodInvoke(std::string data) {
  std::string error;
  const auto method = ReadMethodData(data, error);
  if (!method) {
    Log::Warning("Dropped a command: " + error);
    return;
  }
  const bool addressed = std::any_of(method->selectedIds.begin(), method->selectedIds.end(), [](const auto& id) {
    const auto own = Model::SyncHostDeviceData::GetDeviceInfo()->UniqueId;
    // A device without an id, or with an empty one, is never addressed, even if the command lists
    // an empty id.
    return own && !own->empty() && *own == id;
  });
  if (!addressed) return;

  const std::string& command = *method->command;
  const std::string id = method->video->id.value_or("");
  Log::Info("MethodInvoke Recieved : " + command + " " + id);
  if (command == SyncHostCommands::COMMAND_PLAY) {
    OnPlayRecieved.Invoke(id, method->frame);
  } else if (command == SyncHostCommands::COMMAND_SET_FRAME) {
    SetFrame(method->video, method->frame);
  } else if (command == SyncHostCommands::COMMAND_PAUSE) {
    OnPauseRecieved.Invoke();
    if (auto* overlay = VideoControllerUI::Instance()) overlay->OnPauseButton();
  } else if (command == SyncHostCommands::COMMAND_STOP) {
    OnStopRecieved.Invoke();
    if (auto* overlay = VideoControllerUI::Instance()) overlay->OnStopButton();
  } else if (command == SyncHostCommands::COMMAND_RESUME) {
    // The same video just plays on without an event. After "play v1", resuming v1 calls Play,
    // while resuming v2 is raised as a play event with the command's frame.
    if (currentPlaying && currentPlaying->id == method->video->id) {
      if (auto* player = VideoController::Instance()) player->Play();
    } else {
      OnPlayRecieved.Invoke(id, method->frame);
    }
  } else {
    Log::Error("UNKNOWN COMMAND :" + command);
  }
  // Must come after the branches: resume and set-frame compare the new video with the one before
  // it, and setting it earlier would make them always equal.
  currentPlaying = method->video;
}

// Seeks within the current video and tells the overlay that it plays. Any other video is started
// at that frame instead: with v2 current, frame 500 of v3 becomes a play event for v3 at 500.
void SyncHostClientController::SetFrame(VideoPtr v, float fr) {
  if (currentPlaying && v && currentPlaying->id == v->id) {
    if (auto* player = VideoController::Instance()) player->SetFrame(fr);
    if (auto* overlay = VideoControllerUI::Instance()) overlay->OnPlayButton();
  } else {
    OnPlayRecieved.Invoke(v ? v->id.value_or("") : std::string(), fr);
  }
}

}  // namespace KestrionCommons::SyncHost::Controllers
