/*
 * Checks how a headset's model name becomes a headset kind, first with plain strings and then
 * through the XR device that is loaded. The table covers the matching rule without an engine; the
 * last test drives a simulated headset through loading and through losing its model name.
 */
#include "backend/activity/platforms.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/xr/simulated_headset.h"
#include "engine/xr/xr_settings.h"
#include "testing/engine_harness.h"

namespace {

using KestrionCommons::Utils::Platforms;
using VRDevice = Platforms::VRDevice;

struct ModelCase {
  std::string model;
  VRDevice device;
  std::string name;
};
// GoogleTest finds this overload by argument type and shows the model name when a case fails.
void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.model; }

class PlatformsModelNames : public ::testing::TestWithParam<ModelCase> {};

TEST_P(PlatformsModelNames, MapsTheModelNameToTheHeadsetKind) {
  const ModelCase& c = GetParam();
  EXPECT_EQ(Platforms::GetDevice(c.model), c.device);
  EXPECT_EQ(Platforms::Name(Platforms::GetDevice(c.model)), c.name);
}

// The upper-case entry proves that letter case is ignored, "vive oculus bridge" that "vive" beats
// "oculus", and "Oculus Rift CV1" that an Oculus name with no closer match falls to OculusRift.
INSTANTIATE_TEST_SUITE_P(
    Models, PlatformsModelNames,
    ::testing::Values(ModelCase{"Oculus Quest", VRDevice::OculusQuest, "OculusQuest"},
                      ModelCase{"OCULUS QUEST 2", VRDevice::OculusQuest, "OculusQuest"},
                      ModelCase{"Oculus Rift S", VRDevice::OculusRiftS, "OculusRiftS"},
                      ModelCase{"Oculus Rift CV1", VRDevice::OculusRift, "OculusRift"},
                      ModelCase{"Oculus Go", VRDevice::OculusGo, "OculusGo"},
                      ModelCase{"HTC Vive", VRDevice::HtcVive, "HtcVive"},
                      ModelCase{"vive oculus bridge", VRDevice::HtcVive, "HtcVive"},
                      // "go" is looked for before "quest": the first match wins.
                      ModelCase{"Oculus Quest Gold", VRDevice::OculusGo, "OculusGo"},
                      ModelCase{"Pico Neo 3", VRDevice::Unhandled, "Unhandled"},
                      ModelCase{"", VRDevice::Unhandled, "Unhandled"}));

// No harness is built here, so no headset has been loaded.
TEST(Platforms, ADesktopWithoutHeadsetIsUnhandled) { EXPECT_EQ(Platforms::GetDevice(), VRDevice::Unhandled); }

TEST(Platforms, TheLoadedHeadsetsModelNamesTheKind) {
  testing_support::EngineHarness harness;
  auto& headset = *engine::XRSystem::Current().Device<engine::SimulatedHeadset>();
  headset.SetModelName("Oculus Quest");
  engine::XRSettings::LoadDeviceByName(engine::XRSettings::kSimulatedHeadset);
  EXPECT_EQ(Platforms::GetDevice(), VRDevice::Unhandled) << "loaded only at the next frame";
  // The load request takes effect in this frame; without the step the kind would stay Unhandled.
  harness.Step();
  EXPECT_EQ(Platforms::GetDevice(), VRDevice::OculusQuest);
  // A model that cannot be read is logged as a warning and counts as an empty name, hence
  // Unhandled with the headset still loaded.
  headset.SetModelName(std::nullopt);
  EXPECT_EQ(Platforms::GetDevice(), VRDevice::Unhandled);
  // The warning tells this Unhandled apart from the one before loading.
  EXPECT_TRUE(harness.Log().Contains("reports no model name"));
}

}  // namespace
