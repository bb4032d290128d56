// The galleries' order, as the sort sheet's toggles choose it.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/date_time.h"
#include "phone/framework/catalogue_types.h"

namespace OrvoMobilePlayer::UI {

enum class SortOption { None, TitleAscending, TitleDescending, LastModifiedAscending, LastModifiedDescending, Views };

// Dictionary order: letters compared without case first, then lower case before upper case; a missing
// title sorts before every title. Negative, zero or positive.
int CompareTitles(std::optional<std::string_view> a, std::optional<std::string_view> b);
// The view count as a number (a count that is not a number counts as -1, below every count).
long long ViewCount(std::optional<std::string_view> views);
orvo::DateTime LastModified(const AudioVisual& item);

// Orders a copy of the items stably by the option; None keeps the given order.
template <class T>
List<T> SortItems(const List<T>& items, SortOption option) {
  List<T> sorted = items;
  auto by = [&](auto less) { std::stable_sort(sorted.begin(), sorted.end(), less); };
  switch (option) {
    case SortOption::None: break;
    case SortOption::TitleAscending:
      by([](const auto& a, const auto& b) { return CompareTitles(a->title.optional_view(), b->title.optional_view()) < 0; });
      break;
    case SortOption::TitleDescending:
      by([](const auto& a, const auto& b) { return CompareTitles(a->title.optional_view(), b->title.optional_view()) > 0; });
      break;
    case SortOption::LastModifiedAscending:
      by([](const auto& a, const auto& b) { return LastModified(*a) < LastModified(*b); });
      break;
    case SortOption::LastModifiedDescending:
      by([](const auto& a, const auto& b) { return LastModified(*a) > LastModified(*b); });
      break;
    case SortOption::Views:
      by([](const auto& a, const auto& b) { return ViewCount(a->views.optional_view()) > ViewCount(b->views.optional_view()); });
      break;
  }
  return sorted;
}

}  // namespace OrvoMobilePlayer::UI
