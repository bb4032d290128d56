#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Text is UTF-8 everywhere; where characters are counted, cut or hashed, the system counts UTF-16
// code units, as the stored keys and lengths were defined that way. Every such count goes through here.
namespace orvo::utf16 {

// Malformed UTF-8 decodes to U+FFFD per bad sequence, so a hostile name still hashes and counts.
std::u16string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::u16string_view units);

// Number of UTF-16 code units of the text.
std::size_t Length(std::string_view utf8);

// The code units [start, start + count) as UTF-8, clamped to the text; a surrogate pair cut in half
// keeps its half as U+FFFD.
std::string Substring(std::string_view utf8, std::size_t start, std::size_t count = std::u16string::npos);

// The 32-bit string hash that names stored files: two interleaved times-33-xor lanes over the code
// units, stopping at the end or at a unit of value 0, combined as h1 + h2 * 0x5D588B65.
std::int32_t StringHash(std::u16string_view units);
std::int32_t StringHash(std::string_view utf8);

}  // namespace orvo::utf16
