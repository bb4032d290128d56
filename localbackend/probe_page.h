#pragma once

#include <string>

namespace localbackend {

// A small page for the app's connectivity probe: a few kilobytes, so a speed can be measured.
const std::string& ProbePage();

}  // namespace localbackend
