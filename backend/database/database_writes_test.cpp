/*
 * Checks the database writes end to end, through real HTTP requests. DatabaseWrites runs against a
 * local backend that stores data, so its tests compare callbacks with what was stored;
 * ConditionalWrites uses a scripted server to produce replies such as a missing tag or endless
 * rejections. In both, a client component lives in the harness's scene, a write is started, and
 * the harness is run until an Outcome or a counter shows that the callbacks came. Tests that
 * expect no callback wait for the request and then step the engine a fixed number of times.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/testing/catalogue_fixture.h"
#include "engine/core/scene_object.h"
#include "foundation/remote_task_status.h"
#include "testing/engine_harness.h"
#include "testing/test_http_server.h"

using namespace KestrionCommons::Firebase::Database;
namespace Model = KestrionCommons::Firebase::Model;
namespace Json = KestrionCommons::Firebase::Json;
using KestrionCommons::Utils::RemoteTaskStatus;
using testing_support::ScriptedReply;

namespace {

// Relative to the database root and without a leading slash, so it serves both for looking up
// stored values and, after "/db/", for scripted request paths.
const std::string kContent = backend_testing::kContentRoot;

// Records which callback ran and with what. The returned callbacks hold a pointer to this object,
// so it must stay in place until the request has ended.
struct Outcome {
  bool done = false;
  std::optional<FirebaseResponse> reply;
  std::optional<std::string> failure;
  std::optional<FirebaseResponse> failedReply;

  OnResponse Success() {
    return [this](const FirebaseResponse& r) {
      reply = r;
      done = true;
    };
  }
  OnText Failure() {
    return [this](const std::string& f) {
      failure = f;
      done = true;
    };
  }
  // Attribute writes report failure with the whole reply, record writes with the body alone, hence
  // two kinds of failure callback.
  OnResponse FailureReply() {
    return [this](const FirebaseResponse& r) {
      failedReply = r;
      done = true;
    };
  }
};

class DatabaseWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(backend.started());
    // The write paths as the catalogue's administrator uses them; who may write what is the
    // local backend's own test.
    account = backend.server().CreateAdministrator("writer@example.org", "secret-password");
    ASSERT_FALSE(account.id_token.empty());
    client = &harness.scene().CreateObject("Backend").AddComponent<FirebaseDatabaseOrvovr>();
    // The address is static and shared by all clients, so each fixture sets it to its own server
    // before a test sends anything.
    FirebaseDatabaseManager::DATABASE = backend.server().DatabaseRoot();
  }
  // Fits only tests in which some callback is expected, since done is set nowhere else.
  bool Wait(const Outcome& outcome) {
    return harness.RunUntil([&] { return outcome.done; });
  }
  nlohmann::json Stored(const std::string& path) const { return backend.server().ReadDatabase(path); }

  // Members are destroyed in reverse order, so the harness, with the scene and the client in it,
  // goes before the backend it talks to.
  backend_testing::LocalBackend backend{backend_testing::SmallCatalogue()};
  testing_support::EngineHarness harness;
  localbackend::TestAccount account;
  FirebaseDatabaseOrvovr* client = nullptr;
};

TEST_F(DatabaseWrites, RecordWritesAreStoredAndEchoed) {
  // A title with a quote, a backslash and a line break travels as valid JSON and is stored as typed.
  const std::string title = "Say \"moo\" \\ twice\nplease";
  Model::Image360 image;
  image.id = "img-1";
  image.title = title;
  image.views = "0";
  image.approved = false;
  Model::Author author;
  author.id = "auth-1";
  author.Name = "Bo \"the\" Builder";
  auto media = std::make_shared<Model::Media>();
  media->id = "media-1";
  media->File = title + ".png";

  // The functions capture the records and the client by reference and run later in the loop; key
  // is the JSON name under which the value must be found.
  struct Case {
    const char* name;
    std::function<void(Outcome&)> write;
    std::string path;
    const char* key;
    std::string value;
  } cases[] = {
      {"image", [&](Outcome& o) { client->WriteImage360(image, o.Success(), o.Failure(), account.id_token); },
       kContent + "images360/en-US/img-1", "title", title},
      {"author", [&](Outcome& o) { client->Writeauthor(author, o.Success(), o.Failure(), account.id_token); },
       kContent + "authors/en-US/auth-1", "name", *author.Name},
      {"media", [&](Outcome& o) { client->WriteImage(media, o.Success(), o.Failure(), account.id_token); },
       "flamelink/media/files/media-1", "file", *media->File},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome outcome;
    c.write(outcome);
    ASSERT_TRUE(Wait(outcome));
    // A failed write leaves reply empty, and the server's error body is then printed with the
    // assertion.
    ASSERT_TRUE(outcome.reply) << outcome.failure.value_or("");
    EXPECT_EQ(outcome.reply->responseCode, 200);
    EXPECT_EQ(Stored(c.path)[c.key], c.value);
    // The echo is the record as stored.
    EXPECT_EQ(nlohmann::json::parse(outcome.reply->response)[c.key], c.value);
  }

  // The id is unchanged, so the PATCH reaches the record that the first case stored.
  image.title = "Renamed";
  Outcome patched;
  client->UpdateImage360(image, patched.Success(), patched.Failure(), account.id_token);
  ASSERT_TRUE(Wait(patched));
  EXPECT_EQ(Stored(kContent + "images360/en-US/img-1")["title"], "Renamed");
}

// Writetag reads the echoed tag as a FirebaseResponse. The tag supplies neither a code nor a
// response text, so the callback sees 0 and an empty text although the record was stored.
TEST_F(DatabaseWrites, ANewTagsEchoFillsNothing) {
  Model::Tagadd tag;
  tag.id = "tag-9";
  tag.title = "Goats";
  Outcome outcome;
  client->Writetag(tag, outcome.Success(), outcome.Failure(), account.id_token);
  ASSERT_TRUE(Wait(outcome));
  ASSERT_TRUE(outcome.reply);
  EXPECT_EQ(outcome.reply->responseCode, 0);
  EXPECT_TRUE(outcome.reply->response.empty());
  EXPECT_EQ(Stored(kContent + "tags/en-US/tag-9")["title"], "Goats");
  // A field left unset in the model has no stored value and reads back as null.
  EXPECT_TRUE(Stored(kContent + "tags/en-US/tag-9")["Tagimage"].is_null());
}

TEST_F(DatabaseWrites, AWriteWithoutTokenHasNoAuthQueryAndFailsWithTheServersBody) {
  int uploads = 0;
  const auto listener = FirebaseDatabaseOrvovr::uploadmedia.AddListener([&](std::shared_ptr<Model::Media>) { ++uploads; });
  auto media = std::make_shared<Model::Media>();
  media->id = "media-2";
  std::vector<std::string> started;
  // The newest task is noted at the moment it starts, which gives the exact address of the
  // request.
  const auto startedListener =
      RemoteTaskStatus::RemoteTaskStared.AddListener([&] { started.push_back(RemoteTaskStatus::remoteTasks.back()); });
  Outcome outcome;
  client->WriteImage(media, outcome.Success(), outcome.Failure(), "");
  ASSERT_TRUE(Wait(outcome));
  // The events are static and the listeners refer to local variables, so they have to be removed
  // before the test returns.
  RemoteTaskStatus::RemoteTaskStared.RemoveListener(startedListener);
  FirebaseDatabaseOrvovr::uploadmedia.RemoveListener(listener);
  // With an empty token the address ends at ".json", without an auth query.
  EXPECT_EQ(started, std::vector<std::string>{backend.server().DatabaseRoot() + "flamelink/media/files/media-2.json"});
  ASSERT_TRUE(outcome.failure);
  EXPECT_NE(outcome.failure->find("error"), std::string::npos);
  // The upload event belongs to a stored record, so a refused write must not raise it.
  EXPECT_EQ(uploads, 0);
  EXPECT_TRUE(Stored("flamelink/media/files/media-2").is_null());
}

// Both media writes go to the same record and differ in the event they raise. One shared list
// shows the order of events and callbacks across the two calls.
TEST_F(DatabaseWrites, UploadEventsComeBeforeTheSuccessCallback) {
  std::vector<std::string> order;
  const auto upload = FirebaseDatabaseOrvovr::uploadmedia.AddListener(
      [&](std::shared_ptr<Model::Media> m) { order.push_back("uploadmedia " + m->id.value_or("")); });
  const auto profile = FirebaseDatabaseOrvovr::uploadProfilemedia.AddListener(
      [&](std::shared_ptr<Model::Media> m) { order.push_back("uploadProfilemedia " + m->id.value_or("")); });
  auto media = std::make_shared<Model::Media>();
  media->id = "m-new";
  Outcome first, second;
  // The wrapper notes the call and then passes the reply on to the Outcome, so that Wait still
  // sees done.
  client->WriteImage(media, [&](const FirebaseResponse& r) { order.push_back("success"); first.Success()(r); },
                     first.Failure(), account.id_token);
  ASSERT_TRUE(Wait(first));
  // Started only after the first write has finished, otherwise the entries of both could mix in
  // the list.
  client->Updateprofileimages(media, [&](const FirebaseResponse& r) { order.push_back("success"); second.Success()(r); },
                              second.Failure(), account.id_token);
  ASSERT_TRUE(Wait(second));
  FirebaseDatabaseOrvovr::uploadmedia.RemoveListener(upload);
  FirebaseDatabaseOrvovr::uploadProfilemedia.RemoveListener(profile);
  EXPECT_EQ(order, (std::vector<std::string>{"uploadmedia m-new", "success", "uploadProfilemedia m-new", "success"}));
}

// The image's own record and its media records are removed by separate calls, so the test makes
// both and checks each place.
TEST_F(DatabaseWrites, DeletingAnUploadRemovesItsThreeMediaRecordsThumbnailFirst) {
  for (const char* id : {"pic", "mono", "thumb"}) {
    backend.server().WriteDatabase(std::string("flamelink/media/files/") + id, {{"id", id}, {"file", std::string(id) + ".png"}});
  }
  Model::Image360 image;
  image.id = "i1";
  Outcome deleted;
  client->DeleteImage360(image, deleted.Success(), deleted.Failure(), account.id_token);
  ASSERT_TRUE(Wait(deleted));
  ASSERT_TRUE(deleted.reply) << deleted.failure.value_or("");
  EXPECT_TRUE(Stored(kContent + "images360/en-US/i1").is_null());

  std::vector<std::string> started;
  const auto listener =
      RemoteTaskStatus::RemoteTaskStared.AddListener([&] { started.push_back(RemoteTaskStatus::remoteTasks.back()); });
  int successes = 0, failures = 0;
  client->DeleteMediaImage(
      "pic", "mono", "thumb", [&](const FirebaseResponse&) { ++successes; }, [&](const std::string&) { ++failures; },
      account.id_token);
  // The listener can go before the engine runs again because DeleteMediaImage starts all three
  // requests before it returns.
  RemoteTaskStatus::RemoteTaskStared.RemoveListener(listener);
  // Counting failures too lets the wait end when a deletion is refused; the next check then
  // demands three successes.
  ASSERT_TRUE(harness.RunUntil([&] { return successes + failures == 3; }));
  EXPECT_EQ(successes, 3);
  const std::string root = backend.server().DatabaseRoot() + "flamelink/media/files/";
  const std::string auth = ".json?auth=" + account.id_token;
  EXPECT_EQ(started, (std::vector<std::string>{root + "thumb" + auth, root + "mono" + auth, root + "pic" + auth}));
  for (const char* id : {"pic", "mono", "thumb"}) EXPECT_TRUE(Stored(std::string("flamelink/media/files/") + id).is_null());
  int deletes = 0;
  for (const auto& request : backend.server().Requests()) deletes += request.method == "DELETE";
  // One deletion for the image record plus three for the media records.
  EXPECT_EQ(deletes, 4);
}

TEST_F(DatabaseWrites, TwoClientsRaisingOneCountFiftyTimesEachAddExactlyOneHundred) {
  const std::string views = kContent + "videos360/en-US/v1/views";
  const long long before = std::stoll(Stored(views).get<std::string>());
  // Two independent callers, each raising the count 50 times one after the other, interleaved
  // with each other, without a token (a raise by one is allowed to anyone).
  struct Caller {
    int remaining = 50;
    int failures = 0;
  } callers[2];
  // Starts one raise and lets its success callback start the next, so a caller has one raise under
  // way at a time. The function refers to itself and must outlive all of them.
  std::function<void(Caller&)> next = [&](Caller& caller) {
    if (caller.remaining == 0) return;
    client->IncrementVideoViews(
        "v1",
        [&](const FirebaseResponse&) {
          --caller.remaining;
          next(caller);
        },
        [&](const FirebaseResponse&) {
          ++caller.failures;
          // A failure ends this caller's series, so the wait finishes and the failure count
          // reports the problem.
          caller.remaining = 0;
        },
        "");
  };
  next(callers[0]);
  next(callers[1]);
  ASSERT_TRUE(harness.RunUntil([&] { return callers[0].remaining == 0 && callers[1].remaining == 0; }, 60));
  EXPECT_EQ(callers[0].failures + callers[1].failures, 0);
  // Any raise that overwrote another's result would leave the total below before plus 100.
  EXPECT_EQ(Stored(views).get<long long>(), before + 100);
}

TEST_F(DatabaseWrites, AStaleEntityTagIsRejectedWithTheStoredValue) {
  const std::string views = kContent + "videos360/en-US/v2/views";
  backend.server().WriteDatabase(views, 12);
  // The value changes between the read that gave the tag and the write: at the write's start.
  Outcome outcome;
  bool changed = false;
  // Runs at every task start. The read starts first, when the log has no write message yet; at the
  // write the message is there, and the stored value goes from 12 to 20 just before the request
  // with the tag of 12 is handled. The flag keeps this to one change.
  const auto listener = RemoteTaskStatus::RemoteTaskStared.AddListener([&] {
    if (!changed && harness.Log().Contains("Write to database")) {
      backend.server().WriteDatabase(views, 20);
      changed = true;
    }
  });
  client->WriteVideoAttribute("13", "v2", "views", outcome.Success(), outcome.FailureReply(), account.id_token);
  ASSERT_TRUE(Wait(outcome));
  RemoteTaskStatus::RemoteTaskStared.RemoveListener(listener);
  ASSERT_TRUE(changed);
  ASSERT_TRUE(outcome.failedReply);
  EXPECT_FALSE(outcome.reply);
  EXPECT_EQ(outcome.failedReply->responseCode, FirebaseDatabaseManager::HTTP_PRE_CONDITION_FAILED);
  // The refusal carries the value now stored, which is what ConditionalUpdate::Rejected computes
  // its next attempt from.
  EXPECT_EQ(outcome.failedReply->response, "20");
  // The 13 was not stored; the other writer's value stands.
  EXPECT_EQ(Stored(views), 20);
}

// Scripted replies for what the database never sends.
class ConditionalWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    client = &harness.scene().CreateObject("Backend").AddComponent<FirebaseDatabaseOrvovr>();
    FirebaseDatabaseManager::DATABASE = server.Url("/db/");
  }
  testing_support::TestHttpServer server;
  testing_support::EngineHarness harness;
  FirebaseDatabaseOrvovr* client = nullptr;
  // The path that requests for the views of v7 arrive at: the server's "/db/" followed by what
  // AttributePath builds.
  const std::string path = "/db/" + kContent + "videos360/en-US/v7/views/.json";
};

TEST_F(ConditionalWrites, TheReadAsksForTheTagAndTheWriteSendsOnlyIt) {
  // Read and write share one path, so the script tells them apart by method. The write is answered
  // with its own body, as an echo.
  server.Script(path, [](const testing_support::RecordedRequest& r) {
    return r.method == "GET" ? ScriptedReply::Text(200, "41", {{"ETag", "tag41"}}) : ScriptedReply::Text(200, r.body);
  });
  Outcome outcome;
  client->WriteVideoAttribute("42", "v7", "views", outcome.Success(), outcome.FailureReply(), "tok");
  ASSERT_TRUE(harness.RunUntil([&] { return outcome.done; }));
  ASSERT_TRUE(outcome.reply);
  EXPECT_EQ(outcome.reply->responseCode, 200);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].Header("X-Firebase-ETag"), "true");
  EXPECT_EQ(requests[0].query, "auth=tok");
  EXPECT_EQ(requests[1].method, "PUT");
  EXPECT_EQ(requests[1].Header("If-Match"), "tag41");
  // The conditional write adds the tag header and no content type.
  EXPECT_FALSE(requests[1].Header("Content-Type"));
  EXPECT_EQ(requests[1].body, "42");
  EXPECT_TRUE(harness.Log().Contains("Updated ok "));
}

TEST_F(ConditionalWrites, AReadWithoutTagSendsNoWrite) {
  server.Script(path, ScriptedReply::Text(200, "41"));
  Outcome outcome;
  client->WriteVideoAttribute("42", "v7", "views", outcome.Success(), outcome.FailureReply(), "");
  ASSERT_TRUE(harness.RunUntil([&] { return outcome.done; }));
  ASSERT_TRUE(outcome.failedReply);
  // The callback receives the reply of the read, whose code stays 0 here although the server
  // answered 200.
  EXPECT_EQ(outcome.failedReply->responseCode, 0);
  EXPECT_TRUE(harness.Log().Contains("NO etag received"));
  // The failure callback comes before a mistaken write could reach the server, so the engine runs
  // a little longer before the requests are counted.
  harness.Step(10);
  EXPECT_EQ(server.RequestCount(), 1u);
}

// No reply is scripted for the path, so the read fails. That case reaches neither callback, and no
// write may follow it.
TEST_F(ConditionalWrites, AFailedReadEndsSilently) {
  bool called = false;
  client->WriteVideoAttribute("1", "v7", "views", [&](const FirebaseResponse&) { called = true; },
                              [&](const FirebaseResponse&) { called = true; }, "");
  ASSERT_TRUE(server.WaitForRequests(1));
  // There is no callback to wait for, so the steps give the failed reply time to be handled.
  harness.Step(30);
  EXPECT_FALSE(called);
  EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(ConditionalWrites, RaisingACountGivesUpAfterBoundedRejections) {
  // Every write is rejected, with a value and a tag in the rejection, so each retry can start from
  // the rejection itself.
  server.Script(path, [](const testing_support::RecordedRequest& r) {
    return r.method == "GET" ? ScriptedReply::Text(200, "\"5\"", {{"ETag", "t"}})
                             : ScriptedReply::Text(412, "7", {{"ETag", "t"}});
  });
  Outcome outcome;
  client->IncrementVideoViews("v7", outcome.Success(), outcome.FailureReply(), "");
  ASSERT_TRUE(harness.RunUntil([&] { return outcome.done; }, 30));
  ASSERT_TRUE(outcome.failedReply);
  EXPECT_EQ(outcome.failedReply->responseCode, 412);
  const auto requests = server.Requests();
  // One read, then as many writes as are allowed. A second read would happen only after a
  // rejection without a tag.
  EXPECT_EQ(requests.size(), 1u + FirebaseDatabaseOrvovr::kMaxConditionalAttempts);
  EXPECT_EQ(requests[1].body, "6");  // from the read
  EXPECT_EQ(requests[2].body, "8");  // from the value the rejection carried
  EXPECT_TRUE(harness.Log().Contains("given up"));
}

// The request itself succeeds, so the failure callback stays quiet, and "null" gives Writetag no
// value to pass to the success callback.
TEST_F(ConditionalWrites, AWriteWhoseReplyIsNullCallsNoTagCallback) {
  const std::string tagPath = "/db/" + kContent + "tags/en-US/t5.json";
  server.Script(tagPath, ScriptedReply::Text(200, "null"));
  Model::Tagadd tag;
  tag.id = "t5";
  bool called = false;
  client->Writetag(tag, [&](const FirebaseResponse&) { called = true; }, [&](const std::string&) { called = true; }, "t");
  ASSERT_TRUE(server.WaitForRequests(1));
  harness.Step(30);
  EXPECT_FALSE(called);
  // Shows that the write did go out with its token, so the silence is not due to a request never
  // sent.
  EXPECT_EQ(server.Requests()[0].query, "auth=t");
}

}  // namespace
