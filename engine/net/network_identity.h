// The network identity of a networked object: its id, its owner and which side holds this copy.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class NetworkManager;
struct NetworkConnection;

// Set by the LAN layer when it spawns the object (before the object's first frame); read-only to others.
class NetworkIdentity : public Component {
 public:
  std::uint32_t netId() const { return netId_; }
  bool isServer() const { return isServer_; }
  bool isClient() const { return isClient_; }
  // The copy that belongs to this device.
  bool isLocalPlayer() const { return isLocalPlayer_; }
  // On the host: the connection that owns the object.
  const std::shared_ptr<NetworkConnection>& connectionToClient() const { return owner_; }
  NetworkManager* manager() const { return manager_.Get(); }

 protected:
  void OnDestroy() override;

 private:
  friend class NetworkManager;

  std::uint32_t netId_ = 0;
  bool isServer_ = false;
  bool isClient_ = false;
  bool isLocalPlayer_ = false;
  std::shared_ptr<NetworkConnection> owner_;
  Ref<NetworkManager> manager_;
};

}  // namespace engine
