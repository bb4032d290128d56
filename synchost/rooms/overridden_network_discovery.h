// The LAN discovery of the sync host: listens for hosts, broadcasts while hosting, reports one room.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/net/network_connection.h"
#include "engine/net/network_discovery.h"
#include "foundation/custom_event.h"
#include "synchost/rooms/sync_host_network_room.h"

namespace KestrionCommons::SyncHost {

class OverriddenNetworkDiscovery : public engine::NetworkDiscovery {
 public:
  static inline engine::Ref<OverriddenNetworkDiscovery> instance;
  static inline bool alreadyServerOnLan = false;
  static inline CustomEvent<std::shared_ptr<Model::SyncHostNetworkRoom>> OnNewRoom;

  static OverriddenNetworkDiscovery* Instance() { return instance.Get(); }
  static void ResetStatics();

  // Listens afresh: a host heard before no longer counts.
  void RestartClient();
  // Broadcasts the scene's data with this host's token before the connection port.
  void StartBroadcast(const std::string& token);
  void Stop();
  void OnClientDisconnected(std::shared_ptr<engine::NetworkConnection> connection);

 protected:
  void Awake() override;
  void OnReceivedBroadcast(const std::string& fromAddress, const std::string& data) override;

 private:
  std::optional<std::string> sceneData_;  // the scene's broadcast data, before any token
};

}  // namespace KestrionCommons::SyncHost
