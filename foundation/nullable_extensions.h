#pragma once

#include <concepts>
#include <optional>
#include <type_traits>

namespace KRCommonLib {

class NullableExtensions {
 public:
  // The slot's value, computed into it on the first call only.
  template <class T, class F>
    requires std::invocable<F&> && std::convertible_to<std::invoke_result_t<F&>, T>
  static T& Cached(std::optional<T>& slot, F&& computation) {
    if (!slot) slot.emplace(computation());
    return *slot;
  }
};

}  // namespace KRCommonLib
