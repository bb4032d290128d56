#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "backend/library/content_library.h"
#include "backend/testing/catalogue_fixture.h"
#include "backend/testing/user_test_fixture.h"
#include "foundation/constants.h"

namespace {

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Firebase::Database::FirebaseResponse;
using KestrionCommons::Firebase::Model::Author;
using KestrionCommons::Firebase::Model::Image360;
using KestrionCommons::Firebase::Model::Tagadd;
using KestrionCommons::Firebase::Model::User;
using KestrionCommons::Firebase::Response::Token;
using KestrionCommons::Utils::Constants;
using KestrionCommons::Utils::FileController;
using nlohmann::json;

std::shared_ptr<Image360> Image(const std::string& id, const std::string& title) {
  auto image = std::make_shared<Image360>();
  image->id = id;
  image->title = title;
  return image;
}

// The member `key` of a user record as `expected` gives it: an empty map or list counts as absent
// (the database keeps none), and of an object only the given members are compared.
void ExpectMember(const json& record, const char* key, const json& expected) {
  // A missing key is read as null, so both forms of absence go through the same test below.
  const json value = record.contains(key) ? record[key] : json();
  const bool absent = value.is_null() || (value.is_structured() && value.empty());
  if (expected.is_null()) {
    EXPECT_TRUE(absent) << record.dump();
    return;
  }
  // Lists are compared whole, so order and repeats count: ["p1", "p2", "p1"] does not match ["p1",
  // "p2"].
  if (!expected.is_object()) {
    EXPECT_EQ(value, expected) << record.dump();
    return;
  }
  for (const auto& [k, v] : expected.items()) {
    // ASSERT leaves only this helper; the calling test carries on with its next line.
    ASSERT_TRUE(value.contains(k)) << record.dump();
    if (!v.is_object()) {
      EXPECT_EQ(value[k], v);
      continue;
    }
    for (const auto& [member, text] : v.items()) EXPECT_EQ(value[k][member], text);
  }
}

// Keeps the order of the records, so a comparison with the result checks order as well as content.
// A record without an id shows up as "?".
template <class R>
std::vector<std::string> Ids(const std::vector<std::shared_ptr<R>>& records) {
  std::vector<std::string> ids;
  for (const auto& record : records) ids.push_back(record->id.value_or("?"));
  return ids;
}

class Collections : public user_testing::UserStateTest {
 protected:
  void SetUp() override {
    StartBackend();
    BuildScene();
    Step();
  }

  // Clears the requests and the log after signing up, so the counts and log checks that follow see
  // only what the test itself caused. Call it before DatabaseUser, which needs localId for its
  // path.
  void SignUpAda() {
    SignUp("ada@example.com", "secret-1");
    ASSERT_NE(users->CurrentUser(), nullptr);
    localId = users->CurrentUser()->LocalId.value_or("");
    server_->ClearRequests();
    harness_.Log().Clear();
  }

  json DatabaseUser() const { return server_->ReadDatabase(UserPath(localId)); }

  // The record in the file "user", as JSON of the database's form.
  json FileUser() const {
    // Goes through the User type and the same Serialize that the database write uses, so
    // ExpectMember can compare the file and the database alike. A file that is missing or cannot
    // be decoded gives null.
    auto stored = FileController::ReadFromBinaryFile<json>(Constants::USER_KEY);
    if (!stored) return nullptr;
    auto user = KestrionCommons::Firebase::Json::FromStored<User>(*stored);
    return user.value ? json::parse(KestrionCommons::Firebase::Json::Serialize(*user.value)) : json();
  }

