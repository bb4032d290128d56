/*
 * Compares the token in each broadcast heard with this host's own and stops hosting when the other
 * is smaller.
 */
#include "synchost/rooms/rival_host_listener.h"

#include "engine/core/log.h"
#include "synchost/rooms/sync_host_room_manager.h"

namespace KestrionCommons::SyncHost {

// Searches from the end, so colons in the data do not matter. A colon at 0 is refused first,
// because portColon - 1 would wrap around.
std::string RivalHostListener::TokenOf(const std::string& data) {
  const auto portColon = data.rfind(':');
  if (portColon == std::string::npos || portColon == 0) return {};
  const auto tokenColon = data.rfind(':', portColon - 1);
  if (tokenColon == std::string::npos) return {};
  return data.substr(tokenColon + 1, portColon - tokenColon - 1);
}

void RivalHostListener::OnReceivedBroadcast(const std::string&, const std::string& data) {
  const std::string token = TokenOf(data);
  // Equal tokens, as in this host's own broadcast, are ignored.
  if (token.empty() || ownToken.empty() || token >= ownToken) return;
  auto* rooms = Managers::SyncHostRoomManager::Instance();
  if (!rooms || !Managers::SyncHostRoomManager::IsServer()) return;
  engine::Log::Warning("Another host was heard on the network; this device stops hosting");
  rooms->GiveWayToRival();
}

}  // namespace KestrionCommons::SyncHost
