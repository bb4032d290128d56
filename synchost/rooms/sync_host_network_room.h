// One discovered host, as its broadcast describes it.
#pragma once

#include <cstdint>
#include <string>

namespace KestrionCommons::SyncHost::Model {

class SyncHostNetworkRoom {
 public:
  static inline const std::string kDataPrefix = "NetworkManager";

  std::string fromAddress;
  std::string ipAddress;
  std::string data;
  std::int32_t port = 0;
  std::string name = "Local";

  SyncHostNetworkRoom(std::string fromAddress, const std::string& broadcastData);
};

}  // namespace KestrionCommons::SyncHost::Model
