/*
 * Checks the JSON layer's contract through tables of input and expected result: which texts parse,
 * how each scalar reader converts or refuses a value, and how dates, floats and strings are
 * written back. Most cases go through Parsed into one reader, with an empty optional or a null
 * pointer in the table meaning that ReadError must be thrown. The dates are also checked as a
 * round trip, since DateTimeText has to reproduce the offset form it was given.
 */
#include "backend/json/json_value.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "backend/json/schema.h"

namespace Json = KestrionCommons::Firebase::Json;

namespace {

// EXPECT_TRUE records a parse failure without stopping the test, so a null value is returned
// rather than dereferencing an empty optional.
Json::Value Parsed(const std::string& text) {
  std::string error;
  auto value = Json::Parse(text, error);
  EXPECT_TRUE(value) << error;
  return value ? *value : Json::Value();
}

TEST(JsonValue, ParseKeepsMemberOrderAndEveryDuplicate) {
  const auto value = Parsed(R"({"b":1,"a":{"z":[1,{"y":null}],"x":true},"b":2})");
  std::vector<std::string> keys;
  // Walks the underlying object storage because a look-up by key would yield just one of the two
  // "b" members. The first character of each dump tells them apart: 1, an opening brace, 2.
  for (const auto& [key, member] : value.get_ref<const Json::Value::object_t&>()) keys.push_back(key + Json::Dump(member).substr(0, 1));
  EXPECT_EQ(keys, (std::vector<std::string>{"b1", "a{", "b2"}));
  EXPECT_EQ(Json::Dump(value["a"]), R"({"z":[1,{"y":null}],"x":true})");
}

TEST(JsonValue, ParseRejectsWhatIsNotJson) {
  // Covers empty input, markup, a cut-off object, trailing text after a complete object and a
  // cut-off literal. Each must also leave an error text, since Parsed::failed() judges by that
  // text alone.
  for (const char* text : {"", "<html>error</html>", R"({"a":)", R"({"a":1}x)", "nul"}) {
    std::string error;
    EXPECT_FALSE(Json::Parse(text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

// A whole double loses its fraction ("2.0" gives "2"), flags are capitalised, and the largest
// unsigned 64-bit number must not pass through a signed or floating type.
TEST(JsonValue, TextsReadNumbersAndFlags) {
  struct Case {
    const char* json;
    const char* text;
  } cases[] = {
      {R"("12")", "12"},     {"12", "12"},          {"-3", "-3"},         {"1.5", "1.5"},
      {"2.0", "2"},          {"0.1", "0.1"},        {"1e20", "1E+20"},    {"true", "True"},
      {"18446744073709551615", "18446744073709551615"},
  };
  for (const auto& c : cases) EXPECT_EQ(Json::ReadText(Parsed(c.json)), c.text) << c.json;
  EXPECT_THROW(Json::ReadText(Parsed("{}")), Json::ReadError);
  EXPECT_THROW(Json::ReadText(Parsed("[]")), Json::ReadError);
}

// Integers treat numbers and texts differently: the number 2.5 rounds to 2 and 3.5 to 4, but the
// text "2.5" is refused. 2147483648 is one past the int32_t maximum, so it throws instead of
// wrapping.
TEST(JsonValue, NumbersReadTexts) {
  struct Case {
    const char* json;
    std::optional<int32_t> integer;
    std::optional<float> single;
  } cases[] = {
      {"7", 7, 7.0f},
      {R"("7")", 7, 7.0f},
      {R"(" -7 ")", -7, -7.0f},
      {R"("+4")", 4, 4.0f},
      {R"("2.5")", std::nullopt, 2.5f},
      {"2.5", 2, 2.5f},  // rounds half to even
      {"3.5", 4, 3.5f},
      {R"("1e3")", std::nullopt, 1000.0f},
      {R"("abc")", std::nullopt, std::nullopt},
      {R"("")", std::nullopt, std::nullopt},
      {"2147483648", std::nullopt, 2147483648.0f},
      {"true", std::nullopt, std::nullopt},
      {"null", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto value = Parsed(c.json);
    if (c.integer) {
      EXPECT_EQ(Json::ReadInt32(value), *c.integer) << c.json;
    } else {
      EXPECT_THROW(Json::ReadInt32(value), Json::ReadError) << c.json;
    }
    if (c.single) {
      EXPECT_FLOAT_EQ(Json::ReadFloat(value), *c.single) << c.json;
    } else {
      EXPECT_THROW(Json::ReadFloat(value), Json::ReadError) << c.json;
    }
  }
}

// Null is refused rather than read as false; a flag that may be missing needs an optional member.
TEST(JsonValue, FlagsReadTextsAndNumbers) {
  struct Case {
    const char* json;
    std::optional<bool> flag;
  } cases[] = {
      {"true", true}, {"false", false}, {R"("True")", true}, {R"(" false ")", false},
      {"1", true},    {"0", false},     {R"("yes")", std::nullopt}, {"null", std::nullopt},
  };
  for (const auto& c : cases) {
    if (c.flag) {
      EXPECT_EQ(Json::ReadBool(Parsed(c.json)), *c.flag) << c.json;
    } else {
      EXPECT_THROW(Json::ReadBool(Parsed(c.json)), Json::ReadError) << c.json;
    }
  }
}

TEST(JsonValue, DatesBothWays) {
  struct Case {
    const char* text;
    const char* written;  // nullptr: not a date
  } cases[] = {
      {"2024-05-01T13:04:05Z", "2024-05-01T13:04:05Z"},
      {"2024-05-01T13:04:05.1230000Z", "2024-05-01T13:04:05.123Z"},
      {"2024-05-01T13:04:05.0000001Z", "2024-05-01T13:04:05.0000001Z"},
      {"2024-05-01T13:04:05", "2024-05-01T13:04:05"},
      {"2024-05-01T15:04:05+02:00", "2024-05-01T15:04:05+02:00"},
      {"2024-05-01T15:04:05.5-03:30", "2024-05-01T15:04:05.5-03:30"},
      {"2024-05-01T15:04:05+00:00", "2024-05-01T15:04:05+00:00"},
      {"0001-01-01T00:00:00", "0001-01-01T00:00:00"},
      {"2024-02-30T00:00:00Z", nullptr},
      {"yesterday", nullptr},
  };
  for (const auto& c : cases) {
    const auto value = Json::Value(c.text);
    if (c.written) {
      EXPECT_EQ(Json::DateTimeText(Json::ReadDateTime(value)), c.written) << c.text;
    } else {
      EXPECT_THROW(Json::ReadDateTime(value), Json::ReadError) << c.text;
    }
  }
  // A default date is the first day of year 1 and has no suffix, as it is neither UTC nor tied to
  // an offset.
  EXPECT_EQ(Json::DateTimeText(Json::DateTime{}), "0001-01-01T00:00:00");
  EXPECT_THROW(Json::ReadDateTime(Parsed("20240501")), Json::ReadError);
}

TEST(JsonValue, FloatsAreWrittenInTheirShortestForm) {
  // Widening 0.1f to double directly would print 0.10000000149011612.
  EXPECT_EQ(Json::Dump(Json::WriteFloat(0.1f)), "0.1");
  EXPECT_EQ(Json::Dump(Json::WriteFloat(1.0f)), "1.0");
  EXPECT_EQ(Json::Dump(Json::WriteFloat(-45.25f)), "-45.25");
}

TEST(JsonValue, WrittenTextEscapesAndSurvivesBadBytes) {
  EXPECT_EQ(Json::Dump(Json::Value("say \"hi\"\\\n")), R"("say \"hi\"\\\n")");
  EXPECT_EQ(Json::Dump(Json::Value("caf\xc3\xa9")), "\"caf\xc3\xa9\"");
  // The byte 0xFF can never occur in UTF-8, so it becomes the three bytes of U+FFFD and the dump
  // does not throw.
  EXPECT_EQ(Json::Dump(Json::Value(std::string("a\xff"))), "\"a\xef\xbf\xbd\"");
}

}  // namespace
