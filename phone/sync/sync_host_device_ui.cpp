/*
 * Shows one synced headset as a row: name, battery, playback progress and a play or pause button.
 * New data enters through SetDevice or UpdateDevice, which store the shared record and redraw the
 * row from it. Button presses do not change that record; they go out as events carrying the row
 * itself, and the row switches its buttons on its own.
 */
#include "phone/sync/sync_host_device_ui.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "phone/framework/widgets.h"

namespace OrvoMobilePlayer::UI {

namespace {

void Show(const engine::Ref<engine::Image>& image, bool shown) {
  if (auto* i = image.Get()) i->sceneObject().SetActive(shown);
}

}  // namespace

// Both icons are hidden first, so that a row reused for new data keeps none from the previous
// state.
void SyncHostDeviceBatteryUI::UpdateVisuals(const SyncHostDeviceData& data) {
  Show(lowBattWarning, false);
  Show(chargingIcon, false);
  auto* level = batteryStatus.Get();
  if (level) level->SetFillAmount(static_cast<float>(data.BatteryLevel) / 100);
  chargingStatus = data.BatteryStatus.value_or("");
  // An unknown level (-100) reads as empty, so it warns.
  const bool low = level == nullptr || level->fillAmount() <= 0.25f;
  if (low) Show(lowBattWarning, true);
  if (level) level->color = low ? lowBattColor : okColor;
  // The search is case-sensitive, so "Discharging" does not match and shows no charging icon.
  if (chargingStatus.find("Charging") != std::string::npos) Show(chargingIcon, true);
}

void SyncHostDeviceBatteryUI::Fields(engine::FieldVisitor& v) {
  v.Field("batteryStatus", batteryStatus);
  v.Field("lowBattWarning", lowBattWarning);
  v.Field("chargingIcon", chargingIcon);
  v.Field("lowBattColor", lowBattColor);
  v.Field("okColor", okColor);
}

std::string SyncHostDeviceUI::UniqueId() const {
  return deviceData ? deviceData->UniqueId.value_or("") : std::string();
}

// With null the row keeps its last visuals, because UpdateVisuals returns early, while UniqueId
// becomes empty.
void SyncHostDeviceUI::SetDevice(std::shared_ptr<SyncHostDeviceData> data) {
  deviceData = std::move(data);
  UpdateVisuals();
}

void SyncHostDeviceUI::UpdateDevice(std::shared_ptr<SyncHostDeviceData> newData) { SetDevice(std::move(newData)); }

void SyncHostDeviceUI::UpdateVisuals() {
  if (!deviceData) return;
  SetText(deviceName, deviceData->NameId.value_or(""));
  if (auto* battery = batteryStatus.Get()) battery->UpdateVisuals(*deviceData);
  if (auto* fill = playProgress.Get()) fill->SetFillAmount(deviceData->videoProgress / 100);
  // Exactly one of the two buttons is shown, taken from the device's reported state; this
  // overrides what an earlier press had set.
  SetShown(playButton, !deviceData->IsPlaying);
  SetShown(pauseButton, deviceData->IsPlaying);
}

// Hides both buttons before applying show, so false leaves neither visible. SetPauseGraphic works
// the same way, and of two calls in a row the last one decides.
void SyncHostDeviceUI::SetPlayGraphic(bool show) {
  SetShown(playButton, false);
  SetShown(pauseButton, false);
  SetShown(playButton, show);
  engine::Log::Info(std::string("play graphic ") + engine::Log::Bool(show));
}

void SyncHostDeviceUI::SetPauseGraphic(bool show) {
  SetShown(playButton, false);
  SetShown(pauseButton, false);
  SetShown(pauseButton, show);
}

void SyncHostDeviceUI::Reset() {
  SetPauseGraphic(false);
  SetPlayGraphic(true);
}

void SyncHostDeviceUI::ShowPause() {
  // Must come before SetPauseGraphic; in the other order this call would hide the pause button
  // again.
  SetPlayGraphic(false);
  SetPauseGraphic(true);
}

void SyncHostDeviceUI::ShowPlay() {
  SetPauseGraphic(false);
  SetPlayGraphic(true);
}

// Both buttons stay hidden while the listeners run, and pause appears once they have returned,
// without waiting for the device to confirm. OnPause mirrors this.
void SyncHostDeviceUI::OnPlay() {
  SetShown(playButton, false);
  SetShown(pauseButton, false);
  OnPlayPressed.Invoke(this);
  SetShown(pauseButton, true);
}

void SyncHostDeviceUI::OnPause() {
  SetShown(playButton, false);
  SetShown(pauseButton, false);
  OnPausePressed.Invoke(this);
  SetShown(playButton, true);
}

void SyncHostDeviceUI::OnResync() { OnResyncPressed.Invoke(this); }

void SyncHostDeviceUI::Fields(engine::FieldVisitor& v) {
  v.Field("deviceName", deviceName);
  v.Field("playButton", playButton);
  v.Field("pauseButton", pauseButton);
  v.Field("batteryStatus", batteryStatus);
  v.Field("playProgress", playProgress);
  // Registers the handlers by name, so scene data can bind buttons to them; renaming one here
  // breaks such a binding.
  v.Operation("OnPlay", this, &SyncHostDeviceUI::OnPlay);
  v.Operation("OnPause", this, &SyncHostDeviceUI::OnPause);
  v.Operation("OnResync", this, &SyncHostDeviceUI::OnResync);
}

}  // namespace OrvoMobilePlayer::UI
