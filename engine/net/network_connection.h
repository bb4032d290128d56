// One connection as the LAN layer's callbacks see it, on the host or on a client.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/net/network_types.h"

namespace engine {

class NetworkIdentity;

struct NetworkConnection {
  int connectionId = -1;
  std::string address;
  bool isLocal = false;  // the host's own client, reached without a socket
  bool isReady = false;  // receives the host's objects and calls
  NetworkError lastError = NetworkError::Ok;
  // On the host: the objects this connection owns.
  std::vector<Ref<NetworkIdentity>> playerObjects;

  // "connection(3) 127.0.0.1", the form log lines print.
  std::string ToString() const;
};

}  // namespace engine
