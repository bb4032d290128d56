/*
 * Prints the message by its length, since a view needs no terminator, then aborts.
 */
#include "fuzz/support/fuzz_target.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void Broken(std::string_view what) {
  std::fprintf(stderr, "fuzz target: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace fuzz
