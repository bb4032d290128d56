/*
 * Exercises the static catalogue readers against a real backend client whose maps are filled by
 * hand from small JSON records. The fixture puts client and library on one object and steps the
 * engine once; each test then fills the maps, or leaves them empty, and compares the ids that come
 * back. The record data is chosen so that map order, editor order and approval each give a
 * different answer, which shows the rule a list follows.
 */
#include "backend/library/content_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/json/schema.h"
#include "testing/engine_harness.h"

using OrvoVRPlayer::Library::OrvoPlayerLibrary;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
namespace Model = KestrionCommons::Firebase::Model;
namespace Json = KestrionCommons::Firebase::Json;
using json = nlohmann::ordered_json;  // insertion order is the catalogue order

namespace {

// Records pass through the real JSON reader, so the tests see the same defaults and absent members
// as a database reply would give. The function must return void for ASSERT_FALSE, which leaves
// only this helper: the calling test goes on with the records stored so far.
template <class R>
void Fill(Model::RecordMap<R>& map, const json& records) {
  for (const auto& [id, record] : records.items()) {
    auto parsed = Json::Deserialize<std::shared_ptr<R>>(record.dump());
    ASSERT_FALSE(parsed.failed()) << parsed.error;
    map.Set(id, *parsed.value);
  }
}

// Reduces records to their ids so that order and content are compared at once; a record without an
// id shows up as "?" instead of throwing.
template <class R>
std::vector<std::string> Ids(const std::vector<std::shared_ptr<R>>& records) {
  std::vector<std::string> ids;
  for (const auto& record : records) ids.push_back(record->id.value_or("?"));
  return ids;
}

// Builds a reference list with one entry, for example uniqueKey "v1c2" and category "c2" for v1 in
// c2.
json Cat(const std::string& id, const std::string& category) {
  return json::array({{{"uniqueKey", id + category}, {"category", category}}});
}

// A client with no connectivity probe makes no request: the catalogue is what the test puts in.
class ContentLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& object = harness.scene().CreateObject("Backend");
    client = &object.AddComponent<FirebaseDatabaseOrvovr>();
    library = &object.AddComponent<OrvoPlayerLibrary>();
    harness.Step();
  }

  // Videos name c2 first (no order) and c1; 360 images name c3 and c1 (both ordered).
  void FillCatalogue(bool firstVideoCategoryOrdered) {
    // Only c2 varies between the two modes: it has no order, or order 5, which places it after c1
    // with order 1.
    json c2 = {{"id", "c2"}, {"title", "Second"}};
    if (firstVideoCategoryOrdered) c2["order"] = 5;
    Fill(client->categoryCollection, {{"c2", c2},
                                      {"c1", {{"id", "c1"}, {"title", "First"}, {"order", 1}}},
                                      {"c3", {{"id", "c3"}, {"title", "Third"}, {"order", 0}}},
                                      {"c9", {{"id", "c9"}, {"title", "Unused"}, {"order", 9}}}});
    // v2 is unapproved and is the only video that names c1, so c1 appears among the video
    // categories only if unapproved videos count.
    Fill(client->videosCollection,
         {{"v1", {{"id", "v1"}, {"approved", true}, {"categories", Cat("v1", "c2")}, {"tags", json::array({{{"tag", "t1"}}})}}},
          {"v2", {{"id", "v2"}, {"approved", false}, {"categories", Cat("v2", "c1")}}},
          {"v3", {{"id", "v3"}, {"approved", true}, {"categories", Cat("v3", "c2")}}}});
    // i2 is unapproved and shares the lowest order, 1, with i4, so a missing approval filter would
    // show at the front of the sorted list.
    Fill(client->imagesCollection,
         {{"i1", {{"id", "i1"}, {"approved", true}, {"order", 3}, {"categories", Cat("i1", "c3")}}},
          {"i2", {{"id", "i2"}, {"approved", false}, {"order", 1}, {"categories", Cat("i2", "c3")}}},
          {"i3", {{"id", "i3"}, {"approved", true}, {"order", 2}, {"stereoscopic", true}, {"categories", Cat("i3", "c1")}}},
          {"i4", {{"id", "i4"}, {"approved", true}, {"order", 1}, {"categories", Cat("i4", "c3")}}}});
    Fill(client->tagsCollection, {{"t2", {{"id", "t2"}, {"order", 1}}}, {"t1", {{"id", "t1"}, {"order", 2}}}});
  }

  // The harness owns the scene; the two pointers below only refer to components inside it.
  testing_support::EngineHarness harness;
  FirebaseDatabaseOrvovr* client = nullptr;
  OrvoPlayerLibrary* library = nullptr;
};

// Without an order on c2 both lists keep the category map's sequence c2, c1, c3, c9, so
// environments give c1, c3 although their orders are 1 and 0. Once c2 has order 5, both are
// sorted: c1 (1), c2 (5) and c3 (0), c1 (1).
TEST_F(ContentLibraryTest, CategoryListsAreSortedOnlyWhenTheFirstVideoCategoryHasAnOrder) {
  struct Case {
    bool ordered;
    std::vector<std::string> withVideos;
    std::vector<std::string> withEnvironments;
  };
  for (const Case& c : {Case{false, {"c2", "c1"}, {"c1", "c3"}}, Case{true, {"c1", "c2"}, {"c3", "c1"}}}) {
    // Both cases use the same client, so the maps are emptied to keep the first case's records out
    // of the second.
    client->categoryCollection.clear();
    client->videosCollection.clear();
    client->imagesCollection.clear();
    FillCatalogue(c.ordered);
    EXPECT_EQ(Ids(OrvoPlayerLibrary::GetCategoriesWithVideos()), c.withVideos) << c.ordered;
    EXPECT_EQ(Ids(OrvoPlayerLibrary::GetCategoriesWithEnvironments()), c.withEnvironments) << c.ordered;
  }
  // The backend's own map keeps its order.
  EXPECT_EQ(client->categoryCollection.begin()->first, "c2");
}

