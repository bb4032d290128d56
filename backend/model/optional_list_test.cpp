/*
 * Checks that the two optional list types behave like an optional vector of strings, which serves
 * as the reference throughout. One table of cases is run through construction, copying, moving,
 * assignment and JSON, and a shared helper compares each result with the expected vector. Further
 * tests cover equality, changes in place, a copy that throws midway and the errors of the JSON
 * reader. The throwing test relies on a static counter that has to be set before the copies it
 * limits.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "backend/model/audio_visual.h"
#include "backend/model/optional_list.h"
#include "backend/model/optional_text_list.h"

namespace Json = KestrionCommons::Firebase::Json;
using KestrionCommons::Firebase::Model::CategoryId;
using KestrionCommons::Firebase::Model::OptionalList;
using KestrionCommons::Firebase::Model::OptionalTextList;

namespace {

using Texts = std::optional<std::vector<std::string>>;

// Absent, present but empty, and items: empty texts, bytes a C string would cut short, long texts.
const Texts kLists[] = {
    std::nullopt,
    std::vector<std::string>{},
    std::vector<std::string>{""},
    std::vector<std::string>{"m-thumb"},
    std::vector<std::string>{"a", "", std::string("zero\0inside", 11), std::string(300, 'x'), "ünïcödé"},
};

// Labels a case in failure traces, for example 1 items: "m-thumb". Texts are appended as
// std::string, so one with an embedded zero byte is not cut short.
std::string Describe(const Texts& list) {
  if (!list) return "absent";
  std::string out = std::to_string(list->size()) + " items:";
  for (const auto& text : *list) out += " \"" + text + "\"";
  return out;
}

// What a list holds, as the old optional vector would hold it.
template <class List>
Texts Held(const List& list) {
  // Absence is passed on as such, so a list that turned from absent into empty still fails the
  // comparison.
  if (!list) return std::nullopt;
  std::vector<std::string> texts;
  for (const auto& text : *list) texts.emplace_back(text);
  return texts;
}

// Checks the same content through each access path: iteration, index, at, front and back. The
// return and the size assertion come before the indexed reads, because an absent list may not be
// dereferenced and a shorter one may not be indexed up to the expected size.
template <class List>
void ExpectHolds(const List& list, const Texts& expected) {
  EXPECT_EQ(list.has_value(), expected.has_value());
  // Only the text list is asked for first(), which has to give nothing both for an absent list and
  // for an empty one.
  if constexpr (std::is_same_v<List, OptionalTextList>) {
    const bool entries = expected && !expected->empty();
    EXPECT_EQ(list.first(), entries ? std::optional<std::string_view>(expected->front()) : std::nullopt);
  }
  EXPECT_EQ(Held(list), expected);
  if (!expected) return;
  ASSERT_EQ(list->size(), expected->size());
  EXPECT_EQ(list->empty(), expected->empty());
  for (std::size_t i = 0; i < expected->size(); ++i) {
    // Converting to std::string lets the same line compare the entries of both list types.
    EXPECT_EQ(std::string((*list)[i]), (*expected)[i]);
    EXPECT_EQ(std::string(list->at(i)), (*expected)[i]);
  }
  // The index equal to the size is the first invalid one; for an empty list that is 0.
  EXPECT_THROW((void)list->at(expected->size()), std::out_of_range);
  if (!expected->empty()) {
    EXPECT_EQ(std::string(list->front()), expected->front());
    EXPECT_EQ(std::string(list->back()), expected->back());
  }
}

// Both list types hold every case through construction, copies, moves and assignment over any other case.
template <class List>
void KeepsEveryCase() {
  for (const auto& expected : kLists) {
    SCOPED_TRACE(Describe(expected));
    const List list(expected);
    ExpectHolds(list, expected);

    List copy(list);
    ExpectHolds(copy, expected);
    EXPECT_TRUE(copy == list);
    List moved(std::move(copy));
    ExpectHolds(moved, expected);
    EXPECT_FALSE(copy.has_value());  // NOLINT: a moved-from list reads as absent

    // Pairs each old content with each new one, so assignment also runs from absent to filled,
    // from filled to absent and between lists of different sizes. The first target takes a copy
    // assignment, the second a move from a temporary.
    for (const auto& before : kLists) {
      List target(before);
      target = list;
      ExpectHolds(target, expected);
      List other(before);
      other = List(list);
      ExpectHolds(other, expected);
      // Equality has to agree with the optional vector's, where absent equals only absent.
      EXPECT_EQ(List(before) == list, before == expected);
    }
    moved = moved;  // NOLINT: self-assignment keeps the items
    ExpectHolds(moved, expected);
    moved.reset();
    ExpectHolds(moved, std::nullopt);
  }
}

TEST(OptionalLists, KeepEveryListAndItsAbsenceThroughCopiesMovesAndAssignment) {
  {
    // The braces end this trace before the next list type runs, so its failures do not carry the
    // wrong label.
    SCOPED_TRACE("text list");
    KeepsEveryCase<OptionalTextList>();
  }
  {
    SCOPED_TRACE("record list");
    KeepsEveryCase<OptionalList<std::string>>();
  }
}

TEST(OptionalLists, AbsentDiffersFromEmptyAndFromEveryVector) {
  const OptionalTextList absent;
  const OptionalTextList empty(std::vector<std::string>{});
  EXPECT_FALSE(absent == empty);
  EXPECT_FALSE(absent == std::vector<std::string>{});
  EXPECT_TRUE(empty == std::vector<std::string>{});
  EXPECT_TRUE(OptionalTextList({"a", "b"}) == (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(OptionalTextList({"a", "b"}) == (std::vector<std::string>{"a"}));
  // The joined characters are the same in both lists, so this fails if equality ignores where one
  // entry ends and the next begins.
  EXPECT_FALSE(OptionalTextList({"ab"}) == (std::vector<std::string>{"a", "b"}));

  const OptionalList<std::string> none;
  // The fallback replaces only an absent list; a present but empty one stays empty.
  EXPECT_EQ(none.value_or({"fallback"}), std::vector<std::string>{"fallback"});
  EXPECT_EQ(OptionalList<std::string>(std::vector<std::string>{}).value_or({"fallback"}), std::vector<std::string>{});

  std::ostringstream out;
  out << absent << " " << empty << " " << OptionalTextList({"t1", "t2"});
  // The outer parentheses belong to the raw string, so the expected text starts with (absent),
  // followed by [] for the empty list.
  EXPECT_EQ(out.str(), R"((absent) [] ["t1", "t2"])");
}

TEST(OptionalLists, ItemsChangeInPlace) {
  OptionalList<CategoryId> categories(std::vector<CategoryId>(2));
  categories->front().category = "c1";
  (*categories)[1].uniqueKey = "k2";
  // Fills in k1 only where no key is set, so the second entry keeps its k2.
  for (auto& entry : *categories) entry.uniqueKey = entry.uniqueKey.value_or("k1");
  EXPECT_EQ(categories->at(0).category, "c1");
  EXPECT_EQ(categories->at(0).uniqueKey, "k1");
  EXPECT_EQ(categories->back().uniqueKey, "k2");
}

// A copy that fails part way leaves no block behind (the sanitized build checks the leak).
struct Fragile {
  // Number of copies that may still succeed: with n, the copy after the nth throws. It is shared
  // by all instances, so each phase of a test sets it anew.
  static inline int copiesLeft = 0;
  // Forty characters exceed the usual small-string buffers, so an item that is not destroyed also
  // leaks its text.
  std::string text = std::string(40, 'f');
  Fragile() = default;
  // Declaring this constructor leaves the type without a move constructor, so moving an item
  // copies it and uses up the counter too.
  Fragile(const Fragile& other) : text(other.text) {
    if (copiesLeft-- == 0) throw std::runtime_error("copy failed");
  }
  Fragile& operator=(const Fragile&) = default;
};

TEST(OptionalLists, AFailedCopyLeavesTheTargetAsItWas) {
  const std::vector<Fragile> items(3);
  // Three copies build the list and one more builds the target, whose item is copied out of the
  // temporary vector.
  Fragile::copiesLeft = 4;
  const OptionalList<Fragile> list(items);
  OptionalList<Fragile> target(std::vector<Fragile>(1));
  Fragile::copiesLeft = 1;  // the second of the three copies fails
  // Copy assignment builds the new list as a temporary first, so the throw comes before the target
  // gives up its block.
  EXPECT_THROW(target = list, std::runtime_error);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->size(), 1u);
}

TEST(OptionalLists, JsonFormKeepsNullApartFromEmptyAndRoundTrips) {
  for (const auto& expected : kLists) {
    SCOPED_TRACE(Describe(expected));
    const Json::Value texts = Json::ToValue(OptionalTextList(expected));
    const Json::Value records = Json::ToValue(OptionalList<std::string>(expected));
    EXPECT_EQ(texts, Json::ToValue(expected));  // the form the old optional vector wrote
    EXPECT_EQ(records, texts);

    auto readTexts = Json::FromValue<OptionalTextList>(texts);
    auto readRecords = Json::FromValue<OptionalList<std::string>>(records);
    ASSERT_FALSE(readTexts.failed()) << readTexts.error;
    ASSERT_FALSE(readRecords.failed()) << readRecords.error;
    // A null document reads as nothing at all, an array as that list.
    EXPECT_EQ(readTexts.value.has_value(), expected.has_value());
    if (readTexts.value) ExpectHolds(*readTexts.value, expected);
    if (readRecords.value) ExpectHolds(*readRecords.value, expected);
  }

  const auto categories = Json::Deserialize<OptionalList<CategoryId>>(
      R"([{"uniqueKey":"k1","category":"c1"},{"category":"c2"}])");
  ASSERT_FALSE(categories.failed()) << categories.error;
  // The second entry had no uniqueKey, and an absent text is written as null, so the output
  // differs from the input there.
  EXPECT_EQ(Json::Dump(Json::ToValue(*categories.value)),
            R"([{"uniqueKey":"k1","category":"c1"},{"uniqueKey":null,"category":"c2"}])");
}

TEST(OptionalLists, JsonEntriesReadAsTheOldListsReadThem) {
  struct Case {
    const char* json;
    Texts texts;       // what a text list holds; nothing when it fails
    const char* error;  // the reader's error, the same for both kinds of list
  } cases[] = {
      {R"(["a",17,true,2.5,null])", std::vector<std::string>{"a", "17", "True", "2.5", ""}, ""},
      {R"([])", std::vector<std::string>{}, ""},
      {R"("m-thumb")", std::nullopt, "Cannot read a JSON string into a list."},
      {R"({"0":"a"})", std::nullopt, "Cannot read a JSON object into a list."},
      {R"(["a",{"b":1}])", std::nullopt, "Unexpected object when reading a text."},
  };
  // Scalars are read into texts, so 17 becomes "17" and true becomes "True", while null gives an
  // empty text. An object inside the array fails the whole list, even after a good first entry.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto texts = Json::Deserialize<OptionalTextList>(c.json);
    const auto records = Json::Deserialize<OptionalList<std::string>>(c.json);
    const auto old = Json::Deserialize<std::optional<std::vector<std::string>>>(c.json);
    EXPECT_EQ(texts.error, old.error);
    EXPECT_EQ(records.error, old.error);
    // Searches for a fragment because the full message may hold more; the exact text is compared
    // with the optional vector's error above.
    EXPECT_NE(texts.error.find(c.error), std::string::npos) << texts.error;
    if (c.texts) {
      // Stops here if either read gave no value, since both are dereferenced next.
      ASSERT_TRUE(texts.value && records.value);
      ExpectHolds(*texts.value, c.texts);
      ExpectHolds(*records.value, c.texts);
    } else {
      EXPECT_FALSE(texts.value);
    }
  }
}

}  // namespace
