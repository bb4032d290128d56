// The next value of a view count stored as a JSON number or as a text holding a whole number.
#pragma once

#include <optional>
#include <string>

namespace OrvoVRPlayer::Main {

// The stored value plus one, as a bare JSON number; nothing for a value that is not a whole number
// from 0 up (null, empty, a fraction, other text) or that cannot grow without overflowing.
std::optional<std::string> NextViewCount(const std::string& storedJson);

}  // namespace OrvoVRPlayer::Main
