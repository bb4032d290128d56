/*
 * Supplies the keys that SortItems compares: a three-way order for titles, a number for view
 * counts and a date, each with a fixed answer for a missing value so that incomplete items still
 * sort.
 */
#include "phone/browse/sort_rule.h"

#include <charconv>
#include <cctype>

namespace OrvoMobilePlayer::UI {

namespace {

unsigned char Lower(unsigned char c) { return static_cast<unsigned char>(std::tolower(c)); }

}  // namespace

int CompareTitles(std::optional<std::string_view> a, std::optional<std::string_view> b) {
  if (!a || !b) return a ? 1 : (b ? -1 : 0);
  const std::string_view x = *a;
  const std::string_view y = *b;
  const std::size_t n = std::min(x.size(), y.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char cx = Lower(static_cast<unsigned char>(x[i]));
    const unsigned char cy = Lower(static_cast<unsigned char>(y[i]));
    if (cx != cy) return cx < cy ? -1 : 1;
  }
  // One title is the start of the other here, and the shorter goes first: "Reef" before "reef
  // dive".
  if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
  // Same letters: case decides, lower case first.
  for (std::size_t i = 0; i < n; ++i) {
    const bool lx = std::islower(static_cast<unsigned char>(x[i])) != 0;
    const bool ly = std::islower(static_cast<unsigned char>(y[i])) != 0;
    if (lx != ly) return lx ? -1 : 1;
  }
  return 0;
}

long long ViewCount(std::optional<std::string_view> views) {
  if (!views || views->empty()) return -1;
  long long count = 0;
  const char* begin = views->data();
  const char* end = begin + views->size();
  const auto [at, error] = std::from_chars(begin, end, count);
  // The whole text has to be a number: "12a" stops at the a, and a count too large for long long
  // reports an error, so both give -1.
  if (error != std::errc() || at != end) return -1;
  return count;
}

orvo::DateTime LastModified(const AudioVisual& item) {
  return item.meta ? item.meta->lastModifiedDate : orvo::DateTime{};
}

}  // namespace OrvoMobilePlayer::UI
