/*
 * Answers which way the device is held from the current engine's ScreenState: a report wins, then
 * the screen's layout, then Unknown.
 */
#include "engine/device/orientation.h"

#include "engine/core/engine.h"

namespace engine {

ScreenState& ScreenState::Current() { return Engine::Current().Extension<ScreenState>(); }

DeviceOrientation DeviceInput::orientation() {
  const ScreenState& state = ScreenState::Current();
  if (state.reported) return *state.reported;
  if (!state.layout) return DeviceOrientation::Unknown;
  switch (*state.layout) {
    case ScreenOrientation::PortraitUpsideDown: return DeviceOrientation::PortraitUpsideDown;
    case ScreenOrientation::LandscapeLeft: return DeviceOrientation::LandscapeLeft;
    case ScreenOrientation::LandscapeRight: return DeviceOrientation::LandscapeRight;
    // Portrait lands here, as would AutoRotation, which has no device counterpart.
    default: return DeviceOrientation::Portrait;
  }
}

// The report replaces the previous one and hides the layout from then on.
void DeviceInput::ReportOrientation(DeviceOrientation orientation) { ScreenState::Current().reported = orientation; }

}  // namespace engine
