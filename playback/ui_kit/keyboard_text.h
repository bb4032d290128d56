#pragma once

#include <string>
#include <string_view>

// Text edits of the on-screen keyboards, on UTF-16 units as the fields count them.
namespace keyboard_text {

// The text without its last unit; empty stays empty.
std::string DropLast(std::string_view text);
// Upper- or lower-case form (ASCII and Latin-1 letters; the key labels are Latin).
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

}  // namespace keyboard_text
