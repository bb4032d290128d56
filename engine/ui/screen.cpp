/*
 * Gives static access to the screen's size, held by UiSystem, and to its orientation and sleep
 * timeout, held by ScreenState. A fixed orientation is laid out at once; AutoRotation also
 * installs an engine extension that checks the device's report before each frame. ScreenState
 * keeps what was requested apart from the layout in effect, and auto-rotation relies on that
 * difference.
 */
#include "engine/ui/screen.h"

#include "engine/core/engine.h"
#include "engine/ui/system.h"

namespace engine {
namespace {

bool IsLandscape(ScreenOrientation orientation) {
  return orientation == ScreenOrientation::LandscapeLeft || orientation == ScreenOrientation::LandscapeRight;
}

void LayOut(ScreenOrientation orientation) {
  UiSystem& ui = UiSystem::Current();
  const Vector2 size = ui.screenSize();
  // Swaps only when the shape differs: 1080 x 1920 asked for landscape becomes 1920 x 1080, while
  // going from landscape left to landscape right keeps the size. A square screen counts as not
  // landscape, and swapping it changes nothing.
  if (IsLandscape(orientation) != (size.x > size.y)) ui.SetScreenSize({size.y, size.x});
  ScreenState::Current().layout = orientation;
}

// The screen orientation a device report turns an auto-rotating screen to; none for face up or down.
std::optional<ScreenOrientation> Follow(std::optional<DeviceOrientation> reported) {
  if (!reported) return std::nullopt;
  switch (*reported) {
    case DeviceOrientation::Portrait: return ScreenOrientation::Portrait;
    case DeviceOrientation::PortraitUpsideDown: return ScreenOrientation::PortraitUpsideDown;
    case DeviceOrientation::LandscapeLeft: return ScreenOrientation::LandscapeLeft;
    case DeviceOrientation::LandscapeRight: return ScreenOrientation::LandscapeRight;
    default: return std::nullopt;
  }
}

void AutoRotate() {
  const ScreenState& state = ScreenState::Current();
  if (state.requested != ScreenOrientation::AutoRotation) return;
  const std::optional<ScreenOrientation> target = Follow(state.reported);
  // Without a usable report, such as a device lying flat, the last layout stays. Comparing with
  // the layout keeps the screen size from being set again every frame.
  if (target && target != state.layout) LayOut(*target);
}

// Turns an auto-rotating screen at the start of each frame; made when auto-rotation is first asked for.
class ScreenAutoRotation : public EngineExtension {
 public:
  // Still called after a fixed orientation is set; AutoRotate then returns at its first check.
  void PreFrame() override { AutoRotate(); }
};

}  // namespace

int Screen::width() { return static_cast<int>(UiSystem::Current().screenSize().x); }
int Screen::height() { return static_cast<int>(UiSystem::Current().screenSize().y); }
float Screen::dpi() { return UiSystem::Current().dpi(); }
void Screen::SetResolution(int width, int height) {
  UiSystem::Current().SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
}

ScreenOrientation Screen::orientation() {
  // Returns the request itself, so under auto-rotation the answer is AutoRotation and not the side
  // the screen is turned to.
  if (const auto& requested = ScreenState::Current().requested) return *requested;
  return height() >= width() ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

void Screen::SetOrientation(ScreenOrientation orientation) {
  // Must be stored before AutoRotate runs below, since that does nothing unless AutoRotation is
  // the current request.
  ScreenState::Current().requested = orientation;
  if (orientation != ScreenOrientation::AutoRotation) {
    LayOut(orientation);
    return;
  }
  Engine::Current().Extension<ScreenAutoRotation>();
  AutoRotate();
}

int Screen::sleepTimeout() { return ScreenState::Current().sleepTimeout; }
void Screen::SetSleepTimeout(int timeout) { ScreenState::Current().sleepTimeout = timeout; }

}  // namespace engine
