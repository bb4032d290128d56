#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/date_time.h"

// Number and date texts as the system writes them. Culture-invariant: "." decimal point, "," group
// separator. Use these instead of printf so rounding is always the one the text asks for.
namespace orvo::text {

// Math-style rounding to `decimals` digits: scale by 10^decimals, round, scale back.
double RoundHalfEven(double value, int decimals = 0);
double RoundHalfAwayFromZero(double value, int decimals = 0);

// Custom numeric patterns: '0' (digit, always shown), '#' (digit when significant), '.' (decimal point,
// shown only when a decimal digit follows it), ',' between integer placeholders (groups of three), '%'
// (times 100), '...' / "..." and '\x' literals; anything else is copied. The value is first taken to 15
// significant digits (7 for float), then rounded half away from zero to the pattern's decimals. A value
// that rounds to zero loses its sign. Example: FormatPattern(1.25f, " 0.#") == " 1.3".
// Not supported: ';' sections, exponents, ',' scaling.
std::string FormatPattern(double value, std::string_view pattern);
std::string FormatPattern(float value, std::string_view pattern);

// The general number form: the shortest text that reads back as the same value, plain up to 15 integer
// digits for double (7 for float), else "1E+15"-style; small values below 1e-5 as "1E-05".
std::string FormatGeneral(double value);
std::string FormatGeneral(float value);

// Custom date patterns: yyyy yy y, MM M, dd d, HH H, hh h, mm m, ss s, f..fffffff (fraction digits),
// F..FFFFFFF (fraction without trailing zeros; a '.' right before disappears with it), tt (AM/PM),
// K ("Z" for UTC, the offset "+hh:mm" for a local time, nothing for an unspecified one), '...' / "..." and '\x' literals; anything else is copied.
std::string FormatDateTime(const DateTime& value, std::string_view pattern);

// The round-trip form "2024-05-01T13:04:05.1230000Z" (no "Z" for an unspecified kind).
std::string FormatIso8601(const DateTime& value);

// Reads "yyyy-MM-dd", "yyyy-MM-ddTHH:mm[:ss[.f...]]" with an optional "Z" or "+hh:mm"/"-hh:mm"
// (a space may stand for the 'T'). "Z" makes the result UTC; an offset makes it a local time that
// keeps the offset, so it is written back as read. Empty for anything malformed.
std::optional<DateTime> ParseIso8601(std::string_view text);

}  // namespace orvo::text
