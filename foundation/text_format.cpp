/*
 * Turns numbers and date-times into text and reads ISO date texts back. Pattern formatting works
 * on strings of decimal digits: the value is cut to a fixed count of significant digits, a percent
 * pattern shifts the point, the digits are rounded, and a second walk over the pattern lays them
 * out. The general form rearranges the shortest scientific text from to_chars instead. Date
 * patterns are consumed as runs of equal characters, and the ISO writer is one fixed date pattern.
 */
#include "foundation/text_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orvo::text {
namespace {

// Decimal digits of |value| with `precision` significant digits: "digits" and the position of the decimal
// point within them (may be negative or beyond the end).
struct Decimal {
  std::string digits;
  int point = 0;
  bool negative = false;
};

// The scientific print supplies both parts: its mantissa without the '.' gives the digits, its
// exponent plus one gives the point. 12.34 at 7 digits prints as "1.234000e+01", so digits is
// "1234000" and point is 2. Zero, infinities and NaN come back as a single 0 that keeps the sign
// bit.
Decimal ToDecimal(double value, int precision) {
  Decimal d;
  d.negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  if (magnitude == 0 || !std::isfinite(magnitude)) {
    d.digits = "0";
    d.point = 1;
    return d;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, magnitude);
  const char* p = buf;
  for (; *p && *p != 'e'; ++p) {
    if (*p != '.') d.digits += *p;
  }
  d.point = std::atoi(p + 1) + 1;
  return d;
}

// Rounds to `decimals` digits after the point, half away from zero; drops nothing else.
void RoundDecimal(Decimal& d, int decimals) {
  // Number of leading digits that survive. It is negative when the value is too small to round up
  // to the last decimal: 0.004 has point -2, so one decimal gives -1 and the result is zero.
  const int keep = d.point + decimals;
  if (keep < 0) {
    d.digits = "0";
    d.point = 1;
    return;
  }
  if (keep >= static_cast<int>(d.digits.size())) return;
  // keep can be 0 here: 0.05 with one decimal has point -1, so its 5 decides although no digit is
  // kept, and the carry below produces "1" with point 0, which is 0.1.
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    // The carry turns trailing 9s into 0s. If it runs off the left end, a new leading 1 moves the
    // point: 9.96 with one decimal goes from "99" to "00" to "100" with point 2.
    int i = keep - 1;
    for (; i >= 0 && d.digits[i] == '9'; --i) d.digits[i] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  if (d.digits.empty()) {
    d.digits = "0";
    d.point = std::max(d.point, 1);
  }
}

// Totals gathered by the first walk. The second walk needs them before its first digit, because
// the place value of an integer placeholder depends on how many follow it.
struct Placeholders {
  int integerCount = 0;
  int firstForcedInteger = -1;  // counting from the left among integer placeholders
  int decimals = 0;
  int lastForcedDecimal = -1;
  bool grouping = false;
  bool percent = false;
};

// Walks the pattern once, telling `literal(c)` and `placeholder(c, inFraction)` apart from the '.'.
template <class Literal, class Holder, class Point>
void WalkPattern(std::string_view pattern, Literal literal, Holder placeholder, Point point) {
  bool seenPoint = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\'' || c == '"') {
      const std::size_t end = pattern.find(c, i + 1);
      const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
      for (std::size_t j = i + 1; j < stop; ++j) literal(pattern[j], true);
      i = stop;
    } else if (c == '\\') {
      if (i + 1 < pattern.size()) literal(pattern[++i], true);
    } else if (c == '0' || c == '#') {
      placeholder(c, seenPoint);
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
      point();
    } else if (c == ',' && !seenPoint) {
      // Before the point a ',' arrives through the placeholder callback, so that callback must
      // filter it out before counting digits; after the point it is an ordinary literal.
      placeholder(c, false);
    } else {
      literal(c, false);
    }
  }
}

