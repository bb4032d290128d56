/*
 * Turns SRT text into cues sorted by start time and answers which text shows at a position.
 * ParseSrt splits the text into lines, groups them into blocks, reads each block's timing and
 * repairs its text to valid UTF-8. It then sorts the cues and builds a running maximum of their
 * end times, which TextAt needs to stop its backward search early. WithoutFormatting is a separate
 * step on the text, so cues keep their tags.
 */
#include "engine/media/subtitles.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "engine/services/file_io.h"

namespace engine {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Keeps valid UTF-8 sequences and replaces every invalid byte, so labels never get broken text.
std::string ValidUtf8(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    const auto c = static_cast<unsigned char>(in[i]);
    size_t length = 0;
    // The smallest code point that needs this many bytes. It rejects overlong forms: C0 80 decodes
    // to 0, which is below 0x80.
    uint32_t min = 0;
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if ((c & 0xE0) == 0xC0) {
      length = 2;
      min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3;
      min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4;
      min = 0x10000;
    }
    // Length is still 0 for a stray continuation byte or a lead byte of 0xF8 and up; a sequence
    // cut off by the end of the input fails too.
    bool valid = length != 0 && i + length <= in.size();
    // Keeps the payload bits of the lead byte. For C3 A9 the mask is 0x1F, giving 3, and the next
    // byte makes it (3 << 6) | 0x29 = 0xE9.
    uint32_t code = length ? c & (0xFF >> (length + 1)) : 0;
    for (size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(in[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      code = (code << 6) | (next & 0x3F);
    }
    if (valid && (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
    if (valid) {
      out.append(in.substr(i, length));
      i += length;
    } else {
      out += kReplacement;
      // Advances one byte, not the whole claimed length, so a valid character right after a broken
      // lead byte survives.
      ++i;
    }
  }
  return out;
}

// Splits on "\r\n", "\n" and a lone "\r".
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    // Takes "\r\n" as one break; otherwise each would yield an extra empty line, which ParseSrt
    // reads as the end of a block.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

bool IsBlank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

void SkipSpaces(std::string_view& s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
}

// Reads up to maxDigits digits; false when there is none.
bool ReadNumber(std::string_view& s, size_t maxDigits, int64_t& value, size_t* digits = nullptr) {
  size_t n = 0;
  value = 0;
  // The digit limit also keeps the value far from overflow; digits beyond it stay in s for the
  // caller.
  while (n < s.size() && n < maxDigits && s[n] >= '0' && s[n] <= '9') {
    value = value * 10 + (s[n] - '0');
    ++n;
  }
  if (digits) *digits = n;
  s.remove_prefix(n);
  return n > 0;
}

// "[hh:]mm:ss[,.]mmm", tolerating one- or two-digit fields and fewer millisecond digits.
bool ReadTimestamp(std::string_view& s, int64_t& ms) {
  SkipSpaces(s);
  int64_t fields[3] = {0, 0, 0};
  int count = 0;
  while (count < 3) {
    // The first field may be hours, so it gets six digits ("100:00:00"); the later ones get two.
    if (!ReadNumber(s, count == 0 ? 6 : 2, fields[count])) return false;
    ++count;
    if (s.empty() || s.front() != ':') break;
    s.remove_prefix(1);
  }
  if (count < 2) return false;
  int64_t hours = 0, minutes = 0, seconds = 0;
  // The meaning of the fields depends on their count: "00:02,25" has two, so it is 0 minutes and 2
  // seconds, and with the fraction 2250 ms.
  if (count == 3) {
    hours = fields[0];
    minutes = fields[1];
    seconds = fields[2];
  } else {
    minutes = fields[0];
    seconds = fields[1];
  }
  if (minutes > 59 || seconds > 59) return false;
  int64_t fraction = 0;
  if (!s.empty() && (s.front() == ',' || s.front() == '.')) {
    s.remove_prefix(1);
    size_t digits = 0;
    if (!ReadNumber(s, 3, fraction, &digits)) return false;
    // Digits are decimal places, so "5" becomes 500 and "25" becomes 250.
    for (size_t d = digits; d < 3; ++d) fraction *= 10;
    while (!s.empty() && s.front() >= '0' && s.front() <= '9') s.remove_prefix(1);  // finer than ms
  }
  ms = ((hours * 60 + minutes) * 60 + seconds) * 1000 + fraction;
  return true;
}

// Takes the line by value, so a failed attempt leaves the caller's line whole. The start may be
// written even when the result is false.
bool ReadTiming(std::string_view line, int64_t& start, int64_t& end) {
  if (!ReadTimestamp(line, start)) return false;
  SkipSpaces(line);
  if (line.substr(0, 3) != "-->") return false;
  line.remove_prefix(3);
  return ReadTimestamp(line, end);  // anything after the end time (positions) is ignored
}

}  // namespace

Subtitles Subtitles::ParseSrt(std::string_view text) {
  // A byte order mark left in place would spoil the first line, which may be the timing line when
  // the index is missing.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const auto lines = Lines(text);
  Subtitles subtitles;
  size_t i = 0;
  while (i < lines.size()) {
    // A block is up to a blank line; its timing line is the first one that reads as one,
    // so a missing or garbled index line does not lose the cue.
    while (i < lines.size() && IsBlank(lines[i])) ++i;
    size_t blockEnd = i;
    while (blockEnd < lines.size() && !IsBlank(lines[blockEnd])) ++blockEnd;
    int64_t start = 0, end = 0;
    size_t timing = i;
    while (timing < blockEnd && !ReadTiming(lines[timing], start, end)) ++timing;
    // Cues that end at or before their start are dropped, as no position could show them.
    if (timing < blockEnd && end > start) {
      std::string joined;
      for (size_t k = timing + 1; k < blockEnd; ++k) {
        if (!joined.empty()) joined += '\n';
        joined += lines[k];
      }
      subtitles.cues_.push_back({start, end, ValidUtf8(joined)});
    }
    i = blockEnd;
  }
  // TextAt searches by start time and needs this order; the stable sort keeps cues with equal
  // starts in file order.
  std::stable_sort(subtitles.cues_.begin(), subtitles.cues_.end(),
                   [](const SubtitleCue& a, const SubtitleCue& b) { return a.startMs < b.startMs; });
  int64_t latest = 0;
  for (const auto& cue : subtitles.cues_) {
    // Ends of 10000, 3000 and 13000 give 10000, 10000 and 13000.
    latest = std::max(latest, cue.endMs);
    subtitles.latestEnd_.push_back(latest);
  }
  return subtitles;
}

std::optional<Subtitles> Subtitles::LoadSrtFile(const std::filesystem::path& path) {
  std::error_code error;
  // Directories and missing paths end here, and the error_code overload reports failure without
  // throwing.
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::string why;
  auto contents = file_io::ReadWholeFile(path, why);
  if (!contents) return std::nullopt;
  return ParseSrt(*contents);
}

std::string Subtitles::TextAt(int64_t positionMs) const {
  // Cues that started by now; walking back stops where no earlier cue can still be showing.
  auto it = std::upper_bound(cues_.begin(), cues_.end(), positionMs,
                             [](int64_t ms, const SubtitleCue& cue) { return ms < cue.startMs; });
  std::vector<const SubtitleCue*> showing;
  for (auto index = std::distance(cues_.begin(), it) - 1; index >= 0; --index) {
    // An ended cue alone does not stop the walk. With cues 1000-10000 and 2000-3000, position 5000
    // passes over the second, whose running maximum is 10000, and still finds the first.
    if (latestEnd_[index] <= positionMs) break;
    if (cues_[index].endMs > positionMs) showing.push_back(&cues_[index]);
  }
  std::string text;
  // Collected latest first, so reading in reverse restores start order.
  for (auto cue = showing.rbegin(); cue != showing.rend(); ++cue) {
    if (!text.empty()) text += '\n';
    text += (*cue)->text;
  }
  return text;
}

std::string WithoutFormatting(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '<' || c == '{') {
      const char close = c == '<' ? '>' : '}';
      const size_t end = text.find(close, i + 1);
      const size_t nameAt = i + 1 + ((c == '<' && i + 1 < text.size() && text[i + 1] == '/') ? 1 : 0);
      // A '<' needs a letter next, after an optional '/', and a '{' needs a backslash. So "3 < 4"
      // and "{braces}" stay, as does a tag that is never closed.
      const bool tag = c == '<' ? nameAt < text.size() && std::isalpha(static_cast<unsigned char>(text[nameAt]))
                                : i + 1 < text.size() && text[i + 1] == '\\';
      if (end != std::string_view::npos && tag) {
        i = end + 1;
        continue;
      }
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace engine
