/*
 * Runs FormFields over a table of query and form texts and compares the fields in order.
 */
#include "http_util.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace localbackend {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

TEST(FormFieldsTest, SplitsQueriesAndFormsAlike) {
  // Values keep their escapes ("a%2Bb", "x+y") while names are decoded; an empty name is kept, but
  // one with a broken escape drops its field.
  const struct {
    std::string text;
    Fields fields;
  } cases[] = {
      {"", {}},
      {"alt=media&token=a%2Bb", {{"alt", "media"}, {"token", "a%2Bb"}}},
      {"grant_type=refresh_token&refresh_token=x+y", {{"grant_type", "refresh_token"}, {"refresh_token", "x+y"}}},
      {"na+me%21=1&flag&=empty", {{"na me!", "1"}, {"flag", ""}, {"", "empty"}}},
      {"bad%zz=1&good=2", {{"good", "2"}}},
      {"a=1&&b=2&", {{"a", "1"}, {"b", "2"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(FormFields(c.text), c.fields) << c.text;
}

}  // namespace
}  // namespace localbackend
