// Percent-encoding of address parts.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Percent-encodes every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") and
// those listed in `keep`, so that the text stays one piece of an address whatever it holds.
std::string PercentEncode(std::string_view text, std::string_view keep = {});

}  // namespace engine
