#include "engine/net/network_service.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

NetworkService& NetworkService::Current() { return Engine::Current().Extension<NetworkService>(); }

void NetworkService::Add(NetworkPump& pump) {
  if (std::find(pumps_.begin(), pumps_.end(), &pump) == pumps_.end()) pumps_.push_back(&pump);
}

void NetworkService::Remove(NetworkPump& pump) {
  pumps_.erase(std::remove(pumps_.begin(), pumps_.end(), &pump), pumps_.end());
}

void NetworkService::PreFrame() {
  // A pump may stop (and remove) itself or another one while it runs.
  const std::vector<NetworkPump*> pumps = pumps_;
  for (NetworkPump* pump : pumps) {
    if (std::find(pumps_.begin(), pumps_.end(), pump) != pumps_.end()) pump->Pump();
  }
}

}  // namespace engine
