// Opening addresses in the desktop browser.
#pragma once

#include <string_view>

namespace engine {

// Opens an http or https address in the desktop's browser (xdg-open, started without a shell).
// Returns false, with a log line that leaves the address out, for any other kind of address or
// when the opener cannot be started. `opener` is the program to start (tests pass their own).
bool OpenUrlInBrowser(std::string_view url, const char* opener = "xdg-open");

}  // namespace engine
