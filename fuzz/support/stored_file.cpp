/*
 * Puts a header of 29 bytes before the payload: 4 magic bytes, 1 for the version, 8 for the length
 * and 16 for the hash.
 */
#include "fuzz/support/stored_file.h"

#include <sodium.h>

#include <array>
#include <cstdint>

namespace fuzz {

std::string StoredFileAround(std::string_view payload) {
  std::string bytes = "OVBS";
  bytes.push_back(1);
  const std::uint64_t length = payload.size();
  // Lowest byte first: a length of 300 gives 0x2C, 0x01 and six zeros.
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
  std::array<unsigned char, 16> hash{};
  if (sodium_init() >= 0) {
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(payload.data()),
                       payload.size(), nullptr, 0);
  }
  bytes.append(reinterpret_cast<const char*>(hash.data()), hash.size());
  bytes.append(payload);
  return bytes;
}

}  // namespace fuzz