  // Counts only PATCH requests under the users path, so tag writes and reads do not disturb the
  // number.
  std::size_t UserWrites() const {
    const auto requests = server_->Requests();
    return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [](const auto& r) {
      return r.method == "PATCH" && r.path.find("/users/en-US/") != std::string::npos;
    }));
  }

  // The catalogue loaded from the local backend, with two more authors: "a2", and one stored under
  // "a1-copy" that carries the id "a1".
  void LoadCatalogue() {
    // The extra authors are added to the fixture's data before it is written, and the whole
    // catalogue is written before the client loads it. Authors added after the load would not be
    // in the collection the tests look into.
    for (auto& [path, value] : backend_testing::SmallCatalogue()) {
      if (path == std::string(backend_testing::kContentRoot) + "authors/en-US") {
        value["a2"] = {{"id", "a2"}, {"name", "Bob"}};
        value["a1-copy"] = {{"id", "a1"}, {"name", "Ann again"}};
      }
      server_->WriteDatabase(path, value);
    }
    client->UpdateDatabaseLocal();
    ASSERT_TRUE(RunUntil([&] { return client->isInitialized; }));
    Settle();
  }

  // Tests delete this file and look whether it comes back, which shows if a call wrote the marks.
  std::filesystem::path SyncedFile() const { return harness_.dataFolder() / "files" / Constants::USER_SYNCED_VIDS_KEY; }

  // Set by SignUpAda and used to find the user's record in the database.
  std::string localId;
};

// The cases share one user and build on each other, so their order matters: the picture lists grow
// from case to case, and the removals at the end need the favourite and the upload added earlier.
// A null expectation means the member is gone, as when its last entry was erased.
TEST_F(Collections, EveryChangeIsWrittenToTheDatabaseAndTheUserFile) {
  SignUpAda();
  struct Case {
    const char* name;
    std::function<void(UserController&)> change;
    const char* key;
    json expected;
  };
  const std::vector<Case> cases = {
      {"favourite video", [](UserController& u) { u.AddFavoriteVideo("v1"); }, "favoriteVideos", {{"v1", "v1"}}},
      {"favourite image", [](UserController& u) { u.AddFavoriteImage("i1"); }, "favoriteImages", {{"i1", "i1"}}},
      {"local author", [](UserController& u) { u.AddLocalAuthor("a1"); }, "localauthors", {{"a1", "a1"}}},
      {"upload", [](UserController& u) { u.AddMyUploadImages("up1", Image("up1", "Barn")); }, "localImageuploads",
       json::object({{"up1", json::object({{"id", "up1"}, {"title", "Barn"}})}})},
      {"profile picture", [](UserController& u) { u.AddProfilePicture("p1"); }, "ProfilePicture", json::array({"p1"})},
      {"second profile picture", [](UserController& u) { u.AddProfilePicture("p2"); }, "ProfilePicture",
       json::array({"p1", "p2"})},
      {"repeated profile picture, appended again", [](UserController& u) { u.AddProfilePicture("p1"); },
       "ProfilePicture", json::array({"p1", "p2", "p1"})},
      {"background picture", [](UserController& u) { u.AddBackgroundPicture("b1"); }, "BackgroundPicture",
       json::array({"b1"})},
      {"favourite removed", [](UserController& u) { EXPECT_TRUE(u.RemoveFromFavourites("v1")); }, "favoriteVideos",
       nullptr},
      {"upload removed", [](UserController& u) { EXPECT_TRUE(u.RemovefromMyImageUploads("up1")); },
       "localImageuploads", nullptr},
  };
  // One change at a time, each checked once its write has landed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.change(*users);
    // Without this wait, changes made during a running write would be merged into one pending
    // write, and a failure could not be tied to its case.
    Settle();
    ExpectMember(DatabaseUser(), c.key, c.expected);
    ExpectMember(FileUser(), c.key, c.expected);  // the echo replaced the file
  }
  // The list now holds p1, p2, p1, and the first entry is the one reported.
  EXPECT_EQ(users->checkforProfilePicture(), "p1");
  EXPECT_EQ(users->checkforBackgroundPicture(), "b1");
  EXPECT_FALSE(users->IsVideoInFavourites("v1"));
  EXPECT_FALSE(users->IsImageInMyuploads("up1"));
}

