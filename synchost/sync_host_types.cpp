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

namespace {

template <class T>
void Once(engine::TypeRegistry& registry) {
  if (registry.FindComponent(std::type_index(typeid(T))) == nullptr) registry.RegisterComponent<T>();
}

}  // namespace

void RegisterSyncHostTypes(engine::TypeRegistry& registry) {
  Once<engine::NetworkIdentity>(registry);
  Once<SyncHostNetworkInstance>(registry);
  Once<OverriddenNetworkDiscovery>(registry);
  Once<Managers::SyncHostRoomManager>(registry);
  Once<Controllers::SyncHostController>(registry);
  Once<Controllers::SyncHostClientController>(registry);
  Once<_360VideoPlayer::Video::UI::VideoSyncHostController>(registry);
  Once<UI::SyncHostVROverlayUI>(registry);
}

}  // namespace KestrionCommons::SyncHost
