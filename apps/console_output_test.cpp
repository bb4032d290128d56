/*
 * Checks the two text formatters against tables of inputs and exact strings, covering rounding
 * down, clamping and NaN. The scoped trace names the input that failed.
 */
#include "apps/console_output.h"

#include <cmath>

#include <gtest/gtest.h>

namespace orvovr::app {
namespace {

TEST(ConsoleOutput, ProgressBarFillsWholeCellsAndClamps) {
  struct Case {
    float fraction;
    const char* bar;
  };
  const Case cases[] = {
      {0.0f, "[..........]   0%"},   {0.19f, "[#.........]  19%"}, {0.5f, "[#####.....]  50%"},
      {0.999f, "[#########.]  99%"}, {1.0f, "[##########] 100%"},  {1.7f, "[##########] 100%"},
      {-0.2f, "[..........]   0%"},  {std::nanf(""), "[..........]   0%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fraction);
    EXPECT_EQ(ProgressBar(c.fraction, 10), c.bar);
  }
}

TEST(ConsoleOutput, ClockTextShowsMinutesAndSeconds) {
  struct Case {
    double ms;
    const char* text;
  };
  // 61500 ms is 61 whole seconds, hence 1:01; an hour stays in minutes as 60:00, and 999 ms still
  // counts as zero seconds.
  const Case cases[] = {{0, "0:00"}, {999, "0:00"}, {3000, "0:03"}, {61500, "1:01"}, {3600000, "60:00"}, {-5, "0:00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    EXPECT_EQ(ClockText(c.ms), c.text);
  }
}

}  // namespace
}  // namespace orvovr::app
