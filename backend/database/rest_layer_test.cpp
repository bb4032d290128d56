/*
 * Drives the HTTP layer below the database client against a scripted local server, then tests the
 * configuration that supplies its addresses. A request completes only while the engine is being
 * run, so each test waits for a callback to set a flag and then compares the request the server
 * recorded with the reply the callback got. The base addresses are static members of
 * FirebaseDatabaseManager, shared by all instances, so a fixture or a newly activated client
 * overwrites them for everyone. The last test relies on this when it creates two clients.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "backend/database/firebase_config.h"
#include "backend/database/firebase_database_manager.h"
#include "backend/database/firebase_database_orvovr.h"
#include "engine/core/scene_object.h"
#include "foundation/remote_task_status.h"
#include "testing/engine_harness.h"
#include "testing/test_http_server.h"

using namespace KestrionCommons::Firebase::Database;
using KestrionCommons::Utils::RemoteTaskStatus;
using testing_support::ScriptedReply;

namespace {

// Members are destroyed in reverse order of declaration, so the harness goes first and the server
// is still there while the scene is taken down.
class RestLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    layer = &harness.scene().CreateObject("Rest").AddComponent<FirebaseDatabaseManager>();
    FirebaseDatabaseManager::DATABASE = server.Url("/db/");
    FirebaseDatabaseManager::DB_STORAGE_BASE = server.Url("/v0/b/bucket/o/");
  }
  // Takes the flag by reference because a callback changes it while the engine runs; a copy would
  // keep its first value. The result tells whether the flag was set, so callers assert it before
  // they read anything a callback filled in.
  bool Wait(const bool& done) {
    return harness.RunUntil([&] { return done; });
  }

  testing_support::TestHttpServer server;
  testing_support::EngineHarness harness;
  FirebaseDatabaseManager* layer = nullptr;
};

TEST_F(RestLayer, ReadsCarryATokenOnlyWhenOneIsGivenAndReportTheUrlAsSent) {
  server.Script("/db/videos360/.json", ScriptedReply::Text(200, R"({"en-US":{}})", {{"ETag", "abc"}}));
  struct Case {
    std::string token;
    std::string query;
  } cases[] = {{"", ""}, {"tok.en", "auth=tok.en"}};
  int ended = 0;
  const auto listener = RemoteTaskStatus::RemoteTaskEnded.AddListener([&] { ++ended; });
  for (const auto& c : cases) {
    bool done = false;
    std::optional<FirebaseResponse> reply;
    layer->GetFromDatabase(
        "videos360/.json",
        [&](const FirebaseResponse& r) {
          reply = r;
          done = true;
        },
        [&](const std::string&) { done = true; }, std::nullopt, c.token);
    const std::string sent = server.Url("/db/videos360/.json") + (c.query.empty() ? "" : "?" + c.query);
    // Checked before the engine runs again: the address must be listed as soon as the call
    // returns, with the token in its query if one was given.
    EXPECT_EQ(RemoteTaskStatus::remoteTasks, RemoteTaskStatus::TaskList{sent});
    ASSERT_TRUE(Wait(done));
    // One more step after the callback, so the test does not demand that the task has left the
    // list while the callback is still running.
    harness.Step();
    EXPECT_TRUE(RemoteTaskStatus::remoteTasks.empty());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->response, R"({"en-US":{}})");
    // A successful read leaves the code at 0 even though the server answered 200; the write test
    // below expects the real status.
    EXPECT_EQ(reply->responseCode, 0);
    ASSERT_TRUE(reply->headers.Find("ETag"));
    EXPECT_EQ(*reply->headers.Find("ETag"), "abc");
    const auto request = server.Requests().back();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.query, c.query);
    EXPECT_EQ(request.Header("Content-Type"), "application/json");
  }
  // The event is static and would outlive this test, while the listener refers to the local
  // counter, so it has to be detached before the function returns.
  RemoteTaskStatus::RemoteTaskEnded.RemoveListener(listener);
  EXPECT_EQ(ended, 2);
}

TEST_F(RestLayer, AFailedReadGivesOnlyTheClientsErrorText) {
  struct Case {
    std::string path;
    std::string error;
  } cases[] = {{"missing/.json", "HTTP/1.1 404 Not Found"}, {"broken/.json", "HTTP/1.1 500 Internal Server Error"}};
  // Only the 500 reply is scripted; the server answers the other path with its own 404. The body
  // is there to show that it does not reach the error callback, which must receive the status line
  // alone.
  server.Script("/db/broken/.json", ScriptedReply::Text(500, R"({"error":"secret detail"})"));
  for (const auto& c : cases) {
    bool done = false, succeeded = false;
    std::string failure;
    layer->GetFromDatabase(
        c.path, [&](const FirebaseResponse&) { succeeded = done = true; },
        [&](const std::string& text) {
          failure = text;
          done = true;
        });
    ASSERT_TRUE(Wait(done));
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(failure, c.error);
  }
}

TEST_F(RestLayer, StorageReadsAreNeverAuthorised) {
  // The test server records paths decoded.
  server.Script("/v0/b/bucket/o/flamelink/media/a.mp4", ScriptedReply::Text(200, R"({"size":"10"})"));
  bool done = false;
  std::string body;
  layer->GetFromStorage(
      "flamelink%2fmedia%2fa.mp4",
      [&](const FirebaseResponse& r) {
        body = r.response;
        done = true;
      },
      [&](const std::string&) { done = true; });
  ASSERT_TRUE(Wait(done));
  EXPECT_EQ(body, R"({"size":"10"})");
  // An empty query shows that no auth parameter was added to the address.
  EXPECT_EQ(server.Requests().back().query, "");
}

TEST_F(RestLayer, WritesSendTheirMethodBodyAndOnlyTheGivenHeaders) {
  server.Script("/db/a/.json", [](const testing_support::RecordedRequest& r) {
    // Plays a conditional write that lost: the reply carries the current value and its new tag,
    // which the 412 case reads back. Any other request gets its own body echoed with status 200.
    if (r.Header("If-Match") == "stale") return ScriptedReply::Text(412, "7", {{"ETag", "fresh"}});
    return ScriptedReply::Text(200, r.body.empty() ? "null" : r.body);
  });
  struct Case {
    std::string method;
    std::optional<HeaderMap> headers;
    std::string token;
    int64_t status;
    // A given header map takes the place of the default header instead of adding to it. With
    // X-Extra or If-Match no Content-Type is expected; without a map it is application/json.
    std::optional<std::string> contentType;
  } cases[] = {
      {"PUT", std::nullopt, "", 200, "application/json"},
      {"PATCH", std::nullopt, "t1", 200, "application/json"},
      {"POST", HeaderMap{{"X-Extra", "1"}}, "", 200, std::nullopt},
      {"DELETE", std::nullopt, "t2", 200, "application/json"},
      {"PUT", HeaderMap{{"If-Match", "stale"}}, "", 412, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method + " " + std::to_string(c.status));
    // A new capture for each case, so the log checks below see only the lines of this one write.
    engine::LogCapture log;
    bool done = false;
    std::optional<FirebaseResponse> succeeded, failed;
    layer->WriteToDatabase(
        "a/.json", R"({"title":"x"})", c.method,
        [&](const FirebaseResponse& r) {
          succeeded = r;
          done = true;
        },
        [&](const FirebaseResponse& r) {
          failed = r;
          done = true;
        },
        c.headers, c.token);
    ASSERT_TRUE(Wait(done));
    const auto request = server.Requests().back();
    EXPECT_EQ(request.method, c.method);
    EXPECT_EQ(request.body, R"({"title":"x"})");
    EXPECT_EQ(request.query, c.token.empty() ? "" : "auth=" + c.token);
    EXPECT_EQ(request.Header("Content-Type"), c.contentType);
    if (c.headers) {
      for (const auto& [name, value] : *c.headers) EXPECT_EQ(request.Header(name), value);
    }
    // Status 412 is not below 400, so the reply must be in `failed` and `succeeded` must be empty;
    // for 200 it is the other way round. This also proves that just one of the two callbacks ran.
    const auto& reply = c.status < 400 ? succeeded : failed;
    ASSERT_TRUE(reply);
    EXPECT_FALSE(c.status < 400 ? failed : succeeded);
    EXPECT_EQ(reply->responseCode, c.status);
    // Unlike a failed read, a failed write hands over the whole response, so a caller can take the
    // current value and tag from it and try again.
    if (c.status == 412) {
      EXPECT_EQ(reply->response, "7");
      EXPECT_EQ(FirebaseDatabaseOrvovr::GetEtag(*reply), "fresh");
    }
    // The logged address is the one without the query. The body and the token must stay out of the
    // log, which is why both are searched for below.
    EXPECT_TRUE(log.Contains("Write to database " + server.Url("/db/a/.json")));
    EXPECT_FALSE(log.Contains("title"));
    if (!c.token.empty()) {
      EXPECT_FALSE(log.Contains(c.token));
    }
    harness.Step();
    EXPECT_TRUE(RemoteTaskStatus::remoteTasks.empty());
  }
}

TEST_F(RestLayer, PreparedRequestsLetExtraHeadersReplaceTheContentType) {
  auto request = layer->PrepareRequest(server.Url("/x"), HeaderMap{{"content-type", "text/plain"}, {"X-A", "1"}});
  // Two headers and not three: "content-type" matches the default despite its case and replaces
  // the value in place, so it remains first and X-A follows.
  ASSERT_EQ(request->requestHeaders().size(), 2u);
  EXPECT_EQ(request->requestHeaders()[0].second, "text/plain");
  EXPECT_EQ(request->requestHeaders()[1].first, "X-A");
}

// Names differing only in case are separate entries in a HeaderMap, so "Etag" and "ETag" can stand
// side by side and the exact one wins with "e4". With "etag" alone the result is an empty string.
TEST(EntityTags, OnlyTheHeaderNamedExactlyETagCounts) {
  struct Case {
    HeaderMap headers;
    std::string tag;
  } cases[] = {{{}, ""}, {{{"ETag", "e1"}}, "e1"}, {{{"etag", "e2"}}, ""}, {{{"Etag", "e3"}, {"ETag", "e4"}}, "e4"}};
  for (const auto& c : cases) {
    FirebaseResponse reply;
    reply.headers = c.headers;
    EXPECT_EQ(FirebaseDatabaseOrvovr::GetEtag(reply), c.tag);
  }
}

class Configuration : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::string& text) {
    const auto path = harness.dataFolder() / "backend.json";
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the path is returned. Each call overwrites the same file.
    std::ofstream(path) << text;
    return path;
  }
  OrvoVRFirebaseConfig& NewConfig() { return harness.scene().CreateObject("Config").AddComponent<OrvoVRFirebaseConfig>(); }

  testing_support::EngineHarness harness;
};

TEST_F(Configuration, TheProductsEndpointsEndInTheKey) {
  auto& config = NewConfig();
  // The roots are joined to the service paths without a separator, so each has to end in a slash.
  config.identityServiceRoot = "https://id.example/";
  config.accountServiceRoot = "https://accounts.example/";
  config.tokenServiceRoot = "https://token.example/";
  config.KEY = "K123";
  EXPECT_EQ(config.GetDBLoginEndPoint(), "https://id.example/identitytoolkit/v3/relyingparty/verifyPassword?key=K123");
  EXPECT_EQ(config.GetDBRegisterEndPoint(), "https://id.example/identitytoolkit/v3/relyingparty/signupNewUser?key=K123");
  EXPECT_EQ(config.GetDBResetPasswordEndpoint(),
            "https://id.example/identitytoolkit/v3/relyingparty/getOobConfirmationCode?key=K123");
  EXPECT_EQ(config.GetDeleteAccountEndPoint(), "https://accounts.example/v1/accounts:delete?key=K123");
  EXPECT_EQ(config.GetDBRefreshTokenEndpoint(), "https://token.example/v1/token?key=K123");
  EXPECT_EQ(config.GetKey(), "K123");
}

TEST_F(Configuration, ValuesComeFromTheConfigurationFile) {
  auto& config = NewConfig();
  std::string error;
  ASSERT_TRUE(config.LoadConfiguration(
      Write(R"({"database":"http://h/db/","storage":"http://h/","bucket":"b1","identity":"http://i/",)"
            R"("account":"http://a/","token":"http://t/","apiKey":"KEY9"})"),
      error))
      << error;
  EXPECT_EQ(config.GetDBEndPoint(), "http://h/db/");
  EXPECT_EQ(config.GetDBStorageEndPoint(), "http://h/v0/b/b1/o/");
  EXPECT_EQ(config.GetDBRefreshTokenEndpoint(), "http://t/v1/token?key=KEY9");

  // The bad files stand for missing members, malformed text and wrong types. Each must fail
  // without touching the values loaded before, so the database address stays that of the good
  // file.
  for (const char* bad : {R"({"database":"http://h/db/"})", "{not json", R"({"database":5,"storage":[]})"}) {
    // Cleared each time, so that a non-empty text can only come from this load.
    error.clear();
    EXPECT_FALSE(config.LoadConfiguration(Write(bad), error)) << bad;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(config.GetDBEndPoint(), "http://h/db/");
  }
  EXPECT_FALSE(config.LoadConfiguration(harness.dataFolder() / "absent.json", error));
}

TEST_F(Configuration, TheRepositoryDefaultPointsAtTheLocalBackend) {
  auto& config = NewConfig();
  std::string error;
  ASSERT_TRUE(config.LoadConfiguration(std::filesystem::path(BACKEND_SOURCE_DIR) / "config/default.json", error))
      << error;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // leaves the port open.
  EXPECT_EQ(config.GetDBEndPoint().rfind("http://127.0.0.1:", 0), 0u);
  EXPECT_EQ(config.GetKey().size(), 39u);
}

TEST_F(Configuration, TheClientCopiesItsConfigurationAtCreationAndADuplicateGoes) {
  auto makeClient = [&](const std::string& database) -> engine::SceneObject& {
    auto& object = harness.scene().CreateObject("Backend " + database);
    // The object stays inactive until the client holds its configuration reference. Activation is
    // then the moment the values are copied into the static members; with an active object the
    // client would start before the reference is set.
    object.SetActive(false);
    auto& config = object.AddComponent<OrvoVRFirebaseConfig>();
    config.DATABASE_ENDPOINT = database;
    config.DB_STORAGE_BASE = database + "storage/";
    config.identityServiceRoot = database + "id/";
    config.KEY = "K";
    object.AddComponent<FirebaseDatabaseOrvovr>().firebaseConfig =
        engine::Ref<KestrionCommons::Firebase::Config::FirebaseConfig>(&config);
    object.SetActive(true);
    return object;
  };
  makeClient("http://first/");
  auto* first = FirebaseDatabaseOrvovr::Instance();
  ASSERT_TRUE(first);
  EXPECT_EQ(FirebaseDatabaseManager::DATABASE, "http://first/");
  EXPECT_EQ(FirebaseDatabaseManager::DB_STORAGE_BASE, "http://first/storage/");
  EXPECT_EQ(FirebaseDatabaseOrvovr::LOGIN_ENDPOINT, "http://first/id/identitytoolkit/v3/relyingparty/verifyPassword?key=K");
  EXPECT_EQ(FirebaseDatabaseOrvovr::StorageBasePath(), "http://first/storage/");
  EXPECT_EQ(FirebaseDatabaseOrvovr::MediaPath(), "flamelink/media/");

  // The weak reference turns false once the object is destroyed, which is how the removal is
  // observed below.
  engine::Ref<engine::SceneObject> second(&makeClient("http://second/"));
  EXPECT_TRUE(harness.Log().Contains("Error: Attempt to create another instance of "));
  // The addresses are copied even though this client is rejected, so they now belong to the second
  // configuration while Instance() still returns the first client.
  EXPECT_EQ(FirebaseDatabaseManager::DATABASE, "http://second/");
  // The duplicate is gone only after the engine has taken a step, so the reference is tested after
  // it.
  harness.Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(FirebaseDatabaseOrvovr::Instance(), first);
}

}  // namespace
