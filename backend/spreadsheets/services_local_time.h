#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "backend/json/schema.h"

namespace KestrionCommons::Services {

// A local date-time with the offset of the local zone from UTC it was taken with. Written as
// ISO 8601 with the offset ("2021-05-04T10:20:30+10:00"); without an offset, with no zone.
struct LocalDateTime {
  orvo::DateTime value;  // the local wall-clock time, kind unspecified
  std::optional<int32_t> offsetSeconds;

  std::string ToText() const;
  // Empty when the text is not such a date-time.
  static std::optional<LocalDateTime> FromText(const std::string& text);
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// The local time now; the app uses the system's zone, tests give their own.
using LocalClock = std::function<LocalDateTime()>;
LocalDateTime SystemLocalNow();

}  // namespace KestrionCommons::Services

namespace KestrionCommons::Firebase::Json {

template <>
struct Codec<Services::LocalDateTime> {
  static void Read(const Value& json, Services::LocalDateTime& out) {
    auto parsed = json.is_string() ? Services::LocalDateTime::FromText(json.get_ref<const std::string&>()) : std::nullopt;
    if (!parsed) throw ReadError("Could not convert " + std::string(json.type_name()) + " to a local date-time.");
    out = *parsed;
  }
  static void Write(Value& out, const Services::LocalDateTime& value, WriteMode) { out = value.ToText(); }
};

}  // namespace KestrionCommons::Firebase::Json
