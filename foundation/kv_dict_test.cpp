/*
 * Exercises a map from int to string through its saved list: pairs go into _items, a rebuild
 * follows, and lookups are compared. The last test goes in through Fields instead, with a visitor
 * that plays the part of a scene loader.
 */
#include "foundation/kv_dict.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ColorPair : KRCommonLib::KvPair<int, std::string> {};
struct ColorMap : KRCommonLib::KvDict<ColorPair, int, std::string> {};

ColorMap Loaded(std::initializer_list<std::pair<int, std::string>> saved) {
  ColorMap map;
  for (const auto& [k, v] : saved) map._items.push_back(ColorPair::Create<ColorPair>(k, v));
  map.OnAfterDeserialize();
  return map;
}

TEST(KvDict, RepeatedKeyKeepsLastValueAndCollapsesOnSave) {
  // The third pair finds key 1 at position 0, so green replaces red there and 1 stays ahead of 2.
  ColorMap map = Loaded({{1, "red"}, {2, "blue"}, {1, "green"}});
  EXPECT_EQ(map.Count(), 2u);
  EXPECT_EQ(map[1], "green");
  EXPECT_EQ(map[2], "blue");
  // The two Keys() calls make separate views of the same entries, so their iterators form one
  // range.
  std::vector<int> keys(map.Keys().begin(), map.Keys().end());
  EXPECT_EQ(keys, (std::vector<int>{1, 2}));

  map.OnBeforeSerialize();
  ASSERT_EQ(map._items.size(), 2u);
  EXPECT_EQ(map._items[0].Key(), 1);
  EXPECT_EQ(map._items[0].Value(), "green");
  EXPECT_EQ(map._items[1].Key(), 2);
}

TEST(KvDict, MissingKeys) {
  ColorMap empty = Loaded({});
  // Filled beforehand to show that a miss resets the output rather than leaving it alone.
  std::string value = "stale";
  EXPECT_EQ(empty.Count(), 0u);
  EXPECT_FALSE(empty.ContainsKey(1));
  EXPECT_FALSE(empty.TryGetValue(1, value));
  EXPECT_EQ(value, "");

  ColorMap map = Loaded({{1, "red"}});
  EXPECT_THROW(map[7], std::out_of_range);
  EXPECT_FALSE(map.TryGetValue(7, value));
  EXPECT_TRUE(map.TryGetValue(1, value));
  EXPECT_EQ(value, "red");
}

TEST(KvDict, ReloadReplacesContent) {
  ColorMap map = Loaded({{1, "red"}});
  // Assigning the list does not touch the map; lookups change once OnAfterDeserialize has run.
  map._items = {ColorPair::Create<ColorPair>(5, "teal")};
  map.OnAfterDeserialize();
  EXPECT_FALSE(map.ContainsKey(1));
  EXPECT_EQ(map[5], "teal");
}

// A visitor that writes the saved list the way a scene loader does.
struct ListLoader : engine::FieldVisitor {
  std::vector<std::pair<int, std::string>> pairs;
  // Set by the loop in OnList and read by OnValue to know which pair is being filled.
  std::size_t index = 0;
  void OnList(std::string_view, engine::ListSlot& slot) override {
    slot.Resize(pairs.size());
    for (index = 0; index < pairs.size(); ++index) slot.VisitElement(index, *this);
  }
  void OnStruct(std::string_view, engine::StructSlot& slot) override { slot.Visit(*this); }
  void OnValue(std::string_view name, engine::FieldValue value) override {
    // The variant holds a pointer to the field itself, so writing through it fills the element.
    if (name == "_key") *std::get<std::int32_t*>(value) = pairs[index].first;
    if (name == "_value") *std::get<std::string*>(value) = pairs[index].second;
  }
};

TEST(KvDict, SceneDataFillsTheMap) {
  ColorMap map;
  ListLoader loader;
  loader.pairs = {{3, "red"}, {3, "blue"}};
  map.Fields(loader);
  EXPECT_EQ(map.Count(), 1u);
  EXPECT_EQ(map[3], "blue");
}

}  // namespace