// Erasing an unknown id changes nothing, yet the call reports success and sends the record once,
// since both depend only on there being a user.
TEST_F(Collections, RemovingWhatIsNoFavouriteStillWritesTheRecord) {
  SignUpAda();
  users->AddFavoriteVideo("v1");
  Settle();
  server_->ClearRequests();
  EXPECT_TRUE(users->RemoveFromFavourites("never-added"));
  Settle();
  EXPECT_EQ(UserWrites(), 1u);
  EXPECT_TRUE(users->IsVideoInFavourites("v1"));
  EXPECT_EQ(users->GetFavourites().size(), 1u);
}

// The write is refused, but the favourite was set in the shared record before it was sent. As each
// write carries the whole record, the next accepted one brings the favourite along, even though
// that write was caused by adding an image.
TEST_F(Collections, AFailedWriteKeepsTheChangeInMemoryForTheNextWrite) {
  SignUpAda();
  const auto realToken = users->idToken;
  // IdToken reads this member when a write is requested, so replacing it is enough to have the
  // backend refuse the write.
  users->idToken = std::make_shared<Token>("not-a-token", 3600.0f);
  users->AddFavoriteVideo("v-while-refused");
  Settle();
  EXPECT_TRUE(users->IsVideoInFavourites("v-while-refused"));
  // A member missing from the record reads as null here, and contains on null is false, so the
  // check also holds when there are no favourites at all.
  EXPECT_FALSE(DatabaseUser()["favoriteVideos"].contains("v-while-refused"));
  EXPECT_FALSE(FileUser()["favoriteVideos"].contains("v-while-refused")) << "the file keeps the old state";
  EXPECT_TRUE(harness_.Log().Contains("Error: "));

  users->idToken = realToken;
  users->AddFavoriteImage("i1");
  Settle();
  EXPECT_EQ(DatabaseUser()["favoriteVideos"], (json{{"v-while-refused", "v-while-refused"}}));
  // The file is rewritten from the reply to an accepted write, so it catches up together with the
  // database.
  EXPECT_EQ(FileUser()["favoriteVideos"], (json{{"v-while-refused", "v-while-refused"}}));
}

// Covers each changing method that needs a user, then the queries. The maps come back empty, while
// the author and image lists come back without a value, which is how a caller tells "no user" from
// "nothing there".
TEST_F(Collections, WithoutAUserNothingChangesAndQueriesAnswerNothing) {
  ASSERT_EQ(users->GetUser(), nullptr);
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"favourite video", [&] { users->AddFavoriteVideo("v1"); }},
      {"favourite image", [&] { users->AddFavoriteImage("i1"); }},
      {"local author", [&] { users->AddLocalAuthor("a1"); }},
      {"upload", [&] { users->AddMyUploadImages("up1", Image("up1", "Barn")); }},
      {"profile picture", [&] { users->AddProfilePicture("p1"); }},
      {"background picture", [&] { users->AddBackgroundPicture("b1"); }},
      {"favourite removed", [&] { EXPECT_FALSE(users->RemoveFromFavourites("v1")); }},
      {"upload removed", [&] { EXPECT_FALSE(users->RemovefromMyImageUploads("up1")); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    // Cleared for each case, since a "no user" line from the one before would otherwise satisfy
    // the check.
    harness_.Log().Clear();
    change();
    EXPECT_TRUE(harness_.Log().Contains("no user"));
  }
  EXPECT_FALSE(users->IsVideoInFavourites("v1"));
  EXPECT_FALSE(users->IsImageInMyuploads("up1"));
  EXPECT_EQ(users->checkforProfilePicture(), std::nullopt);
  EXPECT_EQ(users->checkforBackgroundPicture(), std::nullopt);
  EXPECT_EQ(users->GetScenario("OrvoVR_any"), nullptr);
  EXPECT_TRUE(users->GetFavourites().empty());
  EXPECT_TRUE(users->Getmyuploads().empty());
  EXPECT_EQ(users->getlocalauthors(), std::nullopt);
  EXPECT_EQ(users->getuploadedimages(), std::nullopt);
  // Gives a write that was wrongly started a few steps to reach the server before the requests are
  // counted.
  Step(3);
  EXPECT_EQ(UserWrites(), 0u);
}

