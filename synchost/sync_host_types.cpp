/*
 * Enters the sync host's components, and the engine's NetworkIdentity they are used with, in the
 * registry the caller passes. RivalHostListener is not among them: the room manager adds it from
 * code when it starts hosting. A further component that scene data is to name needs its own line
 * in RegisterSyncHostTypes.
 */
#include "synchost/sync_host_types.h"

#include <typeindex>

#include "engine/net/network_identity.h"
#include "synchost/controllers/sync_host_client_controller.h"
#include "synchost/controllers/sync_host_controller.h"
#include "synchost/facade/video_sync_host_controller.h"
#include "synchost/messages/sync_host_network_instance.h"
#include "synchost/rooms/overridden_network_discovery.h"
#include "synchost/rooms/sync_host_room_manager.h"
#include "synchost/ui/sync_host_vr_overlay_ui.h"

namespace KestrionCommons::SyncHost {

void RegisterSyncHostTypes(engine::TypeRegistry& registry) {
  registry.RegisterComponentOnce<engine::NetworkIdentity>();
  registry.RegisterComponentOnce<SyncHostNetworkInstance>();
  registry.RegisterComponentOnce<OverriddenNetworkDiscovery>();
  registry.RegisterComponentOnce<Managers::SyncHostRoomManager>();
  registry.RegisterComponentOnce<Controllers::SyncHostController>();
  registry.RegisterComponentOnce<Controllers::SyncHostClientController>();
  registry.RegisterComponentOnce<_360VideoPlayer::Video::UI::VideoSyncHostController>();
  registry.RegisterComponentOnce<UI::SyncHostVROverlayUI>();
}

}  // namespace KestrionCommons::SyncHost
