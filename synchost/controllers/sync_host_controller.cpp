/*
 * Keeps the host's list of devices and tells listeners when one is added, updated or removed.
 * Status records come in through a static network event: a known UniqueId replaces the listed
 * record, an unknown one goes through AddDevice. ConnectedDevices holds the records and
 * networkUsers their ids; the two must change together, because group commands are addressed from
 * networkUsers. The selected video is dropped when hosting starts or stops and when the list runs
 * empty.
 */
#include "synchost/controllers/sync_host_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/device/system_info.h"
#include "synchost/messages/sync_host_network_instance.h"
#include "synchost/rooms/sync_host_room_manager.h"

namespace KestrionCommons::SyncHost::Controllers {

using engine::Log;
using Managers::SyncHostRoomManager;

void SyncHostController::Fields(engine::FieldVisitor& visitor) { visitor.Field("HostController", HostController); }

// The first object becomes the instance; a later duplicate destroys its own scene object and
// returns before it can replace the reference.
void SyncHostController::Awake() {
  if (instance && instance.Get() != this) {
    engine::Destroy(sceneObject());
    return;
  }
  instance = engine::Ref<SyncHostController>(*this);
}

void SyncHostController::Start() { StartRoutine(Subscribe()); }

engine::Routine SyncHostController::Subscribe() {
  co_await engine::EndOfFrame();
  SyncHostNetworkInstance::OnRecievedDeviceEvent.AddListener(this, &SyncHostController::OnRecievedDevice);
  SyncHostNetworkInstance::OnNetworkInstanceRemovedEvent.AddListener(this, &SyncHostController::OnDeviceRemovedById);
  // Looked up once, after the first frame has ended; with no room manager by then, host starts and
  // stops go unheard, because nothing here tries again.
  if (auto* rooms = SyncHostRoomManager::Instance()) {
    rooms->UserStartedHost.AddListener(this, &SyncHostController::OnStartedHost);
    rooms->UserStoppedHost.AddListener(this, &SyncHostController::OnStoppedHost);
  }
  myDevice = Model::SyncHostDeviceData::GetDeviceInfo();
}

void SyncHostController::OnStartedHost() {
  Log::Info("User started host");
  selectedVideo.reset();
}

void SyncHostController::OnStoppedHost() { selectedVideo.reset(); }

void SyncHostController::OnStartSyncPressed() {
  if (auto* rooms = SyncHostRoomManager::Instance()) rooms->TryCreateHost();
}

void SyncHostController::OnStopSyncPressed() {
  if (auto* rooms = SyncHostRoomManager::Instance()) rooms->ResetNetwork();
}

void SyncHostController::InvokeMethod(const std::string& data) {
  if (auto* own = SyncHostNetworkInstance::Instance()) own->InvokeMethod(data);
}

SyncHostController::DevicePtr SyncHostController::GetDeviceById(const std::string& id) const {
  for (const auto& device : ConnectedDevices) {
    // An unset UniqueId never equals a string, so a record without an id is not found even when id
    // is empty.
    if (device->UniqueId == id) return device;
  }
  return nullptr;
}

float SyncHostController::GetFurtherProgress() const {
  // Starting from 0 makes an empty list give 0; positions 150 and 200 give 200.
  float furthest = 0;
  for (const auto& device : ConnectedDevices) furthest = std::max(furthest, device->CurrentTimeInMs);
  return furthest;
}

float SyncHostController::GetFurtherPercentage() const {
  float furthest = 0;
  for (const auto& device : ConnectedDevices) {
    Log::Info(std::to_string(device->videoProgress));
    furthest = std::max(furthest, device->videoProgress);
  }
  return furthest;
}

void SyncHostController::OnRecievedDevice(DevicePtr dev) {
  if (!dev) return;
  if (isDeviceInCollection(dev)) {
    OnDeviceStatusUpdate(std::move(dev));
  } else {
    AddDevice(std::move(dev));
  }
}

void SyncHostController::OnDeviceStatusUpdate(DevicePtr dev) {
  for (auto& listed : ConnectedDevices) {
    if (listed->UniqueId == dev->UniqueId) {
      // Replaces the whole record, so a pointer taken from the list earlier keeps the old values.
      listed = dev;
      break;
    }
  }
  OnDeviceStatusUpdateEvent.Invoke(dev);
}

bool SyncHostController::isDeviceInCollection(const DevicePtr& dev) const {
  return std::any_of(ConnectedDevices.begin(), ConnectedDevices.end(),
                     [&](const DevicePtr& listed) { return listed->UniqueId == dev->UniqueId; });
}

void SyncHostController::AddDevice(DevicePtr dev) {
  // Needed although OnRecievedDevice checks too, because AddRandomDevice calls this method
  // directly.
  if (isDeviceInCollection(dev)) return;
  if (!HostController || !HostController->activeInHierarchy()) return;
  if (dev->UniqueId == engine::SystemInfo::deviceUniqueIdentifier()) return;
  ConnectedDevices.push_back(dev);
  // Listeners run while the device is in ConnectedDevices but not yet in networkUsers, so a
  // handler that wants to reach it must name its id.
  OnDeviceAddedEvent.Invoke(dev);
  networkUsers.push_back(dev->UniqueId.value_or(""));
}

void SyncHostController::OnDeviceRemoved(std::string id) {
  if (auto record = GetDeviceById(id)) OnDeviceRemoved(record);
}

void SyncHostController::OnDeviceRemoved(const DevicePtr& record) {
  if (!record) {
    Log::Info("Cant remove null device");
    return;
  }
  RemoveDeviceFromCollection(record);
}

void SyncHostController::RemoveDeviceFromCollection(const DevicePtr& record) {
  // Compares pointers, not ids, so the caller must pass the record that is listed now; removal by
  // id looks it up first. The argument must not refer to an element of the vector itself, since
  // erasing shifts the elements.
  std::erase(ConnectedDevices, record);
  if (ConnectedDevices.empty()) selectedVideo.reset();
  // Raised after the list has shrunk, so a handler that reads its size counts only the devices
  // that remain.
  OnDeviceRemovedEvent.Invoke(record);
  const std::string id = record->UniqueId.value_or("");
  if (auto found = std::find(networkUsers.begin(), networkUsers.end(), id); found != networkUsers.end()) {
    networkUsers.erase(found);
  }
  Log::Info("removed :" + id);
}

}  // namespace KestrionCommons::SyncHost::Controllers
