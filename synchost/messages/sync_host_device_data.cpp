/*
 * Builds a new status record from the current user, the serial and the system readings; the
 * playback members keep their defaults until the caller fills them.
 */
#include "synchost/messages/sync_host_device_data.h"

#include <cmath>

#include "backend/user/user_controller.h"
#include "engine/device/system_info.h"
#include "synchost/messages/sync_host_device_name.h"

namespace KestrionCommons::SyncHost::Model {

// The level is multiplied as a double before it is rounded up, so 0.431 becomes 43.1 and then 44.
std::int32_t BatteryPercent(float level) { return static_cast<std::int32_t>(std::ceil(level * 100.0)); }

std::shared_ptr<SyncHostDeviceData> SyncHostDeviceData::GetDeviceInfo() {
  auto data = std::make_shared<SyncHostDeviceData>();
  data->NameId = "Guest";
  if (auto* users = KestrionCommons::Controllers::UserController::Instance()) {
    // Without a controller, a user or a user name, the record keeps "Guest".
    if (const auto& user = users->CurrentUser(); user && user->UserName) data->NameId = *user->UserName;
  }
  data->UniqueId = SyncHostDeviceName::GetSerial();
  data->Model = engine::SystemInfo::deviceModel();
  data->Platform = engine::SystemInfo::platformName();
  data->BatteryLevel = BatteryPercent(engine::SystemInfo::batteryLevel());
  data->BatteryStatus = std::string(engine::BatteryStatusName(engine::SystemInfo::batteryStatus()));
  data->IsAwake = true;
  return data;
}

}  // namespace KestrionCommons::SyncHost::Model
