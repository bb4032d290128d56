#pragma once

#include <string_view>

namespace localbackend {

// One line on standard output. Callers pass only what may be shown: never a query, token,
// password, key or body.
void LogLine(std::string_view text);

}  // namespace localbackend
