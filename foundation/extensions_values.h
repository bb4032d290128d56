#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace KestrionCommons::Utils::Extensions {

class GenericExtensions {
 public:
  // Stores the new value unless it equals the variable's (two empty values are equal); true when stored.
  template <class T>
    requires std::equality_comparable<T>
  static bool IfDiffSet(const T& newValue, T& variable) {
    if (newValue == variable) return false;
    variable = newValue;
    return true;
  }

  // A deep copy through the value's JSON text.
  template <class T>
  static T Clone(const T& value) {
    return nlohmann::json::parse(nlohmann::json(value).dump()).template get<T>();
  }
};

class ArrayExtensions {
 public:
  // The element after `current`, wrapping to the first; the array must not be empty.
  template <class T>
  static T& Next(std::span<T> array, std::size_t current) {
    return array[current + 1 < array.size() ? current + 1 : 0];
  }
  template <class T>
  static void ForEach(std::span<T> array, const std::function<void(T&)>& action) {
    for (T& element : array) action(element);
  }
};

class IEnumerableExtensions {
 public:
  // For n from the count down to 1, swaps element 0 with element random(n), a number in [0, n).
  template <class T, class Random>
    requires std::invocable<Random&, int>
  static void Shuffle(std::vector<T>& list, Random&& random) {
    for (int n = static_cast<int>(list.size()); n >= 1; --n) Swap(list, 0, static_cast<std::size_t>(random(n)));
  }
  template <class T>
  static void Swap(std::vector<T>& list, std::size_t i, std::size_t j) {
    using std::swap;
    swap(list[i], list[j]);
  }
};

class BoolExtensions {
 public:
  static constexpr int ToInt(bool value) { return value ? 1 : 0; }
};

}  // namespace KestrionCommons::Utils::Extensions
