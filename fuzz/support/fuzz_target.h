// The entry every fuzz target defines: libFuzzer calls it, or the replay main for each corpus file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A broken promise of the code under test: ends the run so the input is kept.
[[noreturn]] void Broken(std::string_view what);

}  // namespace fuzz
