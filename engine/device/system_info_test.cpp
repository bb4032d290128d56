/*
 * Runs SystemInfo and the device id functions against real files in the harness's data folder. The
 * fixture points the engine at a fake system folder, which starts out missing, and the tests add
 * files step by step and read again, relying on battery and model reads not being cached. The id
 * tests instead check what survives a restart, a second folder and a damaged file.
 */
#include "engine/device/system_info.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/device/device_id.h"
#include "testing/engine_harness.h"

namespace engine {
namespace {

// A fake kernel system folder in the test's data folder.
class SystemInfoTest : public ::testing::Test {
 protected:
  // `harness` is declared before `sys_`, so its data folder exists for the initializer and its
  // engine for the call in the body.
  SystemInfoTest() : sys_(harness.dataFolder() / "sys") { SystemInfo::SetSystemFolder(sys_); }

  void Write(const std::filesystem::path& relative, const std::string& text) {
    const std::filesystem::path file = sys_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next read. An existing file is overwritten.
    std::ofstream(file, std::ios::binary) << text;
  }
  void Supply(const std::string& name, const std::map<std::string, std::string>& attributes) {
    // Each value gets a line end, so the reads have to cope with one.
    for (const auto& [attribute, value] : attributes) Write("class/power_supply/" + name + "/" + attribute, value + "\n");
  }

  testing_support::EngineHarness harness;
  std::filesystem::path sys_;
};

TEST_F(SystemInfoTest, WithoutABatteryTheLevelIsUnknown) {
  EXPECT_EQ(SystemInfo::batteryLevel(), -1.0f);
  EXPECT_EQ(SystemInfo::batteryStatus(), BatteryStatus::Unknown);
  Supply("AC", {{"type", "Mains"}, {"online", "1"}});
  // The scope "Device" marks a peripheral's battery; its 80 percent must not show up as 0.8.
  Supply("hidpp_battery_0", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "80"}, {"status", "Discharging"}});
  EXPECT_EQ(SystemInfo::batteryLevel(), -1.0f) << "a wireless mouse's battery is not the device's";
  EXPECT_EQ(SystemInfo::batteryStatus(), BatteryStatus::Unknown);
}

TEST_F(SystemInfoTest, TheSystemBatteryGivesLevelAndState) {
  Supply("AC", {{"type", "Mains"}, {"online", "1"}});
  struct Case {
    const char* capacity;
    const char* status;
    float level;
    BatteryStatus state;
    const char* name;
  };
  // Level and status are judged apart: an unknown status word leaves the level at 0.55, and a
  // capacity that is no number or above 100 gives -1 but keeps the status. A capacity of 0 is a
  // real level, distinct from -1.
  const Case cases[] = {
      {"43", "Charging", 0.43f, BatteryStatus::Charging, "Charging"},
      {"100", "Full", 1.0f, BatteryStatus::Full, "Full"},
      {"7", "Discharging", 0.07f, BatteryStatus::Discharging, "Discharging"},
      {"80", "Not charging", 0.8f, BatteryStatus::NotCharging, "NotCharging"},
      {"0", "Unknown", 0.0f, BatteryStatus::Unknown, "Unknown"},
      {"55", "Sparkling", 0.55f, BatteryStatus::Unknown, "Unknown"},
      {"lots", "Charging", -1.0f, BatteryStatus::Charging, "Charging"},
      {"140", "Discharging", -1.0f, BatteryStatus::Discharging, "Discharging"},
  };
  for (const Case& c : cases) {
    // Rewrites the same battery in each round, so only the values change.
    Supply("BAT0", {{"type", "Battery"}, {"capacity", c.capacity}, {"status", c.status}});
    EXPECT_FLOAT_EQ(SystemInfo::batteryLevel(), c.level) << c.capacity;
    EXPECT_EQ(SystemInfo::batteryStatus(), c.state) << c.status;
    EXPECT_EQ(BatteryStatusName(SystemInfo::batteryStatus()), c.name);
  }
  // BAT0 still holds the capacity 140 of the last case. The -1 shows that its bad value is not
  // replaced by the 12 percent of BAT1.
  Supply("BAT1", {{"type", "Battery"}, {"capacity", "12"}, {"status", "Discharging"}});
  EXPECT_FLOAT_EQ(SystemInfo::batteryLevel(), -1.0f) << "the first battery by name answers";
}

