/*
 * Switches one discovery object between listening and broadcasting, stopping whatever runs before
 * each new start, and turns a heard broadcast into an entry of the shared room list.
 */
#include "synchost/rooms/overridden_network_discovery.h"

#include "synchost/rooms/sync_host_room_manager.h"

namespace KestrionCommons::SyncHost {

using Managers::SyncHostRoomManager;

void OverriddenNetworkDiscovery::ResetStatics() {
  instance = {};
  alreadyServerOnLan = false;
  OnNewRoom.RemoveAllListeners();
}

void OverriddenNetworkDiscovery::Awake() {
  // A second object destroys its scene object and returns before the base Awake, so the first
  // stays the instance.
  if (instance && instance.Get() != this) {
    engine::Destroy(sceneObject());
    return;
  }
  instance = engine::Ref<OverriddenNetworkDiscovery>(*this);
  engine::NetworkDiscovery::Awake();
}

void OverriddenNetworkDiscovery::RestartClient() {
  if (running()) StopBroadcast();
  StartAsClient();
  alreadyServerOnLan = false;
}

void OverriddenNetworkDiscovery::StartBroadcast(const std::string& token) {
  if (running()) StopBroadcast();
  // Saved only once, so a later start does not add to an earlier token: "LanHost" becomes
  // "LanHost:AB12" and next time "LanHost:CD34".
  if (!sceneData_) sceneData_ = broadcastData;
  broadcastData = token.empty() ? *sceneData_ : *sceneData_ + ":" + token;
  StartAsServer();
}

void OverriddenNetworkDiscovery::Stop() {
  if (running()) StopBroadcast();
}

void OverriddenNetworkDiscovery::OnClientDisconnected(std::shared_ptr<engine::NetworkConnection>) {
  SyncHostRoomManager::roomList.clear();
}

void OverriddenNetworkDiscovery::OnReceivedBroadcast(const std::string& fromAddress, const std::string& data) {
  if (SyncHostRoomManager::IsServer()) return;
  alreadyServerOnLan = true;
  // With this room listed, further broadcasts only set the flag above.
  if (SyncHostRoomManager::roomList.contains("Local")) return;
  auto room = std::make_shared<Model::SyncHostNetworkRoom>(fromAddress, data);
  SyncHostRoomManager::roomList.emplace(room->name, room);
  OnNewRoom.Invoke(room);
}

}  // namespace KestrionCommons::SyncHost
