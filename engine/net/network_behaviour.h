// Base of networked behaviours: remote calls with one string argument, registered by call id.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/net/network_identity.h"

namespace engine {

// A behaviour on an object with a NetworkIdentity. Commands go from the owner's copy to the host;
// client calls go from the host to every copy. Calls are registered in the constructor, so that
// every copy of a template carries them.
class NetworkBehaviour : public Component {
 public:
  using Handler = std::function<void(const std::string&)>;
  struct Call {
    std::uint16_t type;  // MsgType::Command or MsgType::Rpc
    std::uint32_t id;
    std::string name;
    Handler handler;
  };

  const Call* FindCall(std::uint16_t type, std::uint32_t id) const;

  NetworkIdentity* identity() const { return GetComponent<NetworkIdentity>(); }
  bool isLocalPlayer() const;

 protected:
  void RegisterCommand(std::uint32_t id, std::string name, Handler handler);
  void RegisterRpc(std::uint32_t id, std::string name, Handler handler);

  // On the host the command runs at once; on a client it goes to the host from the own copy only.
  void SendCommand(std::uint32_t id, const std::string& argument);
  // Host only: runs on the host's copy at once and goes to every ready client.
  void SendRpc(std::uint32_t id, const std::string& argument);

 private:
  std::vector<Call> calls_;
};

}  // namespace engine
