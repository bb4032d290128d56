// One device row of the phone's sync screen: name, battery, progress and its own play, pause and re-sync.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/ui/graphic.h"
#include "foundation/custom_event.h"
#include "synchost/messages/sync_host_device_data.h"

namespace OrvoMobilePlayer::UI {

using SyncHostDeviceData = KestrionCommons::SyncHost::Model::SyncHostDeviceData;

// Draws one SyncHostDeviceData as a fill, a warning and a charging icon. The screen test pins the
// mapping: level 25 while "Charging" gives a fill of 0.25 in lowBattColor with the warning and the
// icon, and level 80 while "Discharging" gives 0.8 with neither.
class SyncHostDeviceBatteryUI : public engine::Component {
 public:
  engine::Ref<engine::Image> batteryStatus;
  engine::Ref<engine::Image> lowBattWarning;
  engine::Ref<engine::Image> chargingIcon;
  engine::Color lowBattColor{0.9f, 0.3f, 0.25f, 1};
  engine::Color okColor{0.3f, 0.8f, 0.4f, 1};
  std::string chargingStatus;

  void UpdateVisuals(const SyncHostDeviceData& data);
  void Fields(engine::FieldVisitor& v) override;
};

class SyncHostDeviceUI : public engine::Component {
 public:
  std::shared_ptr<SyncHostDeviceData> deviceData;
  engine::Ref<engine::TextGraphic> deviceName;
  engine::Ref<engine::SceneObject> playButton, pauseButton;
  engine::Ref<SyncHostDeviceBatteryUI> batteryStatus;
  engine::Ref<engine::Image> playProgress;

  // The press events pass the row itself, so SyncHostUI reads UniqueId() from it and looks that up
  // in devicesData before it calls the facade.
  CustomEvent<SyncHostDeviceUI*> OnPlayPressed;
  CustomEvent<SyncHostDeviceUI*> OnPausePressed;
  CustomEvent<SyncHostDeviceUI*> OnResyncPressed;

  const std::shared_ptr<SyncHostDeviceData>& Data() const { return deviceData; }
  // The device's UniqueId, empty when it has none.
  std::string UniqueId() const;

  void SetDevice(std::shared_ptr<SyncHostDeviceData> data);
  // SyncHostUI calls this for each status of a listed device; SetDevice is for the first one, when
  // the row is made.
  void UpdateDevice(std::shared_ptr<SyncHostDeviceData> newData);
  void UpdateVisuals();
  void SetPlayGraphic(bool show);
  void SetPauseGraphic(bool show);
  void Reset();
  // Called when the device starts playing, since pause is then the button to offer; ShowPlay is
  // the reverse.
  void ShowPause();
  void ShowPlay();

  // Button handlers, bound in scene data.
  void OnPlay();
  void OnPause();
  void OnResync();

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace OrvoMobilePlayer::UI