std::string FormatWithPrecision(double value, std::string_view pattern, int precision) {
  Placeholders ph;
  bool seenDigit = false;
  WalkPattern(
      pattern, [&](char c, bool quoted) { ph.percent = ph.percent || (c == '%' && !quoted); },
      [&](char c, bool fraction) {
        if (c == ',') {
          if (seenDigit) ph.grouping = true;  // only between placeholders; checked again below
          return;
        }
        seenDigit = true;
        if (fraction) {
          if (c == '0') ph.lastForcedDecimal = ph.decimals;
          ++ph.decimals;
        } else {
          if (c == '0' && ph.firstForcedInteger < 0) ph.firstForcedInteger = ph.integerCount;
          ++ph.integerCount;
        }
      },
      [] {});
  // A ',' after the last integer placeholder is scaling in the original notation, which is not offered.
  Decimal d = ToDecimal(value, precision);
  // Shifting the point multiplies by 100 without binary error. It has to come before the rounding:
  // 0.123 with "0%" becomes 12.3 and then 12.
  if (ph.percent) d.point += 2;
  RoundDecimal(d, ph.decimals);

  // Splits the digits at the point and fills in zeros where the point lies outside them: "1" with
  // point -2 gives the fraction "001". Leading integer zeros and trailing fraction zeros are
  // dropped, so such zeros reappear only where the pattern forces them.
  std::string integer = d.point > 0 ? d.digits.substr(0, std::min<std::size_t>(d.point, d.digits.size())) : "";
  if (d.point > static_cast<int>(d.digits.size())) integer.append(d.point - d.digits.size(), '0');
  const std::size_t lead = integer.find_first_not_of('0');
  integer = lead == std::string::npos ? "" : integer.substr(lead);
  std::string fraction;
  if (d.point < 0) fraction.assign(-d.point, '0');
  if (d.point < static_cast<int>(d.digits.size())) fraction += d.digits.substr(std::max(d.point, 0));
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  const bool isZero = integer.empty() && fraction.empty();

  std::string out;
  if (d.negative && !isZero) out += '-';
  const int n = static_cast<int>(integer.size());
  int integerSeen = 0;
  int decimalSeen = 0;
  std::size_t pointAt = std::string::npos;
  bool fractionDigitShown = false;
  const auto emitInteger = [&](char digit, int fromRight) {
    out += digit;
    // fromRight is the number of integer digits still to come, so 1234567 gets a separator after
    // the 1 (six left) and after the 4 (three left).
    if (ph.grouping && fromRight > 0 && fromRight % 3 == 0) out += ',';
  };
  WalkPattern(
      pattern, [&](char c, bool) { out += c; },
      [&](char c, bool inFraction) {
        if (c == ',') return;
        if (inFraction) {
          const int i = decimalSeen++;
          if (i < static_cast<int>(fraction.size())) {
            out += fraction[i], fractionDigitShown = true;
          } else if (i <= ph.lastForcedDecimal) {
            out += '0', fractionDigitShown = true;
          }
          return;
        }
        const int fromRight = ph.integerCount - 1 - integerSeen;
        // The first placeholder also takes the digits that exceed the placeholder count: 123456
        // with "0" emits 12345 here and the 6 below.
        if (integerSeen == 0) {
          for (int k = n - 1; k > fromRight; --k) emitInteger(integer[n - 1 - k], k);
        }
        const bool forced = ph.firstForcedInteger >= 0 && integerSeen >= ph.firstForcedInteger;
        if (fromRight < n) {
          emitInteger(integer[n - 1 - fromRight], fromRight);
        } else if (forced) {
          emitInteger('0', fromRight);
        }
        ++integerSeen;
      },
      [&] {
        if (ph.integerCount == 0 && n > 0) {
          for (int k = n - 1; k >= 0; --k) emitInteger(integer[n - 1 - k], k);
        }
        pointAt = out.size();
        out += '.';
      });
  if (ph.integerCount == 0 && pointAt == std::string::npos && n > 0) out += integer;
  // The point was written before it was known whether a decimal would follow, so it is taken out
  // again if none did.
  if (pointAt != std::string::npos && !fractionDigitShown) out.erase(pointAt, 1);
  return out;
}

