/*
 * Turns a JSON value into a self-checking byte string and back, and moves it to and from disk
 * through file_io. Write encodes the value and replaces the file; Read loads the whole file and
 * lets Decode test it from the outside in: magic, version, length, checksum, then the CBOR itself.
 * Encode and Decode share the layout constants, so a change to the layout has to be made in both.
 */
#include "engine/services/binary_serializer.h"

#include <sodium.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "engine/services/file_io.h"

namespace engine {
namespace {

constexpr std::array<char, 4> kMagic = {'O', 'V', 'B', 'S'};
constexpr std::uint8_t kVersion = 1;
constexpr std::size_t kHashSize = 16;
// 4 magic bytes + 1 version byte + 8 length bytes + 16 hash bytes = 29; the payload starts at
// offset 29.
constexpr std::size_t kHeaderSize = kMagic.size() + 1 + 8 + kHashSize;

std::array<unsigned char, kHashSize> Checksum(std::string_view payload) {
  std::array<unsigned char, kHashSize> hash{};
  if (sodium_init() < 0) return hash;
  crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(payload.data()), payload.size(),
                     nullptr, 0);
  return hash;
}

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

std::string Encode(const nlohmann::json& value) {
  std::vector<std::uint8_t> cbor = nlohmann::json::to_cbor(value);
  std::string payload(cbor.begin(), cbor.end());
  std::string bytes(kMagic.begin(), kMagic.end());
  bytes.push_back(static_cast<char>(kVersion));
  std::uint64_t length = payload.size();
  // Lowest byte first, whatever the machine's own byte order: a length of 300 (0x012C) is stored
  // as 2C 01 and six zero bytes.
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
  auto hash = Checksum(payload);
  bytes.append(reinterpret_cast<const char*>(hash.data()), hash.size());
  bytes += payload;
  return bytes;
}

std::optional<nlohmann::json> Decode(std::string_view bytes, std::string* error) {
  // The size test comes first because the fixed offsets read below all lie within these 29 bytes.
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) {
    Fail(error, "not a stored object file");
    return std::nullopt;
  }
  if (static_cast<std::uint8_t>(bytes[kMagic.size()]) != kVersion) {
    Fail(error, "stored object file of an unknown version");
    return std::nullopt;
  }
  std::uint64_t length = 0;
  for (int i = 0; i < 8; ++i) {
    // The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended into the
    // higher bits.
    length |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[kMagic.size() + 1 + i])) << (8 * i);
  }
  std::string_view payload = bytes.substr(kHeaderSize);
  if (payload.size() != length) {
    Fail(error, "stored object file is truncated or has extra bytes");
    return std::nullopt;
  }
  auto hash = Checksum(payload);
  // The hash sits at offset 13: after the magic (4), the version (1) and the length (8).
  if (std::memcmp(hash.data(), bytes.data() + kMagic.size() + 9, kHashSize) != 0) {
    Fail(error, "stored object file is damaged");
    return std::nullopt;
  }
  // Strict parsing rejects bytes left over after the value, and with exceptions off a parse error
  // comes back as a discarded value instead of a throw.
  nlohmann::json value = nlohmann::json::from_cbor(payload.begin(), payload.end(), true, false);
  if (value.is_discarded()) {
    Fail(error, "stored object file holds no valid object");
    return std::nullopt;
  }
  return value;
}

}  // namespace

bool BinarySerializer::Write(const std::filesystem::path& file, const nlohmann::json& value, std::string* error) {
  std::string reason;
  // The stored objects are the user's records: readable by the owner alone.
  if (!file_io::WriteFileAtomically(file, Encode(value), reason, /*ownerOnly=*/true)) return Fail(error, reason);
  return true;
}

std::optional<nlohmann::json> BinarySerializer::Read(const std::filesystem::path& file, std::string* error) {
  std::string reason;
  auto bytes = file_io::ReadWholeFile(file, reason);
  if (!bytes) {
    Fail(error, reason);
    return std::nullopt;
  }
  return Decode(*bytes, error);
}

}  // namespace engine
