#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace localbackend {

// Time-ordered child keys as the database makes them for POST: 8 characters of milliseconds,
// 12 random characters; keys made in the same millisecond count the random part up, so the keys
// sort in the order they were made.
class PushIdGenerator {
 public:
  using Random = std::function<std::uint32_t()>;  // uniform 32-bit values
  explicit PushIdGenerator(Random random);

  std::string Next(std::int64_t now_ms);

 private:
  std::mutex mutex_;
  Random random_;
  std::int64_t last_ms_ = -1;
  int last_random_[12] = {};
};

}  // namespace localbackend
