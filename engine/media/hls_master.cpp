/*
 * Turns the text of an HLS master playlist into renditions sorted by bandwidth. The parser walks
 * the text line by line, holds the attributes of a stream line until an address line completes
 * them, and resolves that address against the playlist's own. Attributes that are absent or
 * unreadable become zero instead of failing the parse. Recognising a playlist by its address is
 * separate and needs no text. No state is kept between calls.
 */
#include "engine/media/hls_master.h"

#include <algorithm>
#include <charconv>

namespace engine {
namespace {

// Removing \r here is what lets callers split on \n alone and still accept \r\n files.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The value of NAME in an attribute list (NAME=value,NAME="quoted, value",...).
std::string_view Attribute(std::string_view list, std::string_view name) {
  size_t i = 0;
  while (i < list.size()) {
    const size_t eq = list.find('=', i);
    if (eq == std::string_view::npos) break;
    const std::string_view key = Trim(list.substr(i, eq - i));
    size_t end;
    std::string_view value;
    // A quoted value runs to its closing quote, so the comma in CODECS="a,b" does not end it; the
    // search for the next attribute starts from that quote.
    if (eq + 1 < list.size() && list[eq + 1] == '"') {
      const size_t close = list.find('"', eq + 2);
      if (close == std::string_view::npos) break;
      value = list.substr(eq + 2, close - eq - 2);
      end = list.find(',', close);
    } else {
      end = list.find(',', eq + 1);
      value = Trim(list.substr(eq + 1, end == std::string_view::npos ? std::string_view::npos : end - eq - 1));
    }
    if (key == name) return value;
    if (end == std::string_view::npos) break;
    i = end + 1;
  }
  // An absent name and an unclosed quote both give an empty view. Other results point into the
  // list, so its text must outlive them.
  return {};
}

template <class T>
T Number(std::string_view text) {
  // from_chars leaves the value untouched when there are no digits or the number overflows, so
  // both give 0. It stops at the first character that does not belong to the number.
  T value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

std::string ResolveAddress(std::string_view base, std::string_view reference) {
  if (reference.find("://") != std::string_view::npos) return std::string(reference);
  const size_t scheme = base.find("://");
  const size_t pathStart = scheme == std::string_view::npos ? 0 : base.find('/', scheme + 3);
  if (!reference.empty() && reference.front() == '/') {
    return std::string(pathStart == std::string_view::npos ? base : base.substr(0, pathStart)) + std::string(reference);
  }
  // The query and fragment go first, so that a slash inside them is not taken for a folder.
  const std::string_view path = base.substr(0, base.find_first_of("?#"));
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || (pathStart != std::string_view::npos && slash < pathStart)) {
    return std::string(path) + "/" + std::string(reference);
  }
  return std::string(path.substr(0, slash + 1)) + std::string(reference);
}

std::vector<HlsRendition> ParseHlsMaster(std::string_view text, std::string_view playlistUrl) {
  std::vector<HlsRendition> renditions;
  // rfind with position 0 is a prefix test: without this header on the first line, nothing is
  // parsed.
  if (Trim(text.substr(0, text.find('\n'))).rfind("#EXTM3U", 0) != 0) return renditions;
  bool expectUri = false;
  HlsRendition next;
  size_t i = 0;
  while (i < text.size()) {
    // The last line may lack a newline: the minimum turns "not found" into the text's size, and
    // the step past it ends the loop.
    const size_t end = std::min(text.find('\n', i), text.size());
    const std::string_view line = Trim(text.substr(i, end - i));
    i = end + 1;
    if (line.empty()) continue;
    constexpr std::string_view kStream = "#EXT-X-STREAM-INF:";
    if (line.rfind(kStream, 0) == 0) {
      const std::string_view attributes = line.substr(kStream.size());
      // Starting afresh keeps a rendition without a RESOLUTION from inheriting the size of the one
      // before.
      next = {};
      next.bandwidth = Number<int64_t>(Attribute(attributes, "BANDWIDTH"));
      const std::string_view resolution = Attribute(attributes, "RESOLUTION");
      if (const size_t x = resolution.find('x'); x != std::string_view::npos) {
        next.width = Number<int>(resolution.substr(0, x));
        next.height = Number<int>(resolution.substr(x + 1));
      }
      // Address lines count only after a stream line, which is why the segments of a media
      // playlist yield nothing. Tags in between leave the wait in place.
      expectUri = true;
    } else if (line.front() != '#' && expectUri) {
      next.url = ResolveAddress(playlistUrl, line);
      renditions.push_back(next);
      expectUri = false;
    }
  }
  // Stable, so renditions with equal bandwidth keep the playlist's order.
  std::stable_sort(renditions.begin(), renditions.end(),
                   [](const HlsRendition& a, const HlsRendition& b) { return a.bandwidth < b.bandwidth; });
  return renditions;
}

bool IsHlsPlaylist(std::string_view address) {
  const std::string_view path = address.substr(0, address.find_first_of("?#"));
  constexpr std::string_view kExtension = ".m3u8";
  // The size is compared first because the subtraction would wrap around for a path shorter than
  // the extension. The match is case-sensitive.
  return path.size() >= kExtension.size() && path.substr(path.size() - kExtension.size()) == kExtension;
}

}  // namespace engine
