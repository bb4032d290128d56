/*
 * Checks that OptionalText behaves like std::optional<std::string> whichever of its storage forms
 * is in use. kTexts supplies absent, empty, inline and heap texts; the first test sends them
 * through construction, copy, move and assignment over one another, and the JSON test writes them
 * out and reads them back. The middle test pins down where absent and empty must differ. Describe
 * labels a failure with the text at hand.
 */
#include "backend/model/optional_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace Json = KestrionCommons::Firebase::Json;
using KestrionCommons::Firebase::Model::OptionalText;

namespace {

// Texts on both sides of the inline limit, with bytes a C string would cut short.
const std::optional<std::string> kTexts[] = {
    std::nullopt,
    std::string(),
    std::string("x"),
    std::string(OptionalText::kInline, 'a'),
    std::string(OptionalText::kInline + 1, 'b'),
    std::string("zero\0inside", 11),
    std::string("A generated video used to measure the catalogue load, in ünïcödé."),
};

// The byte count shows what printing may hide, such as the zero byte inside the 11-byte text.
std::string Describe(const std::optional<std::string>& text) {
  return text ? "\"" + *text + "\" (" + std::to_string(text->size()) + " bytes)" : "absent";
}

TEST(OptionalText, KeepsEveryTextAndItsAbsenceThroughCopiesAndMoves) {
  for (const auto& expected : kTexts) {
    SCOPED_TRACE(Describe(expected));
    const OptionalText text(expected);
    EXPECT_EQ(text.has_value(), expected.has_value());
    // An absent text gives an empty view, so it is the has_value() check above that tells absent
    // from empty.
    EXPECT_EQ(text.view(), expected.value_or(""));
    EXPECT_EQ(text.value_or("fallback"), expected.value_or("fallback"));
    EXPECT_EQ(std::optional<std::string>(text), expected);
    EXPECT_TRUE(text == expected);
    if (expected) {
      EXPECT_EQ(text->size(), expected->size());
    }

    OptionalText copy(text);
    EXPECT_TRUE(copy == text);
    OptionalText moved(std::move(copy));
    EXPECT_TRUE(moved == text);
    EXPECT_FALSE(copy.has_value());  // NOLINT: a moved-from text reads as absent

    // Assigning over every other form frees or reuses what was there.
    for (const auto& before : kTexts) {
      // Seven texts over seven make 49 pairs, so heap over heap, heap over inline and inline over
      // heap all occur, once by copy and once by move.
      OptionalText target(before);
      target = text;
      EXPECT_TRUE(target == expected);
      OptionalText other(before);
      other = OptionalText(text);
      EXPECT_TRUE(other == expected);
    }
    moved = moved;  // NOLINT: self-assignment keeps the text
    EXPECT_TRUE(moved == expected);
  }
}

TEST(OptionalText, AbsentDiffersFromEmptyInComparisonsAndValue) {
  const OptionalText absent;
  const OptionalText empty("");
  EXPECT_FALSE(absent == empty);
  EXPECT_FALSE(absent == "");
  EXPECT_TRUE(absent == std::nullopt);
  EXPECT_TRUE(empty == "");
  EXPECT_TRUE(empty == std::string());
  EXPECT_FALSE(empty == std::nullopt);
  EXPECT_THROW((void)absent.value(), std::bad_optional_access);
  EXPECT_EQ(empty.value(), "");
  EXPECT_EQ(absent.optional_view(), std::nullopt);
  EXPECT_EQ(empty.optional_view(), std::optional<std::string_view>(""));

  // Forty bytes exceed kInline, so these comparisons read a heap block. The swapped operands and
  // the != below depend on C++20 rewriting operator==.
  const OptionalText longer(std::string(40, 'q'));
  EXPECT_TRUE(longer == std::string(40, 'q'));
  EXPECT_FALSE(longer == std::string(39, 'q'));
  EXPECT_TRUE(std::string(40, 'q') == longer);
  EXPECT_TRUE(std::optional<std::string>(std::string(40, 'q')) == longer);
  EXPECT_TRUE(longer != absent);

  std::ostringstream out;
  out << absent << " " << empty << " " << OptionalText("t1");
  EXPECT_EQ(out.str(), "(absent) \"\" \"t1\"");
}

TEST(OptionalText, JsonFormKeepsNullApartFromTextAndReadsOtherScalarsAsText) {
  for (const auto& expected : kTexts) {
    SCOPED_TRACE(Describe(expected));
    const Json::Value written = Json::ToValue(OptionalText(expected));
    EXPECT_EQ(written.is_null(), !expected.has_value());
    if (expected) {
      EXPECT_EQ(written.get<std::string>(), *expected);
    }
    auto read = Json::FromValue<OptionalText>(written);
    ASSERT_FALSE(read.failed()) << read.error;
    // A null document reads as nothing at all, a text as that text.
    EXPECT_EQ(read.value.has_value(), expected.has_value());
    if (read.value) {
      EXPECT_TRUE(*read.value == expected);
    }
  }
  // The boolean is expected as "True" with a capital, unlike its JSON spelling. The last case is a
  // JSON document of just two quotes, an empty string, which must read as present and not as
  // absent.
  struct Case {
    const char* json;
    std::optional<std::string> text;
  } cases[] = {{"17", "17"}, {"true", "True"}, {"2.5", "2.5"}, {R"("")", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto read = Json::Deserialize<OptionalText>(c.json);
    ASSERT_FALSE(read.failed()) << read.error;
    ASSERT_TRUE(read.value);
    EXPECT_TRUE(*read.value == c.text);
  }
}

}  // namespace
