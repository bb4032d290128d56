#include "foundation/human_readable.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(HumanReadableSize, UnitsAndRounding) {
  struct Case {
    std::int64_t bytes;
    const char* expected;
  };
  const Case cases[] = {
      {0, "0 B"},
      {1, "1 B"},
      {1023, "1023 B"},
      {1024, "1 KB"},
      {1536, "1.5 KB"},
      {1048535, "1024 KB"},  // 1023.96 rounds up without carrying into MB
      {1048575, "1024 KB"},
      {1048576, "1 MB"},
      {-2048, "-2 KB"},
      {1126, "1.1 KB"},                   // 1.0996...
      {1075, "1 KB"},                     // 1.0498... stays below the half
      {std::int64_t{1} << 50, "1 PB"},    // exact powers do not slip to the unit below
      {std::numeric_limits<std::int64_t>::min(), "-8 EB"},
  };
  for (const auto& c : cases) EXPECT_EQ(KRCommonLib::HumanReadable::Size(c.bytes), c.expected) << c.bytes;
}

}  // namespace
