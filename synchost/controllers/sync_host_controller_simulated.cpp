/*
 * Puts made-up devices through the same add, update and remove methods as real ones, so the same
 * events fire. All draws use the one generator, so a fixed seed repeats the sequence.
 */
#include <string>

#include "synchost/controllers/sync_host_controller.h"

namespace KestrionCommons::SyncHost::Controllers {

// Both ends can be drawn, and from must not exceed to.
int SyncHostController::Draw(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); }

SyncHostController::DevicePtr SyncHostController::RandomListed() {
  // Without this an empty list would ask for a draw from 0 to -1, which the distribution does not
  // allow.
  if (ConnectedDevices.empty()) return nullptr;
  return ConnectedDevices[static_cast<std::size_t>(Draw(0, static_cast<int>(ConnectedDevices.size()) - 1))];
}

void SyncHostController::AddRandomDevice() {
  // Numbers can repeat: a second 42 gives SysId_42 again, and AddDevice then ignores it.
  const std::string n = std::to_string(Draw(0, 998));
  auto device = std::make_shared<Model::SyncHostDeviceData>();
  device->Model = "Random Phone GS-" + n;
  device->NameId = "RandPhone User " + n;
  device->Platform = "Default Platform";
  device->UniqueId = "SysId_" + n;
  device->BatteryLevel = Draw(10, 99);
  device->IsPlaying = std::uniform_real_distribution<float>(0.0f, 1.0f)(random) > 0.5f;
  AddDevice(device);
}

void SyncHostController::DoRandomStatusUpdate() {
  auto device = RandomListed();
  if (!device) return;
  // Edits the listed record in place; the update call below then stores the same pointer and
  // raises the event.
  device->BatteryLevel = Draw(1, 99);
  device->IsPlaying = !device->IsPlaying;
  OnDeviceStatusUpdate(device);
}

// Draws from the whole list, so a real device can be picked as well.
void SyncHostController::RemoveRandomDevice() {
  if (auto device = RandomListed()) OnDeviceRemoved(device);
}

}  // namespace KestrionCommons::SyncHost::Controllers
