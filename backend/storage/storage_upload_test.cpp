/*
 * These tests upload pictures to a backend running on this machine, then read back the stored
 * objects, the database record, the status texts and the log. Each scene test calls BuildScene
 * first, then SignIn where a user is needed, since SignIn writes through a pointer BuildScene
 * sets. Run steps the engine until a callback has added to `succeeded` or `failed`, and the
 * assertions look at those lists and at the backend. The last test checks naming helpers only and
 * needs neither scene nor server.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "backend/database/firebase_config.h"
#include "backend/database/firebase_database_orvovr.h"
#include "backend/storage/fb_storage.h"
#include "backend/model/video.h"
#include "backend/testing/services_test_support.h"
#include "backend/storage/storage_upload.h"
#include "backend/storage/storage_upload_pictures.h"
#include "backend/user/user_controller.h"
#include "testing/engine_harness.h"
#include "testing/scratch_folder.h"
#include "testing/test_http_server.h"

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
using KestrionCommons::Firebase::Storage::EscapeObjectName;
using KRFirebaseLib::FbStorage;
namespace Model = KestrionCommons::Firebase::Model;
using testing_support::ScriptedReply;

namespace {

// Used both in the storage root given to the config and in the download path of Stored, so uploads
// and read-backs meet in the same bucket.
constexpr const char* kBucket = "test-bucket";
// Handed out through `newGuid`, so the path of a content picture's record is known before the
// upload runs.
const std::string kGuid = "0f8fad5b-d9cb-469f-a165-70867728950e";

// Each call returns a new texture of the same size. The metadata test relies on two such textures
// encoding to the same number of bytes.
std::shared_ptr<engine::Texture> Picture() {
  auto texture = std::make_shared<engine::Texture>(4, 3);
  return texture;
}

class PictureUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server keeps its data in the scratch folder, and each test gets its own server and
    // account, so no test sees another's records.
    backend = services_testing::StartLocalBackend(folder.path());
    account = backend->CreateAccount("pictures@orvovr.test", "secret-123");
    ASSERT_FALSE(account.local_id.empty());
  }

  // Config, client, user state, uploader and metadata reader on one object; the database may be
  // pointed elsewhere.
  void BuildScene(std::string database = "") {
    // The object stays inactive until the endpoints, the config reference, the fixed id and the
    // fixed clock are set, so activation finds them all in place.
    auto& object = harness.scene().CreateObject("Backend");
    object.SetActive(false);
    auto& config = object.AddComponent<OrvoVRFirebaseConfig>();
    // Only the database address can be replaced. Storage always points at the local backend, so a
    // failing database still leaves the file uploads working.
    config.DATABASE_ENDPOINT = database.empty() ? backend->DatabaseRoot() : database;
    config.DB_STORAGE_BASE = backend->StorageRoot(kBucket);
    config.KEY = backend->ApiKey();
    client = &object.AddComponent<FirebaseDatabaseOrvovr>();
    client->firebaseConfig = engine::Ref<KestrionCommons::Firebase::Config::FirebaseConfig>(&config);
    users = &object.AddComponent<UserController>();
    uploader = &object.AddComponent<OrvoVRFirebaseStorage>();
    uploader->newGuid = [] { return kGuid; };
    uploader->localClock = [] {
      // 03:04:05 is the local time and 3600 the offset in seconds, which gives the
      // "2026-01-02T03:04:05+01:00" expected in the record.
      return orvo::DateTime::Local(orvo::DateTime::FromParts(2026, 1, 2, 3, 4, 5)->ticks, 3600);
    };
    object.AddComponent<FbStorage>();
    object.SetActive(true);
    harness.Step();
  }

  // An empty argument means the account's own token. Any other text keeps the valid user id but
  // sends that token, so the upload gets past the signed-in check and is refused by the storage
  // service.
  void SignIn(std::string idToken = "") {
    users->currentUser = std::make_shared<Model::User>();
    users->currentUser->LocalId = account.local_id;
    users->idToken = std::make_shared<KestrionCommons::Firebase::Response::Token>(
        idToken.empty() ? account.id_token : idToken, 3600.0f);
  }

  // Runs the upload to its end, sampling the status text every frame.
  void Run(engine::Routine routine) {
    uploader->StartRoutine(std::move(routine));
    // The first sample is taken before any frame is stepped. It catches a text set as the routine
    // starts and makes `texts.back()` valid in the loop below.
    texts.push_back(client->uploadtext);
    // A timeout here leaves Run but not the calling test, so callers still check the lists
    // themselves. Entries left from an earlier run would end the wait at once, hence a caller that
    // runs twice clears both lists first.
    ASSERT_TRUE(harness.RunUntil([&] {
      if (texts.back() != client->uploadtext) texts.push_back(client->uploadtext);
      return !succeeded.empty() || !failed.empty();
    }));
    // A few more frames give a second callback time to arrive, which the checks on the exact list
    // contents would then catch.
    harness.Step(3);
  }

  // The stored bytes of an object, through the service's media download.
  std::string Stored(const std::string& name) {
    // The name has no leading slash, and escaping turns its inner slashes into %2F so that it
    // stays one path segment. A failed connection and any status but 200 both give "<missing>".
    httplib::Client http("127.0.0.1", backend->Port());
    auto reply = http.Get("/v0/b/" + std::string(kBucket) + "/o/" + EscapeObjectName(name) + "?alt=media");
    return reply && reply->status == 200 ? reply->body : std::string("<missing>");
  }

  // Stored sends the same kind of GET, so a test must take this count before it calls Stored.
  int StorageReads() const {
    int reads = 0;
    for (const auto& r : backend->Requests()) reads += r.method == "GET" && r.path.starts_with("/v0/b/");
    return reads;
  }

  OrvoVRFirebaseStorage::TextCallback Success() {
    return [this](const std::string& id) { succeeded.push_back(id); };
  }
  OrvoVRFirebaseStorage::TextCallback Failure() {
    return [this](const std::string& text) { failed.push_back(text); };
  }

  // Members are destroyed in reverse order: the harness with its scene goes first, then the
  // server, and last the folder holding the server's data.
  testing_support::ScratchFolder folder;
  std::unique_ptr<localbackend::Server> backend;
  localbackend::TestAccount account;
  testing_support::EngineHarness harness;
  FirebaseDatabaseOrvovr* client = nullptr;
  UserController* users = nullptr;
  OrvoVRFirebaseStorage* uploader = nullptr;
  std::vector<std::string> texts, succeeded, failed;
};

TEST_F(PictureUploadTest, AContentPictureGoesUpWithItsCopiesAndItsRecord) {
  BuildScene();
  SignIn();
  int announced = 0;
  FirebaseDatabaseOrvovr::uploadmedia.AddListener(*client, [&](const std::shared_ptr<Model::Media>&) { ++announced; });
  const auto image = Picture();
  Run(uploader->Uploadfile(image, "Cow", Success(), Failure()));
  ASSERT_EQ(succeeded, std::vector<std::string>{kGuid}) << (failed.empty() ? "" : failed[0]);
  EXPECT_EQ(announced, 1);

  // The copies differ in name only, so one encoding is compared with all eight objects: the file,
  // the 240 copy and six sized ones.
  const std::string png = image->EncodeToPNG();
  std::vector<std::string> names = {"flamelink/media/Cow.png", "flamelink/media/sized/240/Cow.png"};
  for (int width : {375, 667, 900, 1080, 1440, 1920}) {
    names.push_back("flamelink/media/sized/" + std::to_string(width) + "_9999_100/Cow.png");
  }
  for (const auto& name : names) EXPECT_EQ(Stored(name), png) << name;

  // The number is how many copies are still to go: 7 for the 240 copy plus six sized ones, down to
  // 1 for the last. Run records a text only when it changes, so each appears once however many
  // frames it lasts.
  EXPECT_EQ(texts, (std::vector<std::string>{"Uploading", "Resizing (7)", "Resizing 6", "Resizing 5", "Resizing 4",
                                             "Resizing 3", "Resizing 2", "Resizing 1"}));
  EXPECT_FLOAT_EQ(client->uploadprogress, 1.0f);

  const auto record = backend->ReadDatabase("flamelink/media/files/" + kGuid);
  EXPECT_EQ(record["id"], kGuid);
  EXPECT_EQ(record["file"], "Cow.png");
  EXPECT_EQ(record["folderId"], "1591942590544");
  EXPECT_EQ(record["type"], "images");
  EXPECT_EQ(record["contentType"], "image/png");
  EXPECT_EQ(record["__meta__"]["CreatedBy"], account.local_id);
  EXPECT_EQ(record["__meta__"]["lastModifiedBy"], account.local_id);
  EXPECT_EQ(record["__meta__"]["createdDate"], "2026-01-02T03:04:05+01:00");
  EXPECT_EQ(record["__meta__"]["lastModifiedDate"], "2026-01-02T03:04:05+01:00");
  // The record lists just the first two of the six sized copies. Their quality is 1, although the
  // path ends in 100.
  ASSERT_EQ(record["sizes"].size(), 2u);
  EXPECT_EQ(record["sizes"][0], (nlohmann::json{{"height", 9999}, {"width", 375}, {"path", "375_9999_100"}, {"quality", 1}}));
  EXPECT_EQ(record["sizes"][1]["path"], "667_9999_100");

  // Catalogue items name the record's second copy for their thumbnails.
  auto media = FirebaseDatabaseOrvovr::Deserialize<std::shared_ptr<Model::Media>>(record.dump());
  // The media object is parsed from the JSON the backend stored, so the thumbnail check covers the
  // form that was really written and not one built by hand.
  client->mediaCollection.Set(kGuid, *media.value);
  Model::Video video;
  video.thumbnail = std::vector<std::string>{kGuid};
  EXPECT_NE(video.ThumbnailUrl().value_or("").find("667_9999_100"), std::string::npos);

  // The download url may arrive after success was reported. Waiting for its log line first means
  // the token checks below also cover what that step logs.
  ASSERT_TRUE(harness.RunUntil([&] { return harness.Log().Contains("Downloaded url"); }));
  EXPECT_FALSE(harness.Log().Contains("token="));
  EXPECT_FALSE(harness.Log().Contains(account.id_token));
}

TEST_F(PictureUploadTest, AProfilePictureKeepsTheCallersIdAndAsksForNoDownloadUrl) {
  BuildScene();
  SignIn();
  const std::string id = "1b4e28ba-2fa1-11d2-883f-0016d3cca427";
  Run(uploader->UploadProfileBackgroundImage(Picture(), id + "_profilepic", id, Success(), Failure()));
  ASSERT_EQ(succeeded, std::vector<std::string>{id});
  const auto record = backend->ReadDatabase("flamelink/media/files/" + id);
  EXPECT_EQ(record["folderId"], "1596693392859");
  EXPECT_EQ(record["file"], id + "_profilepic.png");
  // This must come before the Stored calls, which are storage reads themselves.
  EXPECT_EQ(StorageReads(), 0);
  EXPECT_NE(Stored("flamelink/media/sized/667_9999_100/" + id + "_profilepic.png"), "<missing>");
  // Profile pictures get two sized copies, 375 and 667, so 900 is the first width that must be
  // absent.
  EXPECT_EQ(Stored("flamelink/media/sized/900_9999_100/" + id + "_profilepic.png"), "<missing>");
}

TEST_F(PictureUploadTest, FailuresReachOnFailureAndNoRecordDescribesMissingFiles) {
  testing_support::TestHttpServer brokenDatabase;
  // The scripted path contains the fixed id, because the record is written under it.
  brokenDatabase.Script("/flamelink/media/files/" + kGuid + ".json",
                        ScriptedReply::Text(500, R"({"error":"database unavailable"})"));
  struct Case {
    const char* name;
    bool signedIn;
    std::string token;       // empty: the account's
    bool databaseBroken;
    std::string failurePart;
    bool filesStored;
  };
  for (const Case& c : {Case{"record write fails", true, "", true, "database unavailable", true},
                        Case{"upload refused", true, "not-a-token", false, "StorageException", false},
                        Case{"nobody signed in", false, "", false, "nobody is signed in", false}}) {
    // Run stops as soon as either list has an entry, so results of the previous case would end
    // this one before it began.
    succeeded.clear();
    failed.clear();
    BuildScene(c.databaseBroken ? brokenDatabase.BaseUrl() + "/" : "");
    if (c.signedIn) SignIn(c.token);
    // The first letter of the case name makes the titles "Pigr", "Pigu" and "Pign". The backend is
    // shared by all cases, so a file stored by the first cannot be mistaken for one from a later
    // case.
    Run(uploader->Uploadfile(Picture(), std::string("Pig") + c.name[0], Success(), Failure()));
    EXPECT_TRUE(succeeded.empty()) << c.name;
    ASSERT_EQ(failed.size(), 1u) << c.name;
    EXPECT_NE(failed[0].find(c.failurePart), std::string::npos) << c.name << ": " << failed[0];
    // Files go up before the record is written, so only the failing record write leaves them in
    // storage.
    EXPECT_EQ(Stored(std::string("flamelink/media/Pig") + c.name[0] + ".png") != "<missing>", c.filesStored) << c.name;
    EXPECT_TRUE(backend->ReadDatabase("flamelink/media/files").is_null()) << c.name;
    EXPECT_FALSE(harness.Log().Contains("Imaged added to database")) << c.name;
    EXPECT_FALSE(harness.Log().Contains("not-a-token"));
    // Each case builds its own object, so the old one goes first. `client`, `users` and `uploader`
    // are not usable again until the next BuildScene.
    engine::DestroyImmediate(uploader->sceneObject());
  }
}

TEST_F(PictureUploadTest, StoredFileMetadataIsReadOnceAndCached) {
  BuildScene();
  SignIn();
  Run(uploader->UploadProfileBackgroundImage(Picture(), "meta", "m1", Success(), Failure()));
  ASSERT_EQ(succeeded.size(), 1u);
  const std::string url = backend->StorageRoot(kBucket) + EscapeObjectName("flamelink/media/meta.png") + "?alt=media";

  std::vector<FbStorage::MetaData> answers;
  auto keep = [&](const FbStorage::MetaData& data) { answers.push_back(data); };
  FbStorage::GetMetaData(*uploader, url, keep);
  ASSERT_TRUE(harness.RunUntil([&] { return answers.size() == 1; }));
  EXPECT_EQ(answers[0].Size, static_cast<int64_t>(Picture()->EncodeToPNG().size()));
  EXPECT_EQ(answers[0].ContentType, "image/png");
  EXPECT_EQ(answers[0].Bucket, kBucket);
  EXPECT_GT(answers[0].Generation, 0);
  EXPECT_GT(answers[0].TimeCreated.ticks, 0);
  const int reads = StorageReads();
  FbStorage::GetMetaData(*uploader, url, keep);  // answered from the cache, before returning
  EXPECT_EQ(answers.size(), 2u);
  EXPECT_EQ(StorageReads(), reads);

  // An error reply that is JSON is an empty record, and is cached like any other.
  FbStorage::GetMetaData(*uploader, backend->StorageRoot(kBucket) + "absent.png", keep);
  ASSERT_TRUE(harness.RunUntil([&] { return answers.size() == 3; }));
  EXPECT_FALSE(answers[2].Name.has_value());
  // One entry is for meta.png and one for absent.png; the repeated request added none.
  EXPECT_EQ(FbStorage::Instance()->_cache.size(), 2u);
}

TEST_F(PictureUploadTest, MetadataThatIsNotJsonOrArrivesForAGoneOwnerCallsNothing) {
  BuildScene();
  testing_support::TestHttpServer server;
  server.Script("/page", ScriptedReply::Text(200, "<html>not metadata</html>"));
  auto slow = ScriptedReply::Text(200, R"({"name":"x"})");
  // The delay keeps this reply on its way until well after its owner has been destroyed below.
  slow.delay = std::chrono::milliseconds(300);
  server.Script("/slow", slow);
  auto& owner = harness.scene().CreateObject("Owner").AddComponent<OrvoVRFirebaseStorage>();
  int calls = 0;
  FbStorage::GetMetaData(*uploader, server.Url("/page"), [&](const FbStorage::MetaData&) { ++calls; });
  FbStorage::GetMetaData(owner, server.Url("/slow"), [&](const FbStorage::MetaData&) { ++calls; });
  engine::DestroyImmediate(owner.sceneObject());
  // Both requests must have reached the server and been answered before the count means anything;
  // otherwise zero calls could just mean that no reply had come yet.
  ASSERT_TRUE(server.WaitForRequests(2));
  ASSERT_TRUE(harness.RunUntilRequestsAnswered());
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(harness.Log().Contains("Stored-file metadata could not be read"));
  // Neither the unreadable reply nor the one for the destroyed owner leaves a cache entry.
  EXPECT_TRUE(FbStorage::Instance()->_cache.empty());
}

TEST(StorageNamesTest, ObjectNamesFollowTheMediaLibraryLayout) {
  EXPECT_EQ(OrvoVRFirebaseStorage::FilePath("Cow"), "/flamelink/media/Cow.png");
  EXPECT_EQ(OrvoVRFirebaseStorage::Copy240Path("Cow"), "/flamelink/media/sized/240/Cow.png");
  EXPECT_EQ(OrvoVRFirebaseStorage::SizedPath(0, "Cow"), "/flamelink/media/sized/375_9999_100/Cow.png");
  // The paths above start with a slash, but the reference drops it from the object name, which is
  // why the other tests ask Stored for names without one.
  EXPECT_EQ(KestrionCommons::Firebase::Storage::StorageReference("r/", "/a b/c").name(), "a b/c");
  EXPECT_EQ(EscapeObjectName("a b/c&d"), "a%20b%2Fc%26d");
  // Version-4 form: the version digit 4, the variant digit 8 to b; no repeats.
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int n = 0; n < 1000; ++n) {
    const std::string guid = OrvoVRFirebaseStorage::RandomGuid();
    ASSERT_TRUE(std::regex_match(guid, form)) << guid;
    EXPECT_TRUE(seen.insert(guid).second) << guid;
  }
  // The whole query is cut off, so urls that differ only in their token share one cache entry.
  EXPECT_EQ(FbStorage::CacheKey("http://h/o/x?alt=media&token=t"), "http://h/o/x");
}

}  // namespace
