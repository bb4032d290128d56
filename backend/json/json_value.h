#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/date_time.h"

namespace KestrionCommons::Firebase::Json {

// Objects keep the member order of the text they were read from or the order they were written in.
using Value = nlohmann::ordered_json;

using DateTime = orvo::DateTime;

// A value that cannot be converted to its member's type. Thrown inside the reader only and
// turned into an error text at its entry points.
class ReadError : public std::runtime_error {
 public:
  explicit ReadError(std::string message) : std::runtime_error(message), message_(std::move(message)) {}
  void Within(std::string_view key);
  std::string Describe() const;

 private:
  std::string message_;
  std::vector<std::string> path_;  // innermost first
};

// Parses without checking duplicate keys (the reader takes the last one) in time linear in the text.
std::optional<Value> Parse(std::string_view text, std::string& error);

// Compact text; text that is not valid UTF-8 is written with replacement characters.
std::string Dump(const Value& value);

// Conversions of the reader: numbers and texts both ways, dates from their ISO text.
std::string ReadText(const Value& value);
int32_t ReadInt32(const Value& value);
int64_t ReadInt64(const Value& value);
float ReadFloat(const Value& value);
double ReadDouble(const Value& value);
bool ReadBool(const Value& value);
DateTime ReadDateTime(const Value& value);
// ISO 8601 with up to seven fraction digits, trailing zeros dropped, "Z" for UTC, the offset for a
// local time.
std::string DateTimeText(const DateTime& value);
DateTime UtcNow();
DateTime AddSeconds(const DateTime& value, double seconds);
// Numbers and flags that are optional also read an empty text as absent.
bool IsAbsent(const Value& value);

// A float in the invariant number form (surrounding blanks and a leading "+" allowed).
std::optional<float> ParseFloat(std::string_view text);

// Floats are written through their shortest text so 0.1f is written as 0.1.
Value WriteFloat(float value);

// Text form of a double in the invariant round-trip format.
std::string DoubleText(double value);

}  // namespace KestrionCommons::Firebase::Json
