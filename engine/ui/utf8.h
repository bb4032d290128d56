// UTF-8 text to code points and back, for widgets that edit or pick characters.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Stray or cut-off bytes are dropped.
std::u32string DecodeUtf8(std::string_view s);
std::string EncodeUtf8(std::u32string_view s);

}  // namespace engine