// Three uploads are stored under three keys but carry only two image ids. The list shows one image
// per id, while the map still counts all three keys.
TEST_F(Collections, UploadedImagesAreListedOncePerImageId) {
  SignUpAda();
  // The result is an optional, and an optional without a value never equals a vector, so this also
  // shows that a user without uploads gets a real, empty list.
  EXPECT_EQ(users->getuploadedimages(), std::vector<std::shared_ptr<Image360>>{});
  EXPECT_TRUE(harness_.Log().Contains("NO local uploads created!"));

  users->AddMyUploadImages("first", Image("img-1", "Barn"));
  users->AddMyUploadImages("second", Image("img-1", "Barn again"));
  users->AddMyUploadImages("third", Image("img-2", "Field"));
  const auto images = users->getuploadedimages();
  ASSERT_TRUE(images.has_value());
  EXPECT_EQ(Ids(*images), (std::vector<std::string>{"img-1", "img-2"}));
  // Of the two images with id "img-1" the one added first wins, not "Barn again".
  EXPECT_EQ((*images)[0]->title, "Barn");
  EXPECT_TRUE(users->IsImageInMyuploads("second"));
  EXPECT_EQ(users->Getmyuploads().size(), 3u);
}

TEST_F(Collections, LocalAuthorsComeFromTheHubsLookUpOnceEach) {
  LoadCatalogue();
  SignUpAda();
  // "missing" has no author in the catalogue, and "a1-copy" is a key whose author carries the id
  // "a1".
  for (const char* id : {"a2", "missing", "a1", "a1-copy"}) users->AddLocalAuthor(id);
  auto authors = users->getlocalauthors();
  ASSERT_TRUE(authors.has_value());
  EXPECT_TRUE(authors->empty()) << "without the phone's hub nothing is looked up";

  // The catalogue's authors, as the hub looks them up.
  users->getAuthors = [](const std::string& id) -> std::shared_ptr<Author> {
    const auto* found = OrvoVRPlayer::Library::OrvoPlayerLibrary::GetAuthorCollection().Find(id);
    return found ? *found : nullptr;
  };
  authors = users->getlocalauthors();
  ASSERT_TRUE(authors.has_value());
  // Traced in the order added: "a2" is found, "missing" gives null and is skipped, "a1" is found,
  // and "a1-copy" leads to a second record with id "a1", which is dropped.
  EXPECT_EQ(Ids(*authors), (std::vector<std::string>{"a2", "a1"}));
  EXPECT_EQ((*authors)[1]->Name, "Ann");

  // Another look-up answers instead.
  users->getAuthors = [](const std::string& id) -> std::shared_ptr<Author> {
    if (id != "missing") return nullptr;
    auto author = std::make_shared<Author>();
    author->id = "hub-author";
    return author;
  };
  authors = users->getlocalauthors();
  ASSERT_TRUE(authors.has_value());
  // Only "missing" is answered now, with an author whose id differs from the key, so the list
  // takes its ids from the records found.
  EXPECT_EQ(Ids(*authors), (std::vector<std::string>{"hub-author"}));
}

