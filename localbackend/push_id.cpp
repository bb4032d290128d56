#include "push_id.h"

namespace localbackend {

namespace {
// Ordered by ASCII value, so keys compare like the times they encode.
constexpr char kAlphabet[] = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
}  // namespace

PushIdGenerator::PushIdGenerator(Random random) : random_(std::move(random)) {}

std::string PushIdGenerator::Next(std::int64_t now_ms) {
  std::lock_guard lock(mutex_);
  // A clock that steps back must not break the ordering.
  if (now_ms < last_ms_) now_ms = last_ms_;
  const bool same_ms = now_ms == last_ms_;
  last_ms_ = now_ms;

  std::string id(20, '-');
  std::int64_t t = now_ms;
  for (int i = 7; i >= 0; --i) {
    id[i] = kAlphabet[t % 64];
    t /= 64;
  }
  if (!same_ms) {
    for (int& digit : last_random_) digit = static_cast<int>(random_() % 64);
  } else {
    int i = 11;
    while (i >= 0 && last_random_[i] == 63) last_random_[i--] = 0;
    if (i >= 0) ++last_random_[i];
  }
  for (int i = 0; i < 12; ++i) id[8 + i] = kAlphabet[last_random_[i]];
  return id;
}

}  // namespace localbackend
