#include "backend/spreadsheets/services_local_time.h"

#include <ctime>

#include "foundation/text_format.h"

namespace KestrionCommons::Services {

std::string LocalDateTime::ToText() const {
  std::string text = orvo::text::FormatDateTime(value, "yyyy-MM-dd'T'HH:mm:ss.FFFFFFF");
  if (!offsetSeconds) return text;
  const int32_t minutes = (*offsetSeconds < 0 ? -*offsetSeconds : *offsetSeconds) / 60;
  const auto two = [](int32_t n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); };
  return text + (*offsetSeconds < 0 ? "-" : "+") + two(minutes / 60) + ":" + two(minutes % 60);
}

std::optional<LocalDateTime> LocalDateTime::FromText(const std::string& text) {
  std::string local = text;
  std::optional<int32_t> offset;
  if (!local.empty() && local.back() == 'Z') {
    offset = 0;
    local.pop_back();
  } else if (local.size() > 6 && (local[local.size() - 6] == '+' || local[local.size() - 6] == '-') &&
             local[local.size() - 3] == ':') {
    const std::string zone = local.substr(local.size() - 6);
    for (std::size_t i : {1u, 2u, 4u, 5u}) {
      if (zone[i] < '0' || zone[i] > '9') return std::nullopt;
    }
    const int32_t hours = (zone[1] - '0') * 10 + (zone[2] - '0');
    const int32_t minutes = (zone[4] - '0') * 10 + (zone[5] - '0');
    if (hours > 14 || minutes > 59) return std::nullopt;
    offset = (zone[0] == '-' ? -1 : 1) * (hours * 3600 + minutes * 60);
    local.resize(local.size() - 6);
  }
  const auto parsed = orvo::text::ParseIso8601(local);
  if (!parsed) return std::nullopt;
  return LocalDateTime{orvo::DateTime{parsed->ticks, orvo::DateTimeKind::Unspecified}, offset};
}

LocalDateTime SystemLocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const auto offset = static_cast<int32_t>(local.tm_gmtoff);
  orvo::DateTime time = Firebase::Json::AddSeconds(Firebase::Json::UtcNow(), offset);
  time.kind = orvo::DateTimeKind::Unspecified;
  return {time, offset};
}

}  // namespace KestrionCommons::Services
