#include "foundation/human_readable.h"

#include <bit>
#include <cmath>

#include "foundation/text_format.h"

namespace KRCommonLib {

std::string HumanReadable::Size(std::int64_t bytes) {
  if (bytes == 0) return "0 " + std::string(SizeSuffixes[0]);
  // The magnitude as unsigned so the most negative count has one too; the power is found in integers,
  // since a floating logarithm lands just below whole powers of 1024.
  const std::uint64_t magnitude =
      bytes < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(bytes) : static_cast<std::uint64_t>(bytes);
  const int power = (std::bit_width(magnitude) - 1) / 10;
  const double scaled = static_cast<double>(magnitude) / std::ldexp(1.0, 10 * power);
  const double value = orvo::text::RoundHalfEven(scaled, 1) * (bytes < 0 ? -1 : 1);
  return orvo::text::FormatGeneral(value) + " " + std::string(SizeSuffixes[power]);
}

}  // namespace KRCommonLib
