// While this device hosts, listens for another host's broadcast, so that two phones that started
// hosting at the same moment settle on one host.
#pragma once

#include <string>

#include "engine/net/network_discovery.h"

namespace KestrionCommons::SyncHost {

// Hosts tell each other apart by the token their broadcast carries before the connection port
// ("<data>:<token>:<port>"); the host with the smaller token stays, the other gives way.
class RivalHostListener : public engine::NetworkDiscovery {
 public:
  std::string ownToken;

  // The token of a host's broadcast data; empty when it carries none.
  static std::string TokenOf(const std::string& data);

 protected:
  void OnReceivedBroadcast(const std::string& fromAddress, const std::string& data) override;
};

}  // namespace KestrionCommons::SyncHost
