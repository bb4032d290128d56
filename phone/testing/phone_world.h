// Test support: the phone's main scene on the local backend seeded with the demo catalogue and media,
// driven through the UI driver; the share sheet is a scripted one.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/share.h"
#include "localbackend/server.h"
#include "testing/engine_harness.h"
#include "testing/scratch_folder.h"
#include "testing/ui_driver.h"
#include "testing/window_harness.h"

namespace phone_testing {

class PhoneWorld : public ::testing::Test {
 protected:
  // A world with a real window of this size on a private X server instead of a headless engine.
  void UseWindow(int width, int height) { windowSize_ = {width, height}; }
  void SetUp() override;
  void TearDown() override;

  // Loads the phone scene wired to the backend and runs until the catalogue is in.
  void StartPhone();
  // StartPhone, then on as a guest to the video categories.
  void StartAsGuest();
  void Search(const std::string& text);

  // The path of the first item of a list's container whose title label reads `title`; empty when none.
  std::string TileWithTitle(const std::string& container, const std::string& title, const char* label = "Title");
  // The given titles in the order the screen shows them (those not on screen are left out).
  std::vector<std::string> ShownInOrder(const std::vector<std::string>& titles);
  // Taps, then runs the frames a press animation needs.
  void TapAndSettle(const std::string& path, int frames = 15);
  bool Shows(const std::string& text) { return driver_->ScreenText().find(text) != std::string::npos; }
  nlohmann::json UserRecord(const std::string& localId) const;

  // First, so it goes last, after the engine and the backend that write into it.
  const testing_support::ScratchFolder scratch_{"orvovr-phone"};
  const std::filesystem::path root_ = scratch_.path();
  std::unique_ptr<localbackend::Server> server_;
  std::unique_ptr<testing_support::EngineHarness> headless_;
  std::unique_ptr<testing_support::WindowHarness> window_;
  testing_support::EngineHarness* harness_ = nullptr;
  std::pair<int, int> windowSize_{0, 0};
  std::unique_ptr<testing_support::UiDriver> driver_;
  engine::ScriptedShareSheet* shared_ = nullptr;
};

}  // namespace phone_testing
