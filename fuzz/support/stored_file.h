// Stored object files around any payload: the checksum in their header would turn away nearly
// every mutated input before the reader behind it saw one byte.
#pragma once

#include <string>
#include <string_view>

namespace fuzz {

// The file the binary serializer would write for these CBOR bytes (magic, version, length, checksum).
std::string StoredFileAround(std::string_view payload);

// Inputs starting with this byte are taken as whole files, headers included; the others as payloads.
inline constexpr char kWholeFile = 'O';

}  // namespace fuzz
