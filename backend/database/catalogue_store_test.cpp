/*
 * Checks the stored copies and the lists built from them without running the load chain. The
 * fixture holds a client that never loads by itself; tests write JSON straight into the
 * preferences and then watch what the accessors load, filter, delete or keep. Because a collection
 * is loaded at its first read, the order of the calls within a test is part of what it checks. The
 * last test is different: it reads single videos from a local server.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/testing/catalogue_fixture.h"
#include "engine/services/preferences.h"
#include "engine/core/scene_object.h"
#include "foundation/constants.h"
#include "testing/engine_harness.h"
#include "testing/test_http_server.h"

using namespace KestrionCommons::Firebase::Database;
namespace Model = KestrionCommons::Firebase::Model;
using backend_testing::Catalogue;
using KestrionCommons::Utils::Constants;

namespace {

const std::string kContent = backend_testing::kContentRoot;

// A missing id becomes "?", so the record still counts in the comparison.
std::vector<std::string> Ids(const auto& records) {
  std::vector<std::string> ids;
  for (const auto& record : records) ids.push_back(record->id.value_or("?"));
  return ids;
}

// The client alone (no connectivity probe, so it never loads by itself), over stored copies.
class CatalogueStore : public ::testing::Test {
 protected:
  // The scene owns the component; the pointer is only borrowed and is good for as long as the
  // harness keeps the object.
  void SetUp() override {
    client = &harness.scene().CreateObject("Backend").AddComponent<FirebaseDatabaseOrvovr>();
  }
  // Writes to the preferences directly and not through SaveLocal, so the tests of the reading side
  // don't depend on the writing side.
  void Store(const char* key, const std::string& path) {
    engine::Preferences::SetString(key, backend_testing::ValueAt(catalogue, path).dump());
  }
  // Each key gets the same part of the catalogue that the load chain stores under it. Authors and
  // map categories are taken from below "en-US", while the copy of the videos still contains that
  // level.
  void StoreAll() {
    Store(Constants::LOCAL_KEY_COUNTRIES, kContent + "Countries");
    Store(Constants::LOCAL_KEY_AUTHORS, kContent + "authors/en-US");
    Store(Constants::LOCAL_KEY_MAPCATEGORY, kContent + "mapcategories/en-US");
    Store(Constants::LOCAL_KEY_TAGS, kContent + "tags");
    Store(Constants::LOCAL_KEY_QUESTIONAIRES, kContent + "questionaires");
    Store(Constants::LOCAL_KEY_MEDIA, backend_testing::kMediaFiles);
    Store(Constants::LOCAL_KEY_EXPERIENCES, kContent + "experiences");
    Store(Constants::LOCAL_KEY_IMAGES, kContent + "images360");
    Store(Constants::LOCAL_KEY_MESH3D, kContent + "mesh3D");
    Store(Constants::LOCAL_KEY_TRACKERIMAGE, kContent + "trackerImage");
    Store(Constants::LOCAL_KEY_VIDEOS, kContent + "videos360");
    Store(Constants::LOCAL_KEY_CATEGORIES, kContent + "categories");
  }

  testing_support::EngineHarness harness;
  Catalogue catalogue = backend_testing::SmallCatalogue();
  FirebaseDatabaseOrvovr* client = nullptr;
};

TEST_F(CatalogueStore, StoredCopiesAreListedAtTheirFirstRead) {
  StoreAll();
  // Read without a lazy load: only what a reply put there.
  EXPECT_TRUE(client->mapCategories().empty());
  // These direct reads must come before the accessors further down, which would fill the members.
  EXPECT_TRUE(client->TrackerImage().empty());
  EXPECT_TRUE(client->authors().empty());
  EXPECT_EQ(Ids(client->Videos()), (std::vector<std::string>{"v1", "v2"}));
  EXPECT_EQ(Ids(client->Categories()), (std::vector<std::string>{"c0", "c1", "c2", "c3"}));
  EXPECT_EQ(Ids(client->Mesh3D()), std::vector<std::string>{"b1"});
  EXPECT_EQ(Ids(client->Questionaires()), std::vector<std::string>{"q1"});
  // Only the number is compared: the media list has seven files.
  EXPECT_EQ(Ids(client->MediaFiles()).size(), 7u);
  EXPECT_EQ(client->AuthorsCollection().Find("a1")->get()->Name, "Ann");
  // The collection holds both experiences, while the filtered list shows only e1.
  EXPECT_EQ(client->ExperiencesCollection().size(), 2u);
  EXPECT_EQ(client->TrakerImageCollection().size(), 1u);
  EXPECT_EQ(client->Countries().size(), 2u);
  EXPECT_EQ(client->authors().size(), 1u);  // filled by AuthorsCollection
}

TEST_F(CatalogueStore, AMemberFilledByAReplyIsNeverReplacedByTheCopy) {
  StoreAll();
  auto only = std::make_shared<Model::Video>();
  only->id = "fresh";
  client->videosCollection.Set("fresh", only);
  // The copy with v1 and v2 is present but ignored, because one record is enough to make the
  // member count as loaded.
  EXPECT_EQ(Ids(client->Videos()), std::vector<std::string>{"fresh"});
}

TEST_F(CatalogueStore, ACorruptCopyIsDeletedAtItsFirstUse) {
  struct Case {
    const char* key;
    // Each case reads through its own accessor, since the collections have different types; the
    // size is all that the test needs from them.
    std::function<std::size_t(FirebaseDatabaseOrvovr&)> read;
    const char* word;
  } cases[] = {
      {Constants::LOCAL_KEY_VIDEOS, [](FirebaseDatabaseOrvovr& c) { return c.VideosCollection().size(); }, "videos"},
      {Constants::LOCAL_KEY_AUTHORS, [](FirebaseDatabaseOrvovr& c) { return c.AuthorsCollection().size(); }, "authors"},
      {Constants::LOCAL_KEY_MESH3D, [](FirebaseDatabaseOrvovr& c) { return c.Mesh3dCollection().size(); }, "mesh3D"},
      {Constants::LOCAL_KEY_EXPERIENCES, [](FirebaseDatabaseOrvovr& c) { return c.ExperiencesCollection().size(); },
       "experience"},
      {Constants::LOCAL_KEY_COUNTRIES, [](FirebaseDatabaseOrvovr& c) { return c.Countries().size(); }, "countries"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The text breaks off in the middle of an object, so it fails to parse for every collection,
    // whatever its records look like.
    engine::Preferences::SetString(c.key, R"({"en-US":{"x":)");
    // The log is shared by all cases, so it is cleared to keep the lines of the case before from
    // satisfying the checks.
    harness.Log().Clear();
    EXPECT_EQ(c.read(*client), 0u);
    EXPECT_TRUE(harness.Log().Contains(std::string("Could not deserialize local saved ") + c.word + ". Error: "));
    EXPECT_TRUE(harness.Log().Contains(std::string("Deleted key ") + c.key));
    EXPECT_FALSE(engine::Preferences::HasKey(c.key));
    harness.Log().Clear();
    // The second read finds no copy and returns quietly: still empty, and no new error in the log.
    EXPECT_EQ(c.read(*client), 0u);
    EXPECT_FALSE(harness.Log().Contains("Could not deserialize"));
  }
}

TEST_F(CatalogueStore, ListsFilterWhatIsNotShown) {
  StoreAll();
  EXPECT_EQ(Ids(client->Images360()), std::vector<std::string>{"i1"});
  EXPECT_EQ(Ids(client->Experiences()), std::vector<std::string>{"e1"});
  // c0 and c2 have no video. c2 appears in the next line, because the approved image i1 belongs to
  // it.
  EXPECT_EQ(Ids(client->CategoriesWithVideos()), (std::vector<std::string>{"c1", "c3"}));
  EXPECT_EQ(Ids(client->CategoriesWithImages()), std::vector<std::string>{"c2"});
  EXPECT_EQ(Ids(client->TagsNoFilter()), (std::vector<std::string>{"t1", "t2", "t3"}));
  // t2 is used by nothing, t3 only by an unapproved image.
  EXPECT_EQ(Ids(client->Tags()), std::vector<std::string>{"t1"});
}

TEST_F(CatalogueStore, TheFeaturedCategoryIsSpelledExactly) {
  StoreAll();
  ASSERT_TRUE(client->Featured());
  EXPECT_EQ(client->Featured()->id, "c1");
  // Copies the shared pointers, so both videos stay valid whatever happens to the collection
  // later.
  const auto v1 = *client->VideosCollection().Find("v1");
  const auto v2 = *client->VideosCollection().Find("v2");  // in "featured", lower case
  EXPECT_TRUE(client->IsVideoFeatured(*v1));
  EXPECT_FALSE(client->IsVideoFeatured(*v2));

  // Two categories titled "Featured" with videos: the first in order.
  auto second = std::make_shared<Model::Category>(**client->categoryCollection.Find("c3"));
  second->title = "Featured";
  client->categoryCollection.Set("c3", second);
  // Erasing c1 and setting it again puts it behind c3. The expected result, c3, therefore shows
  // that the collection's own order decides and not the order of the ids.
  client->categoryCollection.Erase("c1");
  // Built from c0 and then given the id c1. The link to a video goes by category id, so v1 counts
  // for the new record as well.
  client->categoryCollection.Set("c1", std::make_shared<Model::Category>(**client->categoryCollection.Find("c0")));
  (*client->categoryCollection.Find("c1"))->id = "c1";
  (*client->categoryCollection.Find("c1"))->title = "Featured";
  // c1 has the title and a video too, but it now comes second.
  EXPECT_EQ(client->Featured()->id, "c3");
  EXPECT_TRUE(client->IsVideoFeatured(*v2));
}

TEST_F(CatalogueStore, OrderChecksLookAtTheFirstShownRecord) {
  StoreAll();
  EXPECT_TRUE(client->WereCategoriesSorted());
  EXPECT_TRUE(client->WereTagsSorted());
  EXPECT_TRUE(client->WereImages360Sorted());
  (*client->categoryCollection.Find("c1"))->order.reset();
  (*client->tagsCollection.Find("t1"))->order.reset();
  // c0 comes earlier in the collection but has no videos, so c1 is the first one shown and its
  // missing order value decides.
  EXPECT_FALSE(client->WereCategoriesSorted());
  EXPECT_FALSE(client->WereTagsSorted());
  (*client->imagesCollection.Find("i1"))->approved = false;
  // i1 was the only image shown. Without it the list is empty, and an empty list does not count as
  // sorted.
  EXPECT_FALSE(client->WereImages360Sorted());
}

TEST_F(CatalogueStore, LookUpsNeverFail) {
  // Nothing is stored yet, so the search runs over an empty list and gives null.
  EXPECT_FALSE(client->GetCountry("NL"));
  StoreAll();
  struct Case {
    const char* value;
    // A null code marks a value that must find nothing: the search minds the case, and an empty
    // text is no wildcard.
    const char* code;
  } cases[] = {{"NL", "NL"}, {"Netherlands", "NL"}, {"United Kingdom", "GB"}, {"nl", nullptr}, {"", nullptr}};
  for (const auto& c : cases) {
    const auto country = client->GetCountry(c.value);
    if (c.code) {
      ASSERT_TRUE(country) << c.value;
      EXPECT_EQ(country->Code, c.code);
    } else {
      EXPECT_FALSE(country) << c.value;
    }
  }
  Model::Video loose;
  Model::Category category;
  category.id = "c1";
  // The video has no category list at all, which must count as no match.
  EXPECT_FALSE(FirebaseDatabaseOrvovr::HasCategory(loose, category));
  loose.categories = std::vector<Model::CategoryId>{Model::CategoryId{}};
  Model::Category withoutId;
  // Neither side has an id here. Two missing ids must not be taken for the same category.
  EXPECT_FALSE(FirebaseDatabaseOrvovr::HasCategory(loose, withoutId));
  Model::Tag tag;
  tag.id = "t1";
  EXPECT_FALSE(FirebaseDatabaseOrvovr::AudioVisualHasTag(loose, tag));
  // The type has to be given, because it can't be deduced from a null pointer. A missing map gives
  // an empty list.
  EXPECT_TRUE(FirebaseDatabaseOrvovr::GetList<Model::Video>(nullptr).empty());
}

TEST_F(CatalogueStore, OfflineCopyPreferenceOperations) {
  client->SaveLocal("k", "");
  // Neither an empty text nor "null" creates a key, so a reply without data can't pass for a
  // stored copy later.
  client->SaveLocal("k", "null");
  EXPECT_FALSE(client->IsInLocalStorage("k"));
  client->SaveLocal("k", "[1]");
  EXPECT_EQ(client->GetLocal("k"), "[1]");
  client->DeleteLocal("");
  // An empty key is dropped before anything is logged.
  EXPECT_FALSE(harness.Log().Contains("Deleted key"));
  client->DeleteLocal("k");
  EXPECT_TRUE(harness.Log().Contains("Deleted key k"));
  EXPECT_FALSE(client->IsInLocalStorage("k"));
}

TEST(SingleVideoRead, ReadsOneRecordWithoutTokenAndReportsEveryFailure) {
  backend_testing::LocalBackend backend(backend_testing::SmallCatalogue());
  testing_support::TestHttpServer broken;
  testing_support::EngineHarness harness;
  auto& client = harness.scene().CreateObject("Backend").AddComponent<FirebaseDatabaseOrvovr>();
  // The address is static and is used when a request is made, so it must be set before the first
  // read and can be switched between reads.
  FirebaseDatabaseManager::DATABASE = backend.server().DatabaseRoot();
  std::shared_ptr<Model::Video> video;
  // The failure callback is left empty, which is allowed: each callback is tested before it is
  // called.
  client.GetVideo("v1", [&](std::shared_ptr<Model::Video> v) { video = v; }, {});
  ASSERT_TRUE(harness.RunUntil([&] { return video != nullptr; }));
  EXPECT_EQ(video->title, "Cows");
  // One record is read by its own path; the rest of the collection is not fetched.
  EXPECT_EQ(backend.server().Requests().back().path, "/db/" + kContent + "videos360/en-US/v1.json");

  // Every other ending reaches the failure callback once, the success callback never.
  std::vector<std::string> failures;
  bool succeeded = false;
  // The server answers this read, but without a record, so the failure text comes from the client
  // and not from the HTTP status.
  client.GetVideo("no-such-video", [&](std::shared_ptr<Model::Video>) { succeeded = true; },
                  [&](const std::string& why) { failures.push_back(why); });
  ASSERT_TRUE(harness.RunUntil([&] { return !failures.empty(); }));
  EXPECT_EQ(failures, std::vector<std::string>{"No video no-such-video"});

  // The second kind of failure: this server has no replies scripted and answers 404, so the read
  // itself fails.
  FirebaseDatabaseManager::DATABASE = broken.Url("/db/");
  client.GetVideo("v1", [&](std::shared_ptr<Model::Video>) { succeeded = true; },
                  [&](const std::string& why) { failures.push_back(why); });
  ASSERT_TRUE(harness.RunUntil([&] { return failures.size() == 2; }));
  // The log line names the path of the whole video collection, not that of the record asked for.
  EXPECT_TRUE(harness.Log().Contains("Error receiving " + kContent + "videos360/.json HTTP/1.1 404 Not Found"));
  EXPECT_FALSE(succeeded);
}

}  // namespace
