/*
 * Reads what the system tells about the machine: product name and machine id from text files, host
 * name from gethostname. DeviceInfo::Read gathers them, and a source that fails leaves a
 * placeholder or an empty string instead of an error.
 */
#include "backend/analytics/analytics_device.h"

#include <unistd.h>

#include <array>
#include <fstream>
#include <string_view>

#include <sodium.h>

namespace KestrionCommons::Analytics {

namespace {

std::string FirstLine(const char* path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.pop_back();
  return line;
}

// The machine id must not leave the machine as it is; a keyed hash of it is stable and says nothing.
std::string AppSpecificId(const std::string& machineId) {
  if (machineId.empty() || sodium_init() < 0) return "n/a";
  // A different key would give every machine a new identifier.
  static constexpr std::string_view kKey = "OrvoVR analytics device id";
  std::array<unsigned char, 16> hash{};
  crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(machineId.data()),
                     machineId.size(), reinterpret_cast<const unsigned char*>(kKey.data()), kKey.size());
  // Two hex digits per byte and the closing zero: 16 bytes need 33 characters.
  std::array<char, hash.size() * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
  return std::string(hex.data());
}

}  // namespace

DeviceInfo DeviceInfo::Read() {
  DeviceInfo info;
  info.model = FirstLine("/sys/devices/virtual/dmi/id/product_name");
  if (info.model.empty()) info.model = "PC";
  std::array<char, 256> host{};
  // One byte less than the buffer keeps a final zero even when the name is cut.
  info.name = gethostname(host.data(), host.size() - 1) == 0 ? std::string(host.data()) : std::string();
  info.type = "Desktop";
  info.uniqueIdentifier = AppSpecificId(FirstLine("/etc/machine-id"));
  return info;
}

}  // namespace KestrionCommons::Analytics
