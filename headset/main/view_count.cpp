/*
 * Parses the stored JSON, reduces a number or a text to a non-negative 64-bit count and prints its
 * successor. Input that fits neither form ends as nullopt, which callers must treat as a refusal.
 */
#include "headset/main/view_count.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace OrvoVRPlayer::Main {

namespace {

std::optional<std::int64_t> ParseWhole(const std::string& text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The end check refuses "4x", where parsing stops at the x; from_chars itself refuses a leading
  // blank.
  if (ec != std::errc() || ptr != end || text.empty() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> NextViewCount(const std::string& storedJson) {
  // With exceptions turned off, broken or empty input gives a discarded value that matches no
  // branch below.
  const auto parsed = nlohmann::json::parse(storedJson, nullptr, false);
  std::optional<std::int64_t> count;
  // Without the limit, 18446744073709551615 would turn into -1 in the cast.
  if (parsed.is_number_unsigned() && parsed.get<std::uint64_t>() <= std::numeric_limits<std::int64_t>::max()) {
    count = static_cast<std::int64_t>(parsed.get<std::uint64_t>());
  } else if (parsed.is_number_integer()) {
    count = parsed.get<std::int64_t>() >= 0 ? std::optional(parsed.get<std::int64_t>()) : std::nullopt;
  } else if (parsed.is_string()) {
    count = ParseWhole(parsed.get<std::string>());
  }
  // The maximum is refused because adding one would overflow a signed integer.
  if (!count || *count == std::numeric_limits<std::int64_t>::max()) return std::nullopt;
  return std::to_string(*count + 1);
}

}  // namespace OrvoVRPlayer::Main
