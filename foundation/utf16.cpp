/*
 * Converts between UTF-8 and UTF-16 and answers length, substring and hash questions in UTF-16
 * units for text held as UTF-8. All UTF-8 reading goes through DecodeOne, so malformed input is
 * counted and converted by the same rule everywhere. Malformed input does not raise an error; it
 * turns into U+FFFD.
 */
#include "foundation/utf16.h"

#include <algorithm>

namespace orvo::utf16 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one scalar at `pos`, advancing it; invalid or overlong sequences yield U+FFFD and skip one byte.
char32_t DecodeOne(std::string_view s, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, min = 0x10000;
  } else {
    ++pos;
    return kReplacement;
  }
  if (pos + extra >= s.size()) {
    ++pos;
    return kReplacement;
  }
  for (int i = 1; i <= extra; ++i) {
    const unsigned char c = byte(pos + i);
    if ((c & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  // min is the smallest value that needs this sequence length, so C0 80, which decodes to 0, is
  // refused as overlong. Surrogate values are refused too, which keeps FromUtf8 from emitting an
  // unpaired one.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += extra + 1;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::u16string FromUtf8(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t cp = DecodeOne(utf8, pos);
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 here; its upper bits give D83D and its low ten bits give DE00.
      const char32_t v = cp - 0x10000;
      out += static_cast<char16_t>(0xD800 + (v >> 10));
      out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string ToUtf8(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      // A surrogate without its partner has no UTF-8 form. Substring reaches this when a cut falls
      // inside a pair.
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

std::size_t Length(std::string_view utf8) {
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) count += DecodeOne(utf8, pos) >= 0x10000 ? 2 : 1;
  return count;
}

std::string Substring(std::string_view utf8, std::size_t start, std::size_t count) {
  const std::u16string units = FromUtf8(utf8);
  // Without this check a start beyond the end would make substr throw; a count that is too large
  // is simply clamped.
  if (start >= units.size()) return {};
  return ToUtf8(std::u16string_view(units).substr(start, count));
}

namespace {

// Units at even positions feed h1 and those at odd positions feed h2, in wrapping 32-bit
// arithmetic. The first zero unit ends the hash, so text after it has no influence. For a lone
// "a", h1 becomes 5381 * 33 ^ 97 = 177604 and h2 stays 5381.
template <class Unit>
std::int32_t HashOfUnits(std::basic_string_view<Unit> units) {
  std::uint32_t h1 = 5381;
  std::uint32_t h2 = 5381;
  for (std::size_t i = 0; i < units.size(); i += 2) {
    if (units[i] == 0) break;
    h1 = (h1 * 33u) ^ static_cast<std::uint16_t>(units[i]);
    if (i + 1 >= units.size() || units[i + 1] == 0) break;
    h2 = (h2 * 33u) ^ static_cast<std::uint16_t>(units[i + 1]);
  }
  return static_cast<std::int32_t>(h1 + h2 * 1566083941u);
}

}  // namespace

std::int32_t StringHash(std::u16string_view units) { return HashOfUnits(units); }

std::int32_t StringHash(std::string_view utf8) {
  // Addresses are ASCII nearly always, and an ASCII byte is its own UTF-16 unit: no copy is needed.
  const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // Both branches must give the same hash as the UTF-16 overload. Bytes of 0x80 and above may not
  // take the direct path, since they are not UTF-16 units by themselves. The temporary string
  // lives until the full expression ends, so the view stays valid during hashing.
  return ascii ? HashOfUnits(utf8) : HashOfUnits(std::u16string_view(FromUtf8(utf8)));
}

}  // namespace orvo::utf16
