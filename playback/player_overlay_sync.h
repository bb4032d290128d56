// The sync host's network manager as the player overlay hears it: this device's client connection
// to a host and whether this device hosts. The sync host's room manager is the one implementation.
#pragma once

#include <memory>

#include "engine/net/network_connection.h"
#include "engine/net/network_manager.h"
#include "foundation/custom_event.h"

class SyncNetworkManager : public engine::NetworkManager {
 public:
  using ConnectionPtr = std::shared_ptr<engine::NetworkConnection>;

  // This device's client connected to a host, or its connection to the host ended.
  CustomEvent<ConnectionPtr> ClientConnected;
  CustomEvent<ConnectionPtr> CientDisconnected;

  // True from the start of this device's host until the host stops or the network is reset.
  static inline bool isServer = false;
};
