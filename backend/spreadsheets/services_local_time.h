#pragma once

// The device's local time, as the questionnaire rows and the uploaded media records write it.

#include <functional>

#include "backend/json/schema.h"

namespace KestrionCommons::Services {

// The date type's local kind: the wall-clock time and its offset from UTC, written with the offset
// ("2021-05-04T10:20:30+10:00").
using LocalDateTime = orvo::DateTime;

// The local time now; the app uses the system's zone, tests give their own.
using LocalClock = std::function<LocalDateTime()>;
LocalDateTime SystemLocalNow();

}  // namespace KestrionCommons::Services
