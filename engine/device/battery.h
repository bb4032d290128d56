// The battery's charge and state, read from the kernel's power-supply folder.
#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

enum class BatteryStatus { Unknown, Charging, Discharging, NotCharging, Full };

// "Unknown", "Charging", "Discharging", "NotCharging" or "Full".
std::string_view BatteryStatusName(BatteryStatus status);

struct BatteryReading {
  float level = -1;  // 0..1, or -1 when it cannot be told
  BatteryStatus status = BatteryStatus::Unknown;
};

// The first system battery (by entry name) of a power-supply folder (/sys/class/power_supply): an entry
// of type "Battery" that powers the system, not a device such as a wireless mouse. Without one, or when
// its files cannot be read, the level is -1 and the state Unknown.
BatteryReading ReadBattery(const std::filesystem::path& powerSupplyFolder);

}  // namespace engine
