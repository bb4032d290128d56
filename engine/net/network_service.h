// The per-frame hand-over of what the LAN layer's network threads received.
#pragma once

#include <vector>

#include "engine/core/extension.h"

namespace engine {

// Something with network events to take in on the main thread.
class NetworkPump {
 public:
  virtual ~NetworkPump() = default;
  virtual void Pump() = 0;
};

// Runs every registered pump at the start of each frame, in registration order.
class NetworkService : public EngineExtension {
 public:
  static NetworkService& Current();

  void Add(NetworkPump& pump);
  void Remove(NetworkPump& pump);
  void PreFrame() override;

 private:
  std::vector<NetworkPump*> pumps_;
};

}  // namespace engine
