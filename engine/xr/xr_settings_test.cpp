/*
 * Tests loading and unloading of devices, eye texture sizes, anti-aliasing and the model name
 * through the static settings calls. A load request is only queued, so the tests call
 * harness.Step() before they expect the new device, and some check that nothing changed before it.
 * Refused values must leave the setting as it was and put an error in the log.
 */
#include "engine/xr/xr_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/ui/screen.h"
#include "engine/xr/simulated_headset.h"
#include "engine/xr/xr_device.h"
#include "testing/engine_harness.h"

namespace engine {
namespace {

// Loads a device the way the phone's switch to split-screen does: load, wait to the end of the frame,
// enable; then notes the frame in which the load was done.
class Switcher : public Component {
 public:
  // Starts at a value no frame count has, so a routine that never gets past the load fails the
  // check.
  int loadedInFrame = -1;
  bool succeeded = false;
  bool enabledAfterLoad = false;

  Routine SwitchToViewer() {
    // The lower-case spelling also tests that device names match without regard to case.
    std::shared_ptr<XRDeviceLoad> load = XRSettings::LoadDeviceByName("phoneviewer");
    co_await EndOfFrame();
    XRSettings::SetEnabled(true);
    co_await load;
    loadedInFrame = Time::frameCount();
    succeeded = load->succeeded();
    enabledAfterLoad = XRSettings::enabled();
  }
};

class XRSettingsTest : public ::testing::Test {
 protected:
  // With this screen the phone viewer's eye is 500 by 500: half the width and the full height.
  XRSettingsTest() { Screen::SetResolution(1000, 500); }
  SimulatedHeadset& Headset() { return *XRSystem::Current().Device<SimulatedHeadset>(); }

