/*
 * Opens an engine window on a private X server and lets tests drive it with SDL events and read
 * its pixels. Construction stops at the first failed step and leaves the reason in the error text.
 * Events are addressed to the window of the current GL context and pushed on SDL's queue. Click
 * and Drag run frames themselves, while Key and Focus only queue, so their caller has to step the
 * harness.
 */
#include "testing/window_harness.h"

#include "testing/sanitizer_quiet.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/xr/xr_settings.h"

namespace testing_support {

// Members are built in declaration order, so DISPLAY already names the private server when the
// engine harness is constructed, and the server outlives the harness on the way out.
WindowHarness::WindowHarness(int width, int height) {
  if (!xvfb_.ok()) {
    error_ = xvfb_.error();
    return;
  }
  engine::WindowOptions options;
  options.width = width;
  options.height = height;
  options.vsync = false;
  // SDL's D-Bus connection and Mesa keep a few allocations for the process's life.
  SanitizerQuietScope quiet;
  opened_ = window().Open(options, &error_);
  if (opened_) KeepSystemLibrariesLoaded();
}

engine::Window& WindowHarness::window() { return harness_.engine().Extension<engine::Window>(); }

std::shared_ptr<engine::Texture> WindowHarness::Shot() { return window().Screenshot(); }

std::array<int, 4> WindowHarness::PixelAt(const engine::Texture& shot, int x, int y) {
  // Pixels are stored from the top row down while y counts up from the bottom. In a shot 4 wide
  // and 3 high, point (1, 0) is in row 2 and starts at (2 * 4 + 1) * 4 = 36. The point must lie
  // inside the shot, as nothing checks it.
  const int row = shot.height() - 1 - y;
  const size_t at = (static_cast<size_t>(row) * static_cast<size_t>(shot.width()) + static_cast<size_t>(x)) * 4;
  const auto& p = shot.pixels();
  return {p[at], p[at + 1], p[at + 2], p[at + 3]};
}

std::pair<int, int> WindowHarness::InEye(const engine::Vector3& world, engine::StereoscopicEye eye, int width,
                                         int height) {
  auto* camera = engine::Camera::main();
  if (camera == nullptr) return {-1, -1};
  const engine::Vector4 clip = camera->GetStereoProjectionMatrix(eye) * camera->GetStereoViewMatrix(eye) *
                               engine::Vector4{world.x, world.y, world.z, 1};
  const float half = width / 2.0f;
  // The eye's picture fills half the width, keeps the eye texture's proportions and is centred
  // vertically. In an 800 by 600 window with a square eye texture it is 400 by 400, from y 100 to
  // 500, so the middle of the right eye's view lands on (600, 300).
  const float eyeHeight = half * static_cast<float>(engine::XRSettings::eyeTextureHeight()) /
                          static_cast<float>(engine::XRSettings::eyeTextureWidth());
  const float x = (clip.x / clip.w + 1) / 2 * half + (eye == engine::StereoscopicEye::Right ? half : 0);
  const float y = (height - eyeHeight) / 2 + (clip.y / clip.w + 1) / 2 * eyeHeight;
  return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

void WindowHarness::Keep(const engine::Texture& shot, const std::string& name) {
  const char* folder = std::getenv("ORVO_SHOTS");
  // An unset and an empty variable both mean that nothing is written.
  if (!folder || !*folder) return;
  std::filesystem::create_directories(folder);
  std::ofstream(std::filesystem::path(folder) / (name + ".png"), std::ios::binary) << shot.EncodeToPNG();
}

namespace {

Uint32 WindowId() {
  // The window's GL context has to be current on the calling thread; otherwise the id is 0.
  SDL_Window* w = SDL_GL_GetCurrentWindow();
  return w ? SDL_GetWindowID(w) : 0;
}

}  // namespace

void WindowHarness::Click(engine::Vector2 screenPoint) {
  const int x = static_cast<int>(screenPoint.x);
  // SDL counts y down from the top: in a window 600 high, y 0 becomes 599.
  const int y = window().height() - 1 - static_cast<int>(screenPoint.y);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = WindowId();
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    // SDL_Event is a union, so it is cleared to keep the motion fields from showing through in the
    // button event.
    e = {};
    e.type = type;
    e.button.windowID = WindowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  // Taken in one input step, seen over the next frames: the press, then the release.
  harness_.Step(3);
}

void WindowHarness::Drag(engine::Vector2 from, engine::Vector2 to, Uint8 button) {
  auto event = [&](Uint32 type, engine::Vector2 at, bool held) {
    SDL_Event e{};
    e.type = type;
    const int x = static_cast<int>(at.x), y = window().height() - 1 - static_cast<int>(at.y);
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = WindowId();
      // A motion event carries a mask of held buttons, not a button number: button 3 becomes the
      // mask 4.
      e.motion.state = held ? SDL_BUTTON(button) : 0;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = WindowId();
      e.button.button = button;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
    // Two frames after each event, eight in all, keep press, move and release apart, whereas Click
    // queues its events together.
    harness_.Step(2);
  };
  event(SDL_MOUSEMOTION, from, false);
  event(SDL_MOUSEBUTTONDOWN, from, true);
  event(SDL_MOUSEMOTION, to, true);
  event(SDL_MOUSEBUTTONUP, to, false);
}

void WindowHarness::Key(SDL_Keycode key) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = WindowId();
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
  }
}

void WindowHarness::Focus(bool gained) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = WindowId();
  e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
}

}  // namespace testing_support
