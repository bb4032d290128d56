/*
 * Registers the component types that the sync screen's scene objects are built from, the sync
 * host's own first.
 */
#include "phone/sync/sync_types.h"

#include <typeindex>

#include "phone/sync/mobile_sync_host_page.h"
#include "phone/sync/sync_host_device_ui.h"
#include "phone/sync/sync_host_ui.h"
#include "phone/sync/sync_video.h"
#include "synchost/sync_host_types.h"

namespace OrvoMobilePlayer::UI {

void RegisterSyncScreenTypes(engine::TypeRegistry& registry) {
  KestrionCommons::SyncHost::RegisterSyncHostTypes(registry);
  // The rows' progress bar; the popups' registration brings it too where a scene has popups.
  registry.RegisterComponentOnce<ProgressBar>("ProgressBar");
  // The strings are the type names that scene data gives its components, so renaming a class must
  // leave its string alone or the scenes change with it.
  registry.RegisterComponent<SyncHostUI>("SyncHostUI");
  registry.RegisterComponent<MobileSyncHostPage>("MobileSyncHostPage");
  registry.RegisterComponent<SyncVideo>("SyncVideo");
  registry.RegisterComponent<SyncVideoOff>("SyncVideoOff");
  registry.RegisterComponent<SyncHostDeviceUI>("SyncHostDeviceUI");
  registry.RegisterComponent<SyncHostDeviceBatteryUI>("SyncHostDeviceBatteryUI");
}

}  // namespace OrvoMobilePlayer::UI
