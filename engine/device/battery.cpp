/*
 * Picks the first system battery in a power-supply folder and turns its small text files into a
 * level and a state. ReadBattery sorts the entries, passes over those that do not qualify and
 * gives the match's capacity and status lines to the parsers. An attribute that cannot be read
 * arrives as empty text, which they turn into -1 and Unknown.
 */
#include "engine/device/battery.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace engine {
namespace {

// The first line of a small kernel attribute file, without its line end; empty when unreadable.
std::string ReadAttribute(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

BatteryStatus ParseStatus(std::string_view text) {
  if (text == "Charging") return BatteryStatus::Charging;
  if (text == "Discharging") return BatteryStatus::Discharging;
  if (text == "Not charging") return BatteryStatus::NotCharging;
  if (text == "Full") return BatteryStatus::Full;
  return BatteryStatus::Unknown;
}

float ParseLevel(std::string_view text) {
  int percent = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), percent);
  // The whole text must be a number: "85" gives 0.85, but "85%" stops early and gives -1.
  if (error != std::errc() || end != text.data() + text.size() || percent < 0 || percent > 100) return -1;
  return static_cast<float>(percent) / 100.0f;
}

}  // namespace

std::string_view BatteryStatusName(BatteryStatus status) {
  switch (status) {
    case BatteryStatus::Charging: return "Charging";
    case BatteryStatus::Discharging: return "Discharging";
    case BatteryStatus::NotCharging: return "NotCharging";
    case BatteryStatus::Full: return "Full";
    default: return "Unknown";
  }
}

BatteryReading ReadBattery(const std::filesystem::path& powerSupplyFolder) {
  std::error_code error;
  std::vector<std::filesystem::path> entries;
  // With the error code, a folder that cannot be opened yields no entries instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(powerSupplyFolder, error)) entries.push_back(entry.path());
  // Directory order is unspecified; sorting makes the choice repeatable.
  std::sort(entries.begin(), entries.end());
  for (const auto& entry : entries) {
    if (ReadAttribute(entry / "type") != "Battery") continue;
    // Peripherals report their own batteries with the scope "Device"; the system's have none or "System".
    if (ReadAttribute(entry / "scope") == "Device") continue;
    // The first match is final, even if its level is -1.
    return {ParseLevel(ReadAttribute(entry / "capacity")), ParseStatus(ReadAttribute(entry / "status"))};
  }
  return {};
}

}  // namespace engine
