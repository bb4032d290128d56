// The host phone's side of a sync room: the devices that report their status, and the commands.
#pragma once

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "backend/model/video.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "foundation/custom_event.h"
#include "synchost/messages/sync_host_device_data.h"

namespace KestrionCommons::SyncHost::Controllers {

class SyncHostController : public engine::Component {
 public:
  using DevicePtr = std::shared_ptr<Model::SyncHostDeviceData>;
  using VideoPtr = std::shared_ptr<KestrionCommons::Firebase::Model::Video>;

  static inline engine::Ref<SyncHostController> instance;
  static SyncHostController* Instance() { return instance.Get(); }

  engine::Ref<engine::SceneObject> HostController;
  CustomEvent<DevicePtr> OnDeviceAddedEvent;
  CustomEvent<DevicePtr> OnDeviceRemovedEvent;
  CustomEvent<DevicePtr> OnDeviceStatusUpdateEvent;
  std::vector<DevicePtr> ConnectedDevices;
  VideoPtr selectedVideo;
  std::vector<std::string> networkUsers;
  DevicePtr myDevice;
  // The draws of the simulated devices; tests seed it.
  std::mt19937 random{std::random_device{}()};

  const VideoPtr& SelectedVideo() const { return selectedVideo; }
  const std::vector<std::string>& NetworkUsers() const { return networkUsers; }

  void Fields(engine::FieldVisitor& visitor) override;

  void OnStartSyncPressed();
  void OnStopSyncPressed();
  void InvokeMethod(const std::string& data);
  DevicePtr GetDeviceById(const std::string& id) const;
  float GetFurtherProgress() const;
  float GetFurtherPercentage() const;
  void SetNoVideo() { selectedVideo.reset(); }

  // Senders; an absent address list means every listed device.
  void Pause();
  void Stop();
  void SelectTrackWithId(VideoPtr video, float frame, std::optional<std::vector<std::string>> users = {});
  void PauseDevice(const std::string& deviceId);
  void ResumeDevice(const std::string& deviceId);
  void PlayDevice(const std::string& deviceId);
  void PlayDeviceFrame(const std::string& deviceId, float fr);
  void SetFrame(float fr, std::optional<std::vector<std::string>> users = {});
  void SetFrameForDevice(const std::string& uniqueId, float v);
  void SelectTrackForDevice(const DevicePtr& device);
  void ResetDevice(const std::string& deviceId);
  void ResetAllDevices();

  // Device list.
  void OnRecievedDevice(DevicePtr dev);
  void OnDeviceStatusUpdate(DevicePtr dev);
  void AddDevice(DevicePtr dev);
  bool isDeviceInCollection(const DevicePtr& dev) const;
  void OnDeviceRemoved(std::string id);
  void OnDeviceRemoved(const DevicePtr& record);
  void RemoveDeviceFromCollection(const DevicePtr& record);

  // Made-up devices that fill the list without a network (a test aid of the sync screen); the update
  // and the removal do nothing while no device is listed.
  void AddRandomDevice();
  void DoRandomStatusUpdate();
  void RemoveRandomDevice();

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine Subscribe();
  void OnStartedHost();
  void OnStoppedHost();
  void Send(const std::string& command, std::vector<std::string> ids, VideoPtr video, float frame);
  void OnDeviceRemovedById(std::string id) { OnDeviceRemoved(std::move(id)); }
  int Draw(int from, int to);
  DevicePtr RandomListed();
};

}  // namespace KestrionCommons::SyncHost::Controllers