std::string FormatShortest(std::string_view digitsAndExponent, int plainLimit) {
  // digitsAndExponent is the scientific shortest form "d.ddde+XX".
  const std::size_t e = digitsAndExponent.find('e');
  std::string mantissa(digitsAndExponent.substr(0, e));
  const int exponent = std::atoi(std::string(digitsAndExponent.substr(e + 1)).c_str());
  bool negative = !mantissa.empty() && mantissa[0] == '-';
  if (negative) mantissa.erase(0, 1);
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') digits += c;
  }
  std::string out = negative ? "-" : "";
  // An exponent of plainLimit means plainLimit + 1 integer digits: for double, 1e14 stays plain
  // with 15 digits and 1e15 becomes "1E+15".
  if (exponent >= plainLimit || exponent < -5) {
    out += digits[0];
    if (digits.size() > 1) out += '.' + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + exp;
  }
  if (exponent < 0) return out + "0." + std::string(-exponent - 1, '0') + digits;
  // exponent + 1 digits stand before the point: "15" with exponent 0 splits into 1.5, and "1" with
  // exponent 14 is padded with fourteen zeros.
  const std::size_t point = exponent + 1;
  if (digits.size() <= point) return out + digits + std::string(point - digits.size(), '0');
  return out + digits.substr(0, point) + '.' + digits.substr(point);
}

// T stays float for float values because to_chars picks the shortest digits for the type it is
// given; 0.1f widened to double would show its binary tail. NaN and infinities are answered first,
// as their text has no exponent for FormatShortest to split at.
template <class T>
std::string General(T value, int plainLimit) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  return FormatShortest(std::string_view(buf, result.ptr - buf), plainLimit);
}

// Pads with zeros up to the width but never cuts: 2024 at width 3 stays "2024". The value must not
// be negative, since the zeros would land in front of the minus sign.
void AppendNumber(std::string& out, long long value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
  out += digits;
}

}  // namespace

double RoundHalfEven(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::nearbyint(value * scale) / scale;
}

double RoundHalfAwayFromZero(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // The tie is judged on the binary product, so the result can differ from FormatPattern: 1.005 *
  // 100 falls just below 100.5 and gives 1.0, while the pattern "0.00" gives 1.01.
  return std::round(value * scale) / scale;
}

std::string FormatPattern(double value, std::string_view pattern) { return FormatWithPrecision(value, pattern, 15); }
std::string FormatPattern(float value, std::string_view pattern) { return FormatWithPrecision(value, pattern, 7); }

std::string FormatGeneral(double value) { return General(value, 15); }
std::string FormatGeneral(float value) { return General(value, 7); }

