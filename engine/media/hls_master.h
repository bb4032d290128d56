// The renditions a master playlist of an HLS stream offers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct HlsRendition {
  std::string url;         // of its media playlist, absolute
  int64_t bandwidth = 0;   // bits per second, as the master playlist states
  int width = 0, height = 0;
};

// The renditions of a master playlist, lowest bandwidth first; empty for a media playlist or any
// other text. Relative addresses are resolved against the playlist's own address.
std::vector<HlsRendition> ParseHlsMaster(std::string_view text, std::string_view playlistUrl);

// `reference` as seen from the document at `base` (absolute, rooted at the host, or beside it).
std::string ResolveAddress(std::string_view base, std::string_view reference);

// Whether the address names an HLS playlist (by its path, the query aside).
bool IsHlsPlaylist(std::string_view address);

}  // namespace engine
