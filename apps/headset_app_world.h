// Test support: the headset app's "Main" scene built in this process as the app builds it (the shipped
// scenes, the demo configuration), on a local backend seeded with the demo catalogue and its media, and
// the simulated headset's controller ray to point at what a person would.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/xr/xr_types.h"
#include "server.h"
#include "testing/engine_harness.h"
#include "testing/scratch_folder.h"
#include "testing/ui_driver.h"
#include "testing/window_harness.h"

namespace app_testing {

class HeadsetAppWorld : public ::testing::Test {
 protected:
  HeadsetAppWorld() : HeadsetAppWorld(0, 0) {}
  // With a size: a real window of that size on a private X server draws both eyes.
  HeadsetAppWorld(int width, int height);
  ~HeadsetAppWorld() override;

  // Starts the backend, builds "Main" and waits until the catalogue is in and the device online.
  void SetUp() override;
  void TearDown() override;

  // Skips the lobby and opens the category titled `category`, then the video titled `video` in it.
  void OpenVideo(const std::string& category, const std::string& video);
  // Takes the backend away and waits until the device knows it is offline.
  void GoOffline();

  // Aims the right controller at the centre of the object and pulls and releases the trigger.
  void Point(const std::string& path);
  void Point(engine::SceneObject& object, const std::string& what);
  // Points at the shown element (a button or tile) whose label reads `text`.
  void PointText(const std::string& text);
  // Presses and releases a controller button that points at nothing.
  void PressButton(engine::XRButton button);
  engine::Vector3 WorldPoint(engine::SceneObject& object, engine::Vector2 within = {0, 0});

  bool Active(const std::string& path);
  bool Shows(const std::string& text);
  std::string Text(const std::string& path);

  // First, so it goes last, after the engine and the backend that write into it.
  const testing_support::ScratchFolder scratch_{"orvovr-headset"};
  const std::filesystem::path root_ = scratch_.path();
  std::unique_ptr<localbackend::Server> server_;
  std::unique_ptr<testing_support::WindowHarness> window;
  std::unique_ptr<testing_support::EngineHarness> headless;
  testing_support::EngineHarness& harness;
  testing_support::UiDriver ui{harness, {1152, 640}};

 private:
  void Aim(engine::Vector3 at);
  void SetTrigger(bool pulled);
};

}  // namespace app_testing
