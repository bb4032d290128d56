/*
 * Passes on the system's build serial as an optional, turning an empty one into nullopt so that
 * callers must deal with a missing identity.
 */
#include "synchost/messages/sync_host_device_name.h"

#include "engine/core/log.h"
#include "engine/device/system_info.h"

namespace KestrionCommons::SyncHost::Model {

std::optional<std::string> SyncHostDeviceName::GetSerial() {
  std::string serial = engine::SystemInfo::buildSerial();
  if (serial.empty()) {
    engine::Log::Error("ERROR CANT SERIAL ANYTHING!!!");
    return std::nullopt;
  }
  return serial;
}

}  // namespace KestrionCommons::SyncHost::Model