std::string FormatDateTime(const DateTime& value, std::string_view pattern) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    const int n = static_cast<int>(run);
    switch (c) {
      case 'y':
        if (n == 1 || n == 2) {
          AppendNumber(out, value.Year() % 100, n);
        } else {
          AppendNumber(out, value.Year(), n);
        }
        break;
      case 'M': AppendNumber(out, value.Month(), std::min(n, 2)); break;
      case 'd': AppendNumber(out, value.Day(), std::min(n, 2)); break;
      case 'H': AppendNumber(out, value.Hour(), std::min(n, 2)); break;
      // Hour 0 gives 12, hour 12 gives 12 and hour 13 gives 1.
      case 'h': AppendNumber(out, (value.Hour() + 11) % 12 + 1, std::min(n, 2)); break;
      case 'm': AppendNumber(out, value.Minute(), std::min(n, 2)); break;
      case 's': AppendNumber(out, value.Second(), std::min(n, 2)); break;
      case 't': out += value.Hour() < 12 ? (n == 1 ? "A" : "AM") : (n == 1 ? "P" : "PM"); break;
      case 'K':
        if (value.kind == DateTimeKind::Utc) out.append(n, 'Z');
        if (value.kind == DateTimeKind::Local) {
          // The sign is split off so that the divisions work on a positive number: -34200 seconds
          // are 570 minutes, written "-09:30".
          const std::int32_t minutes = (value.offsetSeconds < 0 ? -value.offsetSeconds : value.offsetSeconds) / 60;
          out += value.offsetSeconds < 0 ? '-' : '+';
          AppendNumber(out, minutes / 60, 2);
          out += ':';
          AppendNumber(out, minutes % 60, 2);
        }
        break;
      case 'f':
      case 'F': {
        const int width = std::min(n, 7);
        std::string digits;
        AppendNumber(digits, value.SubsecondTicks(), 7);
        // The ticks are padded to seven digits and cut from the right, so a shorter field
        // truncates instead of rounding.
        digits.resize(width);
        if (c == 'F') {
          while (!digits.empty() && digits.back() == '0') digits.pop_back();
          if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
        }
        out += digits;
        break;
      }
      case '\'':
      case '"': {
        const std::size_t end = pattern.find(c, i + 1);
        const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
        out.append(pattern.substr(i + 1, stop - i - 1));
        // Quotes and escapes set i themselves and skip the step at the bottom, because run may
        // have counted repeated quote characters.
        i = stop + 1;
        continue;
      }
      case '\\':
        if (i + 1 < pattern.size()) out += pattern[i + 1];
        i += 2;
        continue;
      default: out.append(run, c); break;
    }
    i += run;
  }
  return out;
}

std::string FormatIso8601(const DateTime& value) { return FormatDateTime(value, "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK"); }

std::optional<DateTime> ParseIso8601(std::string_view text) {
  std::size_t pos = 0;
  const auto number = [&](int digits, int& out) {
    if (pos + digits > text.size()) return false;
    out = 0;
    for (int i = 0; i < digits; ++i) {
      const char c = text[pos + i];
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    pos += digits;
    return true;
  };
  const auto expect = [&](char c) {
    if (pos < text.size() && text[pos] == c) return ++pos, true;
    return false;
  };
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  std::int64_t fraction = 0;
  if (!number(4, year) || !expect('-') || !number(2, month) || !expect('-') || !number(2, day)) return {};
  DateTimeKind kind = DateTimeKind::Unspecified;
  std::int64_t offsetSeconds = 0;
  if (pos < text.size()) {
    if (!expect('T') && !expect(' ')) return {};
    if (!number(2, hour) || !expect(':') || !number(2, minute)) return {};
    if (expect(':')) {
      if (!number(2, second)) return {};
      if (expect('.')) {
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
          // Digits past the seventh are consumed but dropped, and shorter fractions are scaled up
          // below: ".123" gives 1230000.
          if (digits < 7) fraction = fraction * 10 + (text[pos] - '0');
          ++digits, ++pos;
        }
        if (digits == 0) return {};
        for (int i = digits; i < 7; ++i) fraction *= 10;
      }
    }
    if (expect('Z')) {
      kind = DateTimeKind::Utc;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      const int sign = text[pos++] == '-' ? -1 : 1;
      int oh = 0, om = 0;
      if (!number(2, oh) || !expect(':') || !number(2, om) || oh > 14 || om > 59) return {};
      offsetSeconds = sign * (oh * 3600 + om * 60);
      kind = DateTimeKind::Local;
    }
    if (pos != text.size()) return {};
  }
  // So far the date and clock parts were only checked for their digit counts; FromParts decides
  // whether they form a real date and time. It takes no offset, so that is set afterwards on a
  // successful result.
  auto parsed = DateTime::FromParts(year, month, day, hour, minute, second, fraction, kind);
  if (parsed) parsed->offsetSeconds = static_cast<std::int32_t>(offsetSeconds);
  return parsed;
}

}  // namespace orvo::text
