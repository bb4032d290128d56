/*
 * Answers questions about the running device from three sources: text files under a system folder,
 * the uname call and the stored device id. The folder and the loaded id live in a per-engine
 * state, so a changed folder affects the next battery or model read, while the id is loaded once
 * and then reused.
 */
#include "engine/device/system_info.h"

#include <sys/utsname.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "engine/core/engine.h"
#include "engine/device/device_id.h"
#include "engine/services/app_paths.h"

namespace engine {
namespace {

// Per engine: where the system folder is and the id once loaded.
struct SystemInfoState : EngineExtension {
  std::filesystem::path systemFolder = "/sys";
  std::optional<std::string> deviceId;
};

SystemInfoState& State() { return Engine::Current().Extension<SystemInfoState>(); }

// A firmware text without its line end and the NUL bytes the device tree ends its strings with.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened gives an empty text, which deviceModel treats as a missing value.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && (text.back() == '\0' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

float SystemInfo::batteryLevel() { return ReadBattery(State().systemFolder / "class" / "power_supply").level; }

BatteryStatus SystemInfo::batteryStatus() {
  return ReadBattery(State().systemFolder / "class" / "power_supply").status;
}

std::string SystemInfo::deviceModel() {
  const std::filesystem::path& root = State().systemFolder;
  const std::string vendor = ReadText(root / "class" / "dmi" / "id" / "sys_vendor");
  const std::string product = ReadText(root / "class" / "dmi" / "id" / "product_name");
  if (!product.empty()) {
    // The maker is put in front unless the product already starts with it: "LENOVO" and "ThinkPad
    // X1 Carbon" are joined, but "LENOVO 20KH" stays as it is.
    return vendor.empty() || product.starts_with(vendor) ? product : vendor + " " + product;
  }
  // Reached only without a product name; a vendor alone is not used.
  const std::string model = ReadText(root / "firmware" / "devicetree" / "base" / "model");
  return model.empty() ? "Unknown" : model;
}

std::string SystemInfo::platformName() {
  utsname names{};
  if (uname(&names) != 0) return "Unknown";
  return names.sysname;
}

std::string SystemInfo::deviceUniqueIdentifier() {
  SystemInfoState& state = State();
  // The first result is kept, so an id that could not be stored still stays the same between calls
  // on this engine.
  if (!state.deviceId) state.deviceId = LoadOrCreateDeviceId(AppPaths::configPath());
  return *state.deviceId;
}

std::string SystemInfo::buildSerial() { return BuildSerialFor(deviceUniqueIdentifier()); }

void SystemInfo::SetSystemFolder(std::filesystem::path folder) { State().systemFolder = std::move(folder); }

}  // namespace engine
