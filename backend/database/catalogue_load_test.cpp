/*
 * Runs the client's whole load chain and checks what it requests, announces, stores and falls back
 * to. One group of tests uses a local backend that serves a small catalogue, one has no network or
 * no probe, and one uses a scripted server where a single collection can be made to fail. Each
 * test builds a scene, lets the harness step the engine until a condition holds, then compares the
 * server's request list, the client's events and the stored preferences. Listeners are attached
 * right after the scene is built and before the first step, so they see the run from its start.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "backend/testing/catalogue_fixture.h"
#include "engine/services/preferences.h"
#include "engine/web/web_request.h"
#include "foundation/constants.h"
#include "foundation/remote_task_status.h"
#include "server.h"
#include "testing/engine_harness.h"
#include "testing/test_http_server.h"

using namespace KestrionCommons::Firebase::Database;
namespace Model = KestrionCommons::Firebase::Model;
using backend_testing::Catalogue;
using KestrionCommons::Utils::Constants;
using testing_support::ScriptedReply;

namespace {

const std::string kContent = backend_testing::kContentRoot;

// The database reads of one run, in the order the chain makes them.
const std::vector<std::string> kChainPaths = {
    kContent + "Countries/.json",    kContent + "authors/en-US/.json", kContent + "mapcategories/en-US/.json",
    kContent + "tags/.json",         kContent + "questionaires/.json", "flamelink/media/files.json",
    kContent + "experiences/.json",  kContent + "images360/.json",     kContent + "mesh3D/.json",
    kContent + "trackerImage/.json", kContent + "videos360/.json",     kContent + "categories/.json",
};

// The stored copy of every collection the chain reads.
constexpr const char* kStoredKeys[] = {
    Constants::LOCAL_KEY_COUNTRIES,   Constants::LOCAL_KEY_AUTHORS, Constants::LOCAL_KEY_MAPCATEGORY,
    Constants::LOCAL_KEY_TAGS,        Constants::LOCAL_KEY_QUESTIONAIRES, Constants::LOCAL_KEY_MEDIA,
    Constants::LOCAL_KEY_EXPERIENCES, Constants::LOCAL_KEY_IMAGES, Constants::LOCAL_KEY_MESH3D,
    Constants::LOCAL_KEY_TRACKERIMAGE, Constants::LOCAL_KEY_VIDEOS, Constants::LOCAL_KEY_CATEGORIES};
// True once all twelve copies exist. It tests for presence only, so a copy left by an earlier run
// counts as well; use it where the preferences were empty at the start.
bool AllStored() {
  return std::all_of(std::begin(kStoredKeys), std::end(kStoredKeys), [](const char* key) { return engine::Preferences::HasKey(key); });
}

// A record without an id is listed as "?", so it shows up as a difference in the comparison
// instead of being dropped.
std::vector<std::string> Ids(const auto& records) {
  std::vector<std::string> ids;
  for (const auto& record : records) ids.push_back(record->id.value_or("?"));
  return ids;
}

// Works on its own copy, so the caller's list keeps the order in which the requests arrived, which
// is still needed for the position checks.
std::vector<std::string> Sorted(std::vector<std::string> paths) {
  std::sort(paths.begin(), paths.end());
  return paths;
}

// Records what the client announces. Categories and videos go into one list because their order is
// a rule of the chain; the other events are only counted, since their reads run side by side.
struct Events {
  std::vector<std::string> order;
  // Starts as true so that the later check for false passes only if the categories listener really
  // ran and saw an unfinished client.
  bool initializedAtCategories = true;
  std::vector<std::string> categories;
  int images = 0, meshes = 0, trackers = 0, experiences = 0;

  // The listeners refer to this object, and the categories one to the client too, so neither may
  // be moved or go away while events can still arrive.
  void Listen(FirebaseDatabaseOrvovr& client) {
    client.CategoriesReceived.AddListener([this, &client](const RecordList<Model::Category>& list) {
      order.push_back("categories");
      initializedAtCategories = client.isInitialized;
      categories = Ids(list);
    });
    client.VideosReceived.AddListener([this](const RecordList<Model::Video>&) { order.push_back("videos"); });
    client.Images360Received.AddListener([this](const RecordList<Model::Image360>&) { ++images; });
    client.Mesh3DReceived.AddListener([this](const RecordList<Model::Mesh3D>&) { ++meshes; });
    client.TrackerImageReceived.AddListener([this](const RecordList<Model::TrackerImage>&) { ++trackers; });
    client.ExperiencesReceived.AddListener([this](const RecordList<Model::Experience>&) { ++experiences; });
  }
};

class CatalogueOnLocalBackend : public ::testing::Test {
 protected:
  // A fatal failure here makes googletest skip the test body, so no test runs against a server
  // that did not start.
  void SetUp() override { ASSERT_TRUE(backend.started()) << server->LastError(); }

  // The probe gets a path outside "/db/" and "/v0/", which is what lets BackendRequests leave it
  // out.
  backend_testing::Endpoints Online() const {
    return {server->DatabaseRoot(), server->StorageRoot("bucket"), server->BaseUrl() + "probe"};
  }

  // The database and storage requests the server saw, without the probe's.
  std::vector<std::string> BackendRequests() const {
    std::vector<std::string> paths;
    for (const auto& request : server->Requests()) {
      // Cuts off the four characters of "/db/", so "/db/flamelink/media/files.json" becomes the
      // entry at index 5 of kChainPaths. Storage requests all become the same word, because here
      // only their number and position count, not the file they ask for.
      if (request.path.rfind("/db/", 0) == 0) paths.push_back(request.path.substr(4));
      if (request.path.rfind("/v0/", 0) == 0) paths.push_back("storage");
    }
    return paths;
  }

  // The order of these members matters: the backend is built from the catalogue, and the server
  // pointer is taken from the backend.
  Catalogue catalogue = backend_testing::SmallCatalogue();
  backend_testing::LocalBackend backend{catalogue};
  localbackend::Server* server = &backend.server();
  testing_support::EngineHarness harness;
};

// The stored copies as another process finds them after a crash: only what a save committed.
std::vector<std::string> CommittedKeys(const std::filesystem::path& file) {
  std::vector<std::string> keys;
  sqlite3* db = nullptr;
  // Opened as a second, read-only connection, which sees committed rows only. Without the create
  // flag a missing file is an error rather than a new empty database; the list then stays empty
  // and every expected key is reported.
  if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key FROM preferences ORDER BY key", -1, &statement, nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW) {
        // SQLite's text pointer is valid only until the next step, so the key is copied into a
        // string at once.
        keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
      }
    }
    // Finalizing comes before closing, because sqlite3_close refuses a connection with open
    // statements. Both calls accept a null pointer, so the failed paths can run through them too.
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return keys;
}

TEST_F(CatalogueOnLocalBackend, AFinishedLoadIsDurableWithoutAShutdown) {
  auto scene = backend_testing::CreateBackendScene(harness.scene(), Online());
  // Being initialized is not enough here: other reads may still be running, and the chain saves
  // once the last one has finished. The file is then read while the engine is still up, so nothing
  // that a shutdown would write can help.
  ASSERT_TRUE(harness.RunUntil([&] { return scene.client->isInitialized && scene.client->catalogueReadsUnderWay == 0; }));
  const auto keys = CommittedKeys(harness.configFolder() / "preferences.sqlite");
  // The keys are spelled out instead of taken from Constants, so a changed constant also fails
  // here: copies already on a device would no longer be found under it.
  for (const char* key : {"DatabaseKeyCountries", "DatabaseKeyAuthors", "DatabaseKeyMapCategories", "DatabaseKeyTags",
                          "DatabaseKeyQuestionaires", "DatabaseKeyMedia", "DatabaseKeyExperiences", "DatabaseKeyImages",
                          "DatabaseKeyMesh3D", "DatabaseKeyTrackerImage", "DatabaseKeyVideos", "DatabaseKeyCategories"}) {
    EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key << " would be lost in a crash";
  }
}

TEST_F(CatalogueOnLocalBackend, AnOnlineStartRunsTheChainOnceInItsOrder) {
  // The order the client makes its requests in: the busy register lists every URL at its start.
  std::vector<std::string> made;
  // Attached before the scene exists, so the very first read is caught. The newest entry of the
  // register is the URL that has just started; URLs outside the database root, such as the probe
  // and the video metadata, are left out.
  const auto listener = KestrionCommons::Utils::RemoteTaskStatus::RemoteTaskStared.AddListener([&] {
    const std::string& url = KestrionCommons::Utils::RemoteTaskStatus::remoteTasks.back();
    if (url.rfind(server->DatabaseRoot(), 0) == 0) made.push_back(url.substr(server->DatabaseRoot().size()));
  });
  auto scene = backend_testing::CreateBackendScene(harness.scene(), Online());
  Events events;
  events.Listen(*scene.client);
  ASSERT_TRUE(harness.RunUntil([&] { return scene.client->isInitialized; }));
  // Twelve database reads and three metadata reads make fifteen. The metadata has to be waited for
  // separately, since the client can be initialized before those requests arrive.
  ASSERT_TRUE(harness.RunUntil([&] { return BackendRequests().size() >= kChainPaths.size() + 3; }));
  // The server has seen every read; the client has handled the last replies once all copies are stored.
  ASSERT_TRUE(harness.RunUntil([] { return AllStored(); }));
  // The register is static and outlives this test, while the listener writes to a local list, so
  // it has to be removed before the test ends. Removing it here also keeps the second run below
  // out of the list.
  KestrionCommons::Utils::RemoteTaskStatus::RemoteTaskStared.RemoveListener(listener);
  EXPECT_EQ(made, kChainPaths);

  // What the server saw: every read once, with one metadata read per video file (HD and SD of v1, HD
  // of v2); the second group only after the media reply that starts it, the categories and the
  // metadata only after the videos reply. A group's reads run side by side on several connections,
  // so the next group may overtake the rest of the one that started it.
  const auto requests = BackendRequests();
  std::vector<std::string> every = kChainPaths;
  every.insert(every.end(), 3, "storage");
  // Compared without regard to order, but with duplicates counted, so a read made twice fails. It
  // is fatal because the position checks below rely on every path being present.
  ASSERT_EQ(Sorted(requests), Sorted(every));
  // Position of the first request for a path. A missing path would give the list's size, which the
  // check above rules out.
  const auto at = [&](const std::string& path) { return std::find(requests.begin(), requests.end(), path) - requests.begin(); };
  const std::string& media = kChainPaths[5];
  const std::string& videos = kChainPaths[10];
  // Indices 6 to 10 are experiences, images, meshes, tracker images and videos: the group that the
  // media reply at index 5 starts.
  for (std::size_t i = 6; i < 11; ++i) EXPECT_LT(at(media), at(kChainPaths[i])) << kChainPaths[i];
  for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(requests.size()); ++i) {
    // Checks each storage entry by its own index, because a search would find only the first of
    // the three. The last chain path is the categories read, which also waits for the videos.
    if (requests[i] == "storage" || requests[i] == kChainPaths.back()) {
      EXPECT_LT(at(videos), i) << requests[i];
    }
  }

  // The videos reply arrives before the categories are even requested, yet its event comes last:
  // the client holds it back until the categories have been announced.
  EXPECT_EQ(events.order, (std::vector<std::string>{"categories", "videos"}));
  EXPECT_FALSE(events.initializedAtCategories);
  // The event carries only the categories that have videos, c1 and c3, while the catalogue holds
  // c0 to c3.
  EXPECT_EQ(events.categories, (std::vector<std::string>{"c1", "c3"}));
  EXPECT_EQ(Ids(scene.client->Videos()), (std::vector<std::string>{"v1", "v2"}));
  EXPECT_EQ(events.images + events.meshes + events.trackers + events.experiences, 4);

  for (const char* key : kStoredKeys) EXPECT_TRUE(engine::Preferences::HasKey(key)) << key;
  EXPECT_TRUE(scene.client->DataDownloaded());

  // Connectivity changes after the load start nothing.
  const auto before = BackendRequests().size();
  scene.probe->InternetStateChange.Invoke(false);
  scene.probe->InternetStateChange.Invoke(true);
  // Thirty steps give a wrongly started run time to reach the server before the requests are
  // counted again.
  harness.Step(30);
  EXPECT_EQ(BackendRequests().size(), before);
  EXPECT_TRUE(harness.Log().Contains("No internet connection found"));

  // Focus regained after a completed load starts a new run with both end events.
  scene.client->OnApplicationFocus(false);
  scene.client->OnApplicationFocus(true);
  // Two events came from the first run, so a size of four means that the second run has delivered
  // both of its own.
  ASSERT_TRUE(harness.RunUntil([&] { return events.order.size() == 4; }));
  EXPECT_EQ(events.order, (std::vector<std::string>{"categories", "videos", "categories", "videos"}));
}

TEST_F(CatalogueOnLocalBackend, AStartWithoutNetworkIsServedFromTheOfflineCopy) {
  {
    auto scene = backend_testing::CreateBackendScene(harness.scene(), Online());
    // Ready comes with the videos and categories; the other groups' copies may still be on their way.
    ASSERT_TRUE(harness.RunUntil([&] {
      return scene.client->isInitialized && AllStored();
    }));
  }
  harness.Restart();
  // Forgets the requests of the online run, so that the empty list at the end speaks for the
  // offline start alone.
  server->ClearRequests();
  testing_support::TestHttpServer unreachable;
  // Only the probe is made to fail. The database address still works, so a read started in spite
  // of the offline answer would show up in the server's requests.
  auto endpoints = Online();
  endpoints.probe = unreachable.Url("/offline");  // answers 404: offline
  auto scene = backend_testing::CreateBackendScene(harness.scene(), endpoints);
  int needed = 0;
  scene.probe->InternetNeededOnActivity.AddListener(*scene.client, [&] { ++needed; });
  // Long enough for the client to have decided: the next test finds that moment between 0.45 and
  // 0.55 seconds after the start.
  harness.AdvanceTime(0.6);

  EXPECT_TRUE(harness.Log().Contains("Data downloaded True"));
  // The user is not asked for a network, because an earlier run has already stored the data.
  EXPECT_EQ(needed, 0);
  auto& client = *scene.client;
  // A start from the copies does not count as a finished load, although the lists below are
  // already filled.
  EXPECT_FALSE(client.isInitialized);
  EXPECT_EQ(Ids(client.Videos()), (std::vector<std::string>{"v1", "v2"}));
  // The images copy holds two records, but the one that is not approved is left out of the list.
  EXPECT_EQ(Ids(client.Images360()), std::vector<std::string>{"i1"});
  EXPECT_EQ(Ids(client.Categories()), (std::vector<std::string>{"c0", "c1", "c2", "c3"}));
  EXPECT_EQ(Ids(client.Experiences()), std::vector<std::string>{"e1"});
  EXPECT_EQ(client.Countries().size(), 2u);
  EXPECT_EQ(client.AuthorsCollection().size(), 1u);
  EXPECT_EQ(client.GetMedia(std::string("m-thumb"))->File, "Cow.png");
  // Collections without a lazy load stay empty until their reads complete.
  EXPECT_TRUE(client.TrackerImage().empty());
  EXPECT_TRUE(client.mapCategories().empty());
  EXPECT_TRUE(BackendRequests().empty());
}

TEST(CatalogueOffline, AFirstStartWithoutNetworkAsksForIt) {
  testing_support::TestHttpServer unreachable;
  testing_support::EngineHarness harness;
  auto scene = backend_testing::CreateBackendScene(
      harness.scene(), {unreachable.Url("/db/"), unreachable.Url("/o/"), unreachable.Url("/offline")});
  int needed = 0;
  scene.probe->InternetNeededOnActivity.AddListener(*scene.client, [&] { ++needed; });
  // The two advances bracket the delay of the check: nothing is logged after 0.45 seconds, and the
  // verdict is there after 0.55.
  harness.AdvanceTime(0.45);
  EXPECT_FALSE(harness.Log().Contains("Data downloaded"));
  harness.AdvanceTime(0.1);
  EXPECT_TRUE(harness.Log().Contains("Data downloaded False"));
  EXPECT_EQ(needed, 1);
  // Every attempt without data asks again, so a direct call raises the count from one to two.
  scene.client->TryUpdateDatabaseLocal();
  EXPECT_EQ(needed, 2);
  // The database and storage addresses point to the same server, so a read attempted while offline
  // would appear here with another path.
  for (const auto& request : unreachable.Requests()) EXPECT_EQ(request.path, "/offline");
  EXPECT_TRUE(scene.client->Videos().empty());
}

TEST(CatalogueOffline, WithoutAConnectivityProbeNothingLoads) {
  testing_support::EngineHarness harness;
  // The client stands alone in the scene, without the probe that CreateBackendScene would add, so
  // nothing ever tells it that it is online.
  auto& object = harness.scene().CreateObject("Backend");
  auto& client = object.AddComponent<FirebaseDatabaseOrvovr>();
  harness.Step(40);
  EXPECT_TRUE(harness.Log().Contains("Internet controller not found"));
  EXPECT_FALSE(harness.Log().Contains("Data downloaded"));
  EXPECT_FALSE(client.isInitialized);
}

// Scripted replies, to make single collections fail.
class CatalogueFallback : public ::testing::Test {
 protected:
  // Serves every collection with good data first; a test then calls Serve again for the one path
  // it wants to fail, and the later reply takes over. Video metadata is not scripted, so those
  // reads get a 404, which does not keep the client from becoming initialized.
  void SetUp() override {
    server.Script("/probe", ScriptedReply::Text(200, "ok"));
    for (const auto& [path, value] : catalogue) Serve(path, ScriptedReply::Text(200, value.dump()));
  }
  // The media list is read as "files.json", the other collections with a slash before the suffix,
  // as in "tags/.json". The scripted path must match this exactly or the client gets a 404.
  void Serve(const std::string& path, ScriptedReply reply) {
    const bool media = path == backend_testing::kMediaFiles;
    server.Script("/db/" + path + (media ? ".json" : "/.json"), std::move(reply));
  }
  std::string Text(const std::string& path) const { return backend_testing::ValueAt(catalogue, path).dump(); }
  backend_testing::BackendScene Start() {
    auto scene = backend_testing::CreateBackendScene(harness.scene(),
                                                     {server.Url("/db/"), server.Url("/o/"), server.Url("/probe")});
    events.Listen(*scene.client);
    return scene;
  }
  // Each comparison adds 0 or 1. The count covers the whole test, so the reads of several runs add
  // up.
  std::size_t DatabaseReads() const {
    std::size_t count = 0;
    for (const auto& request : server.Requests()) count += request.path.rfind("/db/", 0) == 0;
    return count;
  }

  testing_support::TestHttpServer server;
  testing_support::EngineHarness harness;
  Catalogue catalogue = backend_testing::SmallCatalogue();
  Events events;
};

TEST_F(CatalogueFallback, AFailedMediaReadGoesOnWithTheStoredCopy) {
  engine::Preferences::SetString(Constants::LOCAL_KEY_MEDIA, Text(backend_testing::kMediaFiles));
  Serve(backend_testing::kMediaFiles, ScriptedReply::Text(503, "busy"));
  auto scene = Start();
  ASSERT_TRUE(harness.RunUntil([&] { return scene.client->isInitialized; }));
  EXPECT_TRUE(harness.Log().Contains("Getting local data"));
  // All twelve reads were made, so the stored media copy started the second group just as a reply
  // would have.
  EXPECT_EQ(DatabaseReads(), 12u);
  EXPECT_EQ(scene.client->mediaCollection.size(), 7u);
}

TEST_F(CatalogueFallback, AFailedMediaReadWithoutCopyEndsTheRunAfterTheFirstGroup) {
  Serve(backend_testing::kMediaFiles, ScriptedReply::Text(503, "busy"));
  auto scene = Start();
  ASSERT_TRUE(harness.RunUntil([&] { return harness.Log().Contains("Error receiving flamelink/media/files.json"); }));
  // The log line only shows that the media read failed; the extra steps would let a second group
  // start if the run went on.
  harness.Step(30);
  // Six reads are the five collections of the first group and the media list.
  EXPECT_EQ(DatabaseReads(), 6u);
  EXPECT_TRUE(events.order.empty());
  EXPECT_FALSE(scene.client->isInitialized);

  // The next change to online starts a new run.
  Serve(backend_testing::kMediaFiles, ScriptedReply::Text(200, Text(backend_testing::kMediaFiles)));
  // Going offline first makes the next call a real change to online.
  scene.probe->InternetStateChange.Invoke(false);
  scene.probe->InternetStateChange.Invoke(true);
  ASSERT_TRUE(harness.RunUntil([&] { return scene.client->isInitialized; }));
  // 6 reads of the ended run plus 12 of the new one: it starts again from the countries and does
  // not resume at the media list.
  EXPECT_EQ(DatabaseReads(), 18u);
}

TEST_F(CatalogueFallback, AFailedImageReadFillsFromTheCopyWithoutItsEvent) {
  const std::string path = kContent + "images360";
  engine::Preferences::SetString(Constants::LOCAL_KEY_IMAGES, Text(path));
  Serve(path, ScriptedReply::Text(500, ""));
  auto scene = Start();
  ASSERT_TRUE(harness.RunUntil([&] { return scene.client->isInitialized; }));
  // The member itself does no lazy load and no filtering, so the load must have put both records
  // there, the unapproved one included.
  EXPECT_EQ(scene.client->imagesCollection.size(), 2u);
  EXPECT_EQ(events.images, 0);
  // The mesh event still comes: a failed read does not hold up the others of its group.
  EXPECT_EQ(events.meshes, 1);
  EXPECT_TRUE(harness.Log().Contains("Error receiving " + path + "/.json HTTP/1.1 500"));
}

TEST_F(CatalogueFallback, AMalformedReplyLeavesTheStoredCopyAndServesIt) {
  const std::string path = kContent + "videos360";
  const std::string stored = Text(path);
  engine::Preferences::SetString(Constants::LOCAL_KEY_VIDEOS, stored);
  // Three ways for a reply with status 200 to be useless: no JSON at all, JSON cut off in the
  // middle, and valid JSON whose title is a list instead of a text.
  struct Case {
    const char* name;
    std::string body;
  } cases[] = {
      {"an error page", "<html><body>Gateway timeout</body></html>"},
      {"a cut reply", stored.substr(0, stored.size() / 2)},
      {"a record of the wrong shape", R"({"en-US":{"v9":{"title":["not","a","text"]}}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Serve(path, ScriptedReply::Text(200, c.body));
    auto scene = Start();
    ASSERT_TRUE(harness.RunUntil([&] { return scene.client->isInitialized; }));
    // The copy is still the old text, so a reply has to be parsed before it may replace what is
    // stored.
    EXPECT_EQ(engine::Preferences::GetString(Constants::LOCAL_KEY_VIDEOS), stored);
    EXPECT_EQ(Ids(scene.client->Videos()), (std::vector<std::string>{"v1", "v2"}));
    EXPECT_TRUE(harness.Log().Contains("No videos found on db"));
    // Removes the client, so that the next case starts with empty collections and has to find the
    // stored copy again.
    engine::DestroyImmediate(*scene.object);
    harness.Step();
  }
}

TEST_F(CatalogueFallback, ANullReplyIsNotStoredAndChangesNothing) {
  const std::string path = kContent + "tags";
  // The database answers a path that holds nothing with the text "null" and status 200, so this is
  // a successful read without data.
  Serve(path, ScriptedReply::Text(200, "null"));
  auto scene = Start();
  ASSERT_TRUE(harness.RunUntil([&] { return scene.client->isInitialized; }));
  EXPECT_FALSE(engine::Preferences::HasKey(Constants::LOCAL_KEY_TAGS));
  EXPECT_TRUE(scene.client->tagsCollection.empty());
  EXPECT_TRUE(harness.Log().Contains("No tags found on db"));
}

TEST_F(CatalogueFallback, TheMetadataOfEveryVideoFileIsStoredUnderItsEscapedName) {
  // The test server matches decoded paths: the spaces arrived as "%20".
  server.Script("/o/flamelink/media/cows hd \xc3\xa9.mp4",
                ScriptedReply::Text(200, R"({"name":"flamelink/media/cows hd \u00e9.mp4","bucket":"b","size":"1048576"})"));
  // A success status with a body that is no metadata: it must be logged and must not be stored.
  server.Script("/o/flamelink/media/cows_sd.mp4", ScriptedReply::Text(200, "<html>not metadata</html>"));
  auto scene = Start();
  ASSERT_TRUE(harness.RunUntil([&] { return scene.client->isInitialized; }));
  // Metadata is read after the videos reply and does not hold up the initialized state, so its
  // results are waited for separately.
  ASSERT_TRUE(harness.RunUntil([&] { return harness.Log().Contains("No meta found for video url flamelink%2fmedia%2fcows_sd.mp4"); }));
  // Slashes become "%2f", spaces "%20", and the accented letter its two UTF-8 bytes "%c3%a9". The
  // hex digits are lower case; a key with "%2F" would not be found.
  const std::string key = std::string(Constants::LOCAL_VIDEOS_META) + "flamelink%2fmedia%2fcows%20hd%20%c3%a9.mp4";
  ASSERT_TRUE(harness.RunUntil([&] { return engine::Preferences::HasKey(key); }));
  EXPECT_FALSE(engine::Preferences::HasKey(std::string(Constants::LOCAL_VIDEOS_META) + "flamelink%2fmedia%2fcows_sd.mp4"));
  // The size arrives as the text "1048576", which is 1024 times 1024 bytes and so comes out as 1.
  EXPECT_EQ((*scene.client->videosCollection.Find("v1"))->FilesizeHD(), 1);
  std::size_t storageReads = 0;
  for (const auto& request : server.Requests()) storageReads += request.path.rfind("/o/", 0) == 0;
  EXPECT_EQ(storageReads, 3u);  // v2 has no SD file
}

TEST_F(CatalogueFallback, FailedLocaleLevelReadsTellTheirCaller) {
  const std::string path = kContent + "authors/en-US";
  engine::Preferences::SetString(Constants::LOCAL_KEY_AUTHORS, Text(path));
  Serve(path, ScriptedReply::Text(404, ""));
  auto scene = Start();
  ASSERT_TRUE(harness.RunUntil([&] { return scene.client->isInitialized; }));
  std::string failure;
  bool succeeded = false;
  // Empties what the start has loaded, so the single author found at the end must come from the
  // fallback of this call.
  scene.client->authorCollection.clear();
  scene.client->GetAuthors([&](const std::string&) { succeeded = true; }, [&](const std::string& f) { failure = f; });
  ASSERT_TRUE(harness.RunUntil([&] { return !failure.empty(); }));
  EXPECT_EQ(failure, "HTTP/1.1 404 Not Found");
  EXPECT_FALSE(succeeded);
  // The caller is told of the failure, and the collection is filled from the stored copy all the
  // same.
  EXPECT_EQ(scene.client->authorCollection.size(), 1u);
}

}  // namespace
