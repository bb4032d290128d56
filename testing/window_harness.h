// An engine with a real window on a private X server, for tests that look at pixels.
#pragma once

#include <SDL2/SDL_keycode.h>

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/services/texture.h"
#include "engine/window/window.h"
#include "engine/world/camera.h"
#include "testing/engine_harness.h"
#include "testing/xvfb_server.h"

namespace testing_support {

// Its own Xvfb, then an engine harness whose window is open at the given size. Input is sent as the
// window system would send it: as window events, which the next frame takes from the window and the
// frame after it sees (as it sees anything fed after its input step).
class WindowHarness {
 public:
  WindowHarness(int width, int height);

  bool ok() const { return opened_; }
  const std::string& error() const { return error_; }
  EngineHarness& harness() { return harness_; }
  engine::Window& window();

  std::shared_ptr<engine::Texture> Shot();
  // RGBA (0..255) of a shot at a screen point: x from the left, y up from the bottom row.
  static std::array<int, 4> PixelAt(const engine::Texture& shot, int x, int y);
  // Where a world point is drawn by the main camera in one eye's half of a side-by-side window of
  // that size ({-1, -1} without a camera): x from the left, y up from the bottom row.
  static std::pair<int, int> InEye(const engine::Vector3& world, engine::StereoscopicEye eye, int width, int height);
  // Writes the shot for a person to look at when ORVO_SHOTS names a folder.
  static void Keep(const engine::Texture& shot, const std::string& name);

  // Moves there, presses and releases the left button, and runs the frames that see it.
  void Click(engine::Vector2 screenPoint);
  // Holds the button (an SDL button) from one point to the other, one frame at each step, and lets go.
  void Drag(engine::Vector2 from, engine::Vector2 to, Uint8 button);
  void Key(SDL_Keycode key);
  void Focus(bool gained);

 private:
  XvfbServer xvfb_;
  EngineHarness harness_;
  bool opened_ = false;
  std::string error_;
};

}  // namespace testing_support

// Skips the current test when no window can be opened on a private X server (Xvfb missing).
#define ORVO_REQUIRE_WINDOW(h)                                     \
  do {                                                             \
    if (!(h).ok()) GTEST_SKIP() << "no window: " << (h).error();   \
  } while (0)
