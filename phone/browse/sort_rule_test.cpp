/*
 * Checks the sort rules on small in-memory lists, without a scene. Item builds a video with an id
 * and the fields that the options compare, SortItems orders the list, and Ids reduces the result
 * to a row of ids to compare with the expected one.
 */
#include "phone/browse/sort_rule.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvoMobilePlayer::UI;

std::shared_ptr<Video> Item(const char* id, std::optional<std::string> title, std::optional<std::string> views = {},
                            long long modifiedTicks = 0) {
  auto v = std::make_shared<Video>();
  v->id = id;
  v->title = std::move(title);
  v->views = std::move(views);
  // LastModified reads the date through meta, so it has to exist before the ticks can be stored.
  v->meta.emplace();
  v->meta->lastModifiedDate.ticks = modifiedTicks;
  return v;
}

std::vector<std::string> Ids(const List<Video>& items) {
  std::vector<std::string> ids;
  for (const auto& item : items) ids.push_back(*item->id);
  return ids;
}

TEST(SortRule, OrdersByEachOption) {
  const List<Video> items = {Item("b", "banana", "9", 30), Item("A", "Apple", "100", 10), Item("c", "cherry", "10", 20)};
  const struct {
    SortOption option;
    std::vector<std::string> ids;
  } cases[] = {
      {SortOption::TitleAscending, {"A", "b", "c"}},
      {SortOption::TitleDescending, {"c", "b", "A"}},
      {SortOption::LastModifiedAscending, {"A", "c", "b"}},
      {SortOption::LastModifiedDescending, {"b", "c", "A"}},
      // Counts compare as numbers: 100, 10, 9 (as text they would read 9, 100, 10).
      {SortOption::Views, {"A", "c", "b"}},
      // No option on keeps the list as it came.
      {SortOption::None, {"b", "A", "c"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Ids(SortItems(items, c.option)), c.ids) << static_cast<int>(c.option);
}

TEST(SortRule, TitlesCompareInDictionaryOrderAndEqualKeysKeepTheirOrder) {
  // A lower-case first letter sits among the upper-case ones; a missing title comes first.
  const List<Video> items = {Item("1", "Zebra"), Item("2", "apple"), Item("3", std::nullopt), Item("4", "Mango"),
                             Item("5", "mango")};
  // Plain byte order would put Mango and Zebra before apple. Here letters are compared first, and
  // case settles only the pair mango and Mango, which gives 3, 2, 5, 4, 1.
  EXPECT_EQ(Ids(SortItems(items, SortOption::TitleAscending)), (std::vector<std::string>{"3", "2", "5", "4", "1"}));
  const List<Video> same = {Item("x", "Same"), Item("y", "Same"), Item("z", "Same")};
  for (auto option : {SortOption::TitleAscending, SortOption::TitleDescending}) {
    // Descending must not reverse equal titles: sorting upwards and then reversing would give z,
    // y, x.
    EXPECT_EQ(Ids(SortItems(same, option)), (std::vector<std::string>{"x", "y", "z"}));
  }
}

TEST(SortRule, ViewCountsThatAreNoNumberSortBelowEveryCount) {
  EXPECT_EQ(ViewCount("41"), 41);
  EXPECT_EQ(ViewCount(std::nullopt), -1);
  EXPECT_EQ(ViewCount("many"), -1);
  EXPECT_EQ(ViewCount("12a"), -1);
  // The item without views stands first in the input and moves back because -1 is below 0. Were
  // both counted as 0, the stable sort would leave it in front.
  const List<Video> items = {Item("none", "a", std::nullopt), Item("zero", "b", "0")};
  EXPECT_EQ(Ids(SortItems(items, SortOption::Views)), (std::vector<std::string>{"zero", "none"}));
}

}  // namespace
