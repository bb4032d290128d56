/*
 * Makes, checks and stores a random hex identity for the install, and derives a second, shorter
 * text from it. LoadOrCreateDeviceId returns the stored id when it is well formed, and otherwise
 * draws random bytes, turns them into hex and tries to save them. BuildSerialFor hashes an id on
 * demand and stores nothing. Both start libsodium first, because the helpers rely on it being
 * ready.
 */
#include "engine/device/device_id.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <system_error>

#include "engine/core/log.h"
#include "engine/services/file_io.h"

namespace engine {
namespace {

constexpr std::size_t kIdBytes = 16;
constexpr std::size_t kSerialBytes = 8;  // of a hash of the shortest length the library makes
constexpr std::string_view kSerialContext = "build serial of device ";

// The high four bits come first, so the byte 0x3c becomes "3c" and the text is twice as long as
// `count`.
std::string Hex(const unsigned char* bytes, std::size_t count, bool upper) {
  static constexpr char kLower[] = "0123456789abcdef";
  static constexpr char kUpper[] = "0123456789ABCDEF";
  const char* digits = upper ? kUpper : kLower;
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text.push_back(digits[bytes[i] >> 4]);
    text.push_back(digits[bytes[i] & 0x0f]);
  }
  return text;
}

// std::isxdigit also accepts A to F; the second test limits letters to lowercase, the form
// NewDeviceId writes.
bool IsDeviceId(std::string_view text) {
  return text.size() == kIdBytes * 2 &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(static_cast<unsigned char>(c)); });
}

std::string NewDeviceId() {
  std::array<unsigned char, kIdBytes> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  return Hex(bytes.data(), bytes.size(), false);
}

}  // namespace

std::string LoadOrCreateDeviceId(const std::filesystem::path& folder) {
  // Gives 1 when the library was already started, so only a negative result is a failure.
  if (sodium_init() < 0) {
    Log::Error("The device id cannot be made: the crypto library cannot start");
    return {};
  }
  const std::filesystem::path file = folder / "device_id";
  std::error_code exists;
  if (std::filesystem::exists(file, exists)) {
    std::string error;
    if (auto stored = file_io::ReadWholeFile(file, error)) {
      // The file ends in a line end, which must go before the check: 33 characters would not pass.
      std::string id = *stored;
      while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
      if (IsDeviceId(id)) return id;
      std::error_code moved;
      std::filesystem::rename(file, folder / "device_id.invalid", moved);
      Log::Error("The stored device id is not one; it was set aside as device_id.invalid and a new id made");
    } else {
      // Unreadable but present: keep it and do not overwrite what may be readable later.
      Log::Error("The stored device id cannot be read (" + error + "); this run uses a new one");
      return NewDeviceId();
    }
  }
  std::string id = NewDeviceId();
  std::string error;
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  if (!file_io::WriteFileAtomically(file, id + "\n", error)) {
    Log::Error("The device id cannot be stored (" + error + "); this run uses one that will not be kept");
  }
  return id;
}

std::string BuildSerialFor(const std::string& deviceId) {
  // An empty id gives an empty serial, not one shared by all devices without an id.
  if (deviceId.empty() || sodium_init() < 0) return {};
  const std::string message = std::string(kSerialContext) + deviceId;
  std::array<unsigned char, crypto_generichash_BYTES_MIN> hash{};
  crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                     nullptr, 0);
  // Only the first 8 of the 16 hash bytes are used, which gives 16 digits.
  return Hex(hash.data(), kSerialBytes, true);
}

}  // namespace engine