  testing_support::EngineHarness harness;
};

TEST_F(XRSettingsTest, ADeviceLoadsAtTheStartOfTheNextFrame) {
  EXPECT_EQ(XRSettings::loadedDeviceName(), "");
  // "None" comes first, then the devices in the order XRSystem registers them.
  EXPECT_EQ(XRSettings::supportedDevices(), (std::vector<std::string>{"None", "PhoneViewer", "SimulatedHeadset"}));
  auto& switcher = harness.scene().CreateObject("Switcher").AddComponent<Switcher>();
  harness.Step();
  const int requested = Time::frameCount();
  // The routine runs to its first wait right here, so the request belongs to the frame just
  // finished and the load is due in the next one.
  switcher.StartRoutine(switcher.SwitchToViewer());
  EXPECT_EQ(XRSettings::loadedDeviceName(), "") << "not before the next frame";
  EXPECT_FALSE(XRSettings::enabled());
  harness.Step();
  EXPECT_EQ(XRSettings::loadedDeviceName(), "PhoneViewer");
  EXPECT_EQ(switcher.loadedInFrame, requested + 1);
  EXPECT_TRUE(switcher.succeeded);
  EXPECT_TRUE(switcher.enabledAfterLoad) << "enabling right after the load request takes effect with the load";
  EXPECT_TRUE(XRSettings::isDeviceActive());
}

TEST_F(XRSettingsTest, UnloadingTurnsXROffAndAnUnknownNameKeepsTheDevice) {
  XRSettings::LoadDeviceByName(XRSettings::kSimulatedHeadset);
  // Nothing is loaded yet, so this waits and takes effect with the load in the Step below.
  XRSettings::SetEnabled(true);
  harness.Step();
  ASSERT_TRUE(XRSettings::enabled());

  // An unknown name finishes its handle at once and queues nothing, so the next Step changes
  // neither the device nor the XR state.
  auto unknown = XRSettings::LoadDeviceByName("Holodeck");
  EXPECT_TRUE(unknown->IsDone());
  EXPECT_FALSE(unknown->succeeded());
  EXPECT_TRUE(harness.Log().Contains("No XR device is called \"Holodeck\""));
  harness.Step();
  EXPECT_EQ(XRSettings::loadedDeviceName(), "SimulatedHeadset");
  EXPECT_TRUE(XRSettings::enabled());

  // Two requests in one frame: the later one wins.
  auto first = XRSettings::LoadDeviceByName(XRSettings::kPhoneViewer);
  // Both handles hang on one pending load. It takes the device of the last request, and only the
  // last handle succeeds.
  auto second = XRSettings::LoadDeviceByName(XRSettings::kNone);
  harness.Step();
  EXPECT_TRUE(first->IsDone());
  EXPECT_FALSE(first->succeeded());
  EXPECT_TRUE(second->succeeded());
  EXPECT_EQ(XRSettings::loadedDeviceName(), "");
  EXPECT_FALSE(XRSettings::enabled());

  // Unloading forgot the request to render: loading again leaves XR off until it is enabled.
  XRSettings::LoadDeviceByName("None");
  // Replaces the "None" request above before that is ever applied, so it is the earlier unload
  // that left XR off.
  XRSettings::LoadDeviceByName(XRSettings::kPhoneViewer);
  harness.Step();
  EXPECT_EQ(XRSettings::loadedDeviceName(), "PhoneViewer");
  EXPECT_FALSE(XRSettings::enabled());
  XRSettings::SetEnabled(true);
  EXPECT_TRUE(XRSettings::enabled()) << "with a device loaded, enabling is immediate";
}

TEST_F(XRSettingsTest, EyeTexturesFollowTheDeviceAndTheScale) {
  EXPECT_EQ(XRSettings::eyeTextureWidth(), 0) << "no XR, no eye textures";
  XRSettings::LoadDeviceByName(XRSettings::kPhoneViewer);
  XRSettings::SetEnabled(true);
  harness.Step();
  EXPECT_EQ(XRSettings::eyeTextureWidth(), 500) << "half of the screen each";
  EXPECT_EQ(XRSettings::eyeTextureHeight(), 500);
  struct Case {
    float scale;
    float expected;
    bool error;
  };
  // The cases share one setting and run in order. A refused scale keeps the last accepted one: 0
  // and -1 leave 2, and NaN leaves 1.5.
  const Case cases[] = {{2, 2, false}, {0, 2, true}, {-1, 2, true}, {1.5f, 1.5f, false}, {std::nanf(""), 1.5f, true}};
  for (const Case& c : cases) {
    // Without this, the error from an earlier case would make a later valid scale look refused.
    harness.Log().Clear();
    XRSettings::SetEyeTextureResolutionScale(c.scale);
    EXPECT_FLOAT_EQ(XRSettings::eyeTextureResolutionScale(), c.expected) << c.scale;
    EXPECT_EQ(harness.Log().Contains("resolution scale must be positive"), c.error) << c.scale;
  }
  // The last accepted scale was 1.5, and 500 times 1.5 is 750.
  EXPECT_EQ(XRSettings::eyeTextureWidth(), 750);
  XRSettings::LoadDeviceByName(XRSettings::kSimulatedHeadset);
  harness.Step();
  // Scale and XR state both outlast the change of device: 1440 by 1600 times 1.5 is 2160 by 2400.
  EXPECT_EQ(XRSettings::eyeTextureWidth(), 2160);
  EXPECT_EQ(XRSettings::eyeTextureHeight(), 2400);
}

TEST_F(XRSettingsTest, AntiAliasingTakesOnlySampleCountsARendererHas) {
  EXPECT_EQ(QualitySettings::antiAliasing(), 0);
  struct Case {
    int samples, expected;
  };
  // Order matters here too: 3 is refused and leaves 4, then 16 and -2 are refused and leave 8.
  const Case cases[] = {{4, 4}, {3, 4}, {8, 8}, {16, 8}, {-2, 8}, {2, 2}, {0, 0}};
  for (const Case& c : cases) {
    QualitySettings::SetAntiAliasing(c.samples);
    EXPECT_EQ(QualitySettings::antiAliasing(), c.expected) << c.samples;
  }
  // The log is not cleared between the cases, so the error for 3 is still there.
  EXPECT_TRUE(harness.Log().Contains("Anti-aliasing takes 0, 2, 4 or 8 samples, not 3"));
}

TEST_F(XRSettingsTest, TheModelNameComesFromTheLoadedDeviceAndMayBeUnreadable) {
  EXPECT_FALSE(XRDevice::isPresent());
  EXPECT_EQ(XRDevice::model(), "") << "no device, no model";
  // The drivers exist from registration on, so the headset can be set up before it is loaded.
  Headset().SetModelName("Oculus Quest");
  XRSettings::LoadDeviceByName(XRSettings::kSimulatedHeadset);
  EXPECT_EQ(XRDevice::model(), "") << "the headset is not loaded yet";
  harness.Step();
  EXPECT_TRUE(XRDevice::isPresent());
  EXPECT_EQ(XRDevice::model(), "Oculus Quest");
  // No Step is needed, because the model is read from the driver at each call and not from a copy
  // made once a frame.
  Headset().SetModelName("HTC Vive Pro");
  EXPECT_EQ(XRDevice::model(), "HTC Vive Pro");
  Headset().SetModelName(std::nullopt);
  EXPECT_THROW(XRDevice::model(), XRError);
  Headset().SetPresent(false);
  EXPECT_FALSE(XRDevice::isPresent());
  // The headset stays loaded until the Step below, after which the phone viewer's fixed model name
  // answers.
  XRSettings::LoadDeviceByName(XRSettings::kPhoneViewer);
  harness.Step();
  EXPECT_EQ(XRDevice::model(), "Phone viewer");
}

}  // namespace
}  // namespace engine
