/*
 * Gets the device's local time by shifting UTC by the offset localtime_r reports for this moment,
 * daylight saving included.
 */
#include "backend/spreadsheets/services_local_time.h"

#include <ctime>

namespace KestrionCommons::Services {

LocalDateTime SystemLocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const auto offset = static_cast<int32_t>(local.tm_gmtoff);
  return orvo::DateTime::Local(Firebase::Json::AddSeconds(Firebase::Json::UtcNow(), offset).ticks, offset);
}

}  // namespace KestrionCommons::Services