// Marks are set as v2, an unknown id, v1, and come back as v1, v2, because the catalogue decides
// the order and the unknown id matches no video in it.
TEST_F(Collections, SyncedVideosStayOnTheDeviceInCatalogueOrder) {
  LoadCatalogue();
  SignUpAda();
  EXPECT_TRUE(users->GetSyncedVideos().empty());
  for (const char* id : {"v2", "no-longer-in-catalogue", "v1"}) users->AddSyncedVideo(id);
  EXPECT_EQ(Ids(users->GetSyncedVideos()), (std::vector<std::string>{"v1", "v2"}));
  EXPECT_TRUE(users->IsVideoSynced("v2"));
  EXPECT_FALSE(users->IsVideoSynced("v3"));
  ASSERT_TRUE(std::filesystem::exists(SyncedFile()));

  // With the file removed, its return would show that a call wrote the marks again.
  std::filesystem::remove(SyncedFile());
  users->AddSyncedVideo("v1");
  EXPECT_FALSE(std::filesystem::exists(SyncedFile())) << "a repeated mark writes nothing";

  EXPECT_FALSE(users->RemoveFromSynced("v3"));
  EXPECT_TRUE(harness_.Log().Contains("Video v3 does is not saved"));
  // A mark can be removed even when the catalogue has no such video. The save that follows writes
  // all remaining marks, which puts the deleted file back with v1 and v2 in it.
  EXPECT_TRUE(users->RemoveFromSynced("no-longer-in-catalogue"));
  EXPECT_TRUE(std::filesystem::exists(SyncedFile()));
  Step(3);
  EXPECT_EQ(UserWrites(), 0u) << "marks never reach the database";

  // The marks must now come from the file, so this shows that the last save held both the
  // remaining marks and the removal.
  Restart();
  Settle();
  EXPECT_TRUE(users->IsVideoSynced("v1"));
  EXPECT_TRUE(users->IsVideoSynced("v2"));
  EXPECT_FALSE(users->IsVideoSynced("no-longer-in-catalogue"));
}

// Adds the upload step that WriteNewTag hands its work to. Tests call InstallUploadScreen
// themselves, so one of them can first try the controller without it.
class NewTags : public Collections {
 protected:
  // What the phone's upload screen does with a new tag: a tag record in the user's name, written with
  // the given token.
  void InstallUploadScreen() {
    users->addTagEntry = [this](std::string title, UserController::ResponseCallback onSuccess,
                                UserController::TextCallback onError, std::string idToken) {
      Tagadd tag;
      tag.id = "tag-" + title;
      tag.title = title;
      // A record is created in its writer's name.
      tag.meta.emplace();
      // Reads the signed-in user when the tag is written, not when the screen is installed, so a
      // user must be present by then.
      tag.meta->CreatedBy = users->currentUser->LocalId;
      client->Writetag(tag, std::move(onSuccess), std::move(onError), std::move(idToken));
    };
  }
  std::string TagPath(const std::string& id) const {
    return FirebaseDatabaseOrvovr::ORVOVR_CONTENT_DB + FirebaseDatabaseOrvovr::TAGSADD_SECTOR + id;
  }
};

// The user's record is sent only from the success answer of the tag write, so a single user write
// here shows that the two writes are chained.
TEST_F(NewTags, AWrittenTagRewritesTheUserRecord) {
  SignUpAda();
  InstallUploadScreen();
  bool called = false;
  users->WriteNewTag("Cows", [&](const std::string&) { called = true; }, [&](const std::string&) { called = true; });
  Settle();
  EXPECT_EQ(server_->ReadDatabase(TagPath("tag-Cows"))["title"], "Cows");
  EXPECT_EQ(UserWrites(), 1u);
  EXPECT_TRUE(harness_.Log().Contains("Tag_Added"));
  EXPECT_FALSE(called) << "the caller's callbacks are not used";
}

// Takes both ways to fail: first no upload step is set, then the backend refuses the token.
// Neither may lead to a user write.
TEST_F(NewTags, ARefusedOrImpossibleTagWriteIsOnlyLogged) {
  SignUpAda();
  users->WriteNewTag("No screen");
  EXPECT_TRUE(harness_.Log().Contains("Tag_NOT_Added"));

  InstallUploadScreen();
  // The first half logged the same text, which would hide a missing line in the second.
  harness_.Log().Clear();
  users->idToken = std::make_shared<Token>("not-a-token", 3600.0f);
  users->WriteNewTag("Refused");
  Settle();
  EXPECT_TRUE(harness_.Log().Contains("Tag_NOT_Added"));
  // "Tag_NOT_Added" does not contain "Tag_Added", so the two log checks cannot be confused.
  EXPECT_FALSE(harness_.Log().Contains("Tag_Added"));
  EXPECT_TRUE(server_->ReadDatabase(TagPath("tag-Refused")).is_null());
  EXPECT_EQ(UserWrites(), 0u);
}

}  // namespace