TEST_F(SystemInfoTest, ModelComesFromTheFirmwareOrTheDeviceTree) {
  EXPECT_EQ(SystemInfo::deviceModel(), "Unknown");
  // The NUL is added as a character, since one inside the literal would end the text; it must be
  // gone from the result.
  Write("firmware/devicetree/base/model", std::string("Raspberry Pi 4 Model B Rev 1.4") + '\0');
  EXPECT_EQ(SystemInfo::deviceModel(), "Raspberry Pi 4 Model B Rev 1.4");
  // The device tree's model is still there, so this also shows that the product name comes first.
  Write("class/dmi/id/product_name", "ThinkPad X1 Carbon\n");
  EXPECT_EQ(SystemInfo::deviceModel(), "ThinkPad X1 Carbon");
  Write("class/dmi/id/sys_vendor", "LENOVO\n");
  EXPECT_EQ(SystemInfo::deviceModel(), "LENOVO ThinkPad X1 Carbon");
  Write("class/dmi/id/product_name", "LENOVO 20KH\n");
  EXPECT_EQ(SystemInfo::deviceModel(), "LENOVO 20KH") << "the maker once";
  EXPECT_EQ(SystemInfo::platformName(), "Linux");
}

// Digits fit both cases, so only letters are compared with `upper`. An empty text fails, which
// keeps a missing id from passing.
bool IsHex(const std::string& text, bool upper) {
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    if (std::isalpha(static_cast<unsigned char>(c)) && (std::isupper(static_cast<unsigned char>(c)) != 0) != upper) {
      return false;
    }
  }
  return !text.empty();
}

TEST_F(SystemInfoTest, DeviceIdIsRandomPerInstallAndStableAcrossRestarts) {
  const std::string id = SystemInfo::deviceUniqueIdentifier();
  const std::string serial = SystemInfo::buildSerial();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_TRUE(IsHex(id, false)) << id;
  EXPECT_EQ(serial.size(), 16u);
  EXPECT_TRUE(IsHex(serial, true)) << serial;

  harness.Restart();
  EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);
  // The serial is not stored; it comes out the same because it is derived from the same id.
  EXPECT_EQ(SystemInfo::buildSerial(), serial);

  // A separate folder plays a second install, and does not exist until the id is saved there.
  const std::filesystem::path otherInstall = harness.dataFolder() / "other";
  const std::string other = LoadOrCreateDeviceId(otherInstall);
  EXPECT_NE(other, id);
  EXPECT_EQ(LoadOrCreateDeviceId(otherInstall), other);
  EXPECT_NE(BuildSerialFor(other), serial);
}

TEST_F(SystemInfoTest, AStoredFileThatHoldsNoIdIsSetAsideAndReplaced) {
  const std::filesystem::path folder = harness.dataFolder() / "install";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "device_id") << "not an id";
  const std::string id = LoadOrCreateDeviceId(folder);
  EXPECT_EQ(id.size(), 32u);
  EXPECT_TRUE(harness.Log().Contains("device_id.invalid"));
  // The old content must survive under the new name, not just be replaced.
  std::ifstream kept(folder / "device_id.invalid");
  std::string content;
  std::getline(kept, content);
  EXPECT_EQ(content, "not an id");
  // A second load returns the same id, which shows that the replacement was written to the file.
  EXPECT_EQ(LoadOrCreateDeviceId(folder), id);
}

}  // namespace
}  // namespace engine