TEST_F(ContentLibraryTest, ListsFollowTheirOwnOrderRules) {
  FillCatalogue(false);
  EXPECT_EQ(Ids(OrvoPlayerLibrary::GetVideos()), (std::vector<std::string>{"v1", "v2", "v3"}));
  // i2 is dropped as unapproved, and the rest sort by order: i4 (1), i3 (2), i1 (3).
  EXPECT_EQ(Ids(OrvoPlayerLibrary::GetImages360()), (std::vector<std::string>{"i4", "i3", "i1"}));
  EXPECT_EQ(Ids(OrvoPlayerLibrary::GetStereoscopicImages360()), (std::vector<std::string>{"i3"}));
  EXPECT_EQ(Ids(OrvoPlayerLibrary::GetAllTags()), (std::vector<std::string>{"t1"}));  // t2 is used by nothing
  EXPECT_EQ(Ids(OrvoPlayerLibrary::GetImagesInCategory(*client->categoryCollection["c3"])),
            (std::vector<std::string>{"i4", "i1"}));
  EXPECT_EQ(Ids(OrvoPlayerLibrary::GetVideosInCategory(*client->categoryCollection["c2"])),
            (std::vector<std::string>{"v1", "v3"}));
  // c9 exists in the map but no video names it, which gives an empty list and not an error.
  EXPECT_TRUE(OrvoPlayerLibrary::GetVideosInCategory(*client->categoryCollection["c9"]).empty());
  EXPECT_TRUE(OrvoPlayerLibrary::HasTag(*client->videosCollection["v1"], *client->tagsCollection["t1"]));
  EXPECT_FALSE(OrvoPlayerLibrary::HasTag(*client->videosCollection["v1"], *client->tagsCollection["t2"]));
}

TEST_F(ContentLibraryTest, LookUpsByIdUseTheirOwnSource) {
  FillCatalogue(false);
  ASSERT_NE(OrvoPlayerLibrary::GetVideoById("v2"), nullptr);  // unapproved, still in the map
  EXPECT_EQ(OrvoPlayerLibrary::GetImage360ById("i2"), nullptr);  // unapproved image
  ASSERT_NE(OrvoPlayerLibrary::GetImage360ById("i3"), nullptr);
  // Checked before the failing video look-up, so it proves that a found video and a missing image
  // both leave this message out.
  EXPECT_FALSE(harness.Log().Contains("NO VIDEO BY ID"));
  EXPECT_EQ(OrvoPlayerLibrary::GetVideoById("v404"), nullptr);
  EXPECT_TRUE(harness.Log().Contains("<B>NO VIDEO BY ID:</B>v404"));
}

TEST_F(ContentLibraryTest, AnEmptyCatalogueGivesEmptyResults) {
  EXPECT_TRUE(OrvoPlayerLibrary::GetVideos().empty());
  EXPECT_TRUE(OrvoPlayerLibrary::GetImages360().empty());
  EXPECT_TRUE(OrvoPlayerLibrary::GetCategoriesWithVideos().empty());
  EXPECT_TRUE(OrvoPlayerLibrary::GetCategoriesWithEnvironments().empty());
  EXPECT_TRUE(OrvoPlayerLibrary::GetAllTags().empty());
  EXPECT_TRUE(OrvoPlayerLibrary::GetAuthorCollection().empty());
  EXPECT_EQ(OrvoPlayerLibrary::GetVideoById("v1"), nullptr);
  EXPECT_TRUE(harness.Log().Contains("<B>NO VIDEO BY ID:</B>v1"));
}

TEST_F(ContentLibraryTest, WithoutABackendClientEverythingIsEmpty) {
  // The client pointer is dangling from here on, so the test uses only the static functions.
  engine::DestroyImmediate(*client);
  EXPECT_TRUE(OrvoPlayerLibrary::GetVideosCollection().empty());
  EXPECT_TRUE(OrvoPlayerLibrary::GetExperiences().empty());
  EXPECT_EQ(OrvoPlayerLibrary::GetVideoById("v1"), nullptr);
}

TEST_F(ContentLibraryTest, ASecondLibraryLosesItsObjectSilently) {
  auto& other = harness.scene().CreateObject("Other");
  other.AddComponent<OrvoPlayerLibrary>();
  // Clearing after the component is added limits the silence check below to what the step itself
  // writes.
  harness.Log().Clear();
  harness.Step();
  EXPECT_EQ(OrvoPlayerLibrary::Instance(), library);
  EXPECT_TRUE(harness.Log().Lines().empty());
  // Only "Backend" is left: the whole "Other" object goes, not just its second library.
  EXPECT_EQ(harness.scene().GetRootObjects().size(), 1u);
}

}  // namespace
