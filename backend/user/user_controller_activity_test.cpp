/*
 * Exercises writing, listing and caching of the activity log through the user controller, with the
 * local backend answering real requests. Each test signs up first, or soon after, and that sign-up
 * itself leaves one "Logged in to OrvoVR" entry, which the expected counts include. Results are
 * judged from the stored database values, the server's request log, the cache file and the entries
 * gathered in `announced`. Where the database has to give chosen replies, the test points the
 * client at a scripted server after the sign-up has finished.
 */
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/testing/user_test_fixture.h"
#include "foundation/constants.h"
#include "testing/test_http_server.h"

namespace {

using KestrionCommons::Firebase::Model::Activity;
using KestrionCommons::Firebase::Model::User;
using KestrionCommons::Utils::Constants;

class ActivityLog : public user_testing::UserStateTest {
 protected:
  void SetUp() override {
    StartBackend();
    BuildScene();
    Step();
    // Added to the controller built above; a test that restarts the scene has to add its own
    // listener to the new one.
    users->ActivityReceived.AddListener([this](std::shared_ptr<Activity> entry) {
      announced.push_back(entry ? entry->activity.value_or("?") : "none");
    });
  }

  // Returns the new entry's key, "error ..." when the write failed, or an empty string when no
  // callback came in time.
  std::string Write(const std::string& name, int32_t progress) {
    std::optional<std::string> key;
    users->WriteNewActivity(name, progress, [&](const std::string& k) { key = k; },
                            [&](const std::string& text) { key = "error " + text; });
    // Not an ASSERT, because those return without a value and this helper returns a string.
    EXPECT_TRUE(RunUntil([&] { return key.has_value(); }));
    // The key is reported before the record write is answered, so wait for that too before a test
    // reads the database.
    Settle();
    return key.value_or("");
  }

  std::string EntryPath(const std::string& key) const {
    return FirebaseDatabaseOrvovr::ORVOVR_CONTENT_DB + FirebaseDatabaseOrvovr::ACTIVITIES_SECTOR + key;
  }
  // Counts reads of single entries since the last ClearRequests; writes of new entries are left
  // out by the method check.
  std::size_t ActivityReads() const {
    const auto requests = server_->Requests();
    return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [](const auto& r) {
      return r.method == "GET" && r.path.find("/activity/en-US/") != std::string::npos;
    }));
  }
  // The file is written at the end of a listing chain, so its presence shows that a chain ran
  // through to its last key.
  bool CacheFileExists() const {
    return std::filesystem::exists(harness_.dataFolder() / "files" / Constants::USER_ACTIVITIES_KEY);
  }

  std::vector<std::string> announced;
};

TEST_F(ActivityLog, NewEntryIsWrittenAndLinkedToTheUserRecord) {
  SignUp("ada@example.com", "secret-1");
  const std::string key = Write("Played Video: Reef", 42);
  ASSERT_FALSE(key.empty());
  // rfind with position 0 is a prefix test: it gives 0 only when the text starts with "error".
  ASSERT_NE(key.rfind("error", 0), 0u) << key;

  const auto entry = server_->ReadDatabase(EntryPath(key));
  EXPECT_EQ(entry["userId"], users->CurrentUser()->LocalId.value_or(""));
  EXPECT_EQ(entry["email"], "ada@example.com");
  EXPECT_EQ(entry["activity"], "Played Video: Reef");
  EXPECT_EQ(entry["platform"], "Unhandled");
  EXPECT_EQ(entry["appName"], "OrvoVR");
  EXPECT_EQ(entry["progress"], 42);
  const std::string stamp = entry["timeStamp"].get<std::string>();
  EXPECT_EQ(stamp.back(), 'Z') << stamp;

  const auto log = server_->ReadDatabase(UserPath(users->CurrentUser()->LocalId.value_or("")))["activityLog"];
  ASSERT_EQ(log.size(), 2u) << "the sign-in's entry, then this one";
  // Keys are appended, so the sign-in's entry stays at index 0 and the new one follows it.
  EXPECT_EQ(log[1], key);
  EXPECT_EQ(server_->ReadDatabase(EntryPath(log[0].get<std::string>()))["activity"], "Logged in to OrvoVR");
  EXPECT_EQ(*users->CurrentUser()->Activities, (std::vector<std::string>{log[0].get<std::string>(), key}));
}

TEST_F(ActivityLog, NothingIsWrittenWithoutUserOrToken) {
  bool called = false;
  // Nobody is signed in yet, so this call meets the missing user; the one further down meets the
  // missing token.
  users->WriteNewActivity("Played Video: Reef", 10, [&](const std::string&) { called = true; },
                          [&](const std::string&) { called = true; });
  SignUp("ada@example.com", "secret-1");
  // Only the token goes; currentUser stays, so the token alone has to stop the second write.
  users->idToken.reset();
  users->WriteNewActivity("Played Video: Reef", 10, [&](const std::string&) { called = true; },
                          [&](const std::string&) { called = true; });
  // Gives a request sent by mistake a few frames to show itself.
  Step(5);
  const auto entries = server_->ReadDatabase(FirebaseDatabaseOrvovr::ORVOVR_CONTENT_DB + "activity/en-US");
  EXPECT_EQ(entries.size(), 1u) << "only the sign-in's own entry";
  EXPECT_FALSE(called);
}

TEST_F(ActivityLog, AKeyReturnedTwiceIsLinkedOnce) {
  SignUp("ada@example.com", "secret-1");
  testing_support::TestHttpServer database;
  database.Script("/db/" + FirebaseDatabaseOrvovr::ORVOVR_CONTENT_DB + "activity/en-US/.json",
                  testing_support::ScriptedReply::Text(200, R"({"name":"-Nsame"})"));
  // Switched after the sign-up, so that still went to the local backend. From here both the entry
  // and the record write go to the scripted server.
  FirebaseDatabaseOrvovr::DATABASE = database.Url("/db/");
  std::vector<std::string> keys;
  for (int i = 0; i < 2; ++i) {
    users->WriteNewActivity("Viewed Image: Dunes", 100, [&](const std::string& key) { keys.push_back(key); }, {});
    // The first round waits for 1 request, the entry. The second waits for 3: the first entry, the
    // record write that linked it, and the second entry. The repeated key causes no further record
    // write.
    ASSERT_TRUE(RunUntil([&] { return database.RequestCount() >= static_cast<std::size_t>(2 * i + 1); }));
    Settle();
  }
  // Two replies but one callback, because a key already linked returns before onSuccess.
  EXPECT_EQ(keys, std::vector<std::string>{"-Nsame"});
  const auto& linked = *users->CurrentUser()->Activities;
  EXPECT_EQ(std::count(linked.begin(), linked.end(), "-Nsame"), 1);
}

// Lists three times: from the database with an empty cache, from memory, and after a restart from
// the cache file plus one fetched entry.
TEST_F(ActivityLog, ListingComesFromTheDatabaseThenFromTheDeviceCache) {
  SignUp("ada@example.com", "secret-1");
  Write("Played Video: Reef", 42);
  Write("Viewed Image: Dunes", 100);
  const std::vector<std::string> inOrder = {"Logged in to OrvoVR", "Played Video: Reef", "Viewed Image: Dunes"};

  users->GetUserActivityLog();
  ASSERT_TRUE(RunUntil([&] { return announced.size() == 3; }));
  Settle();
  EXPECT_EQ(announced, inOrder);
  EXPECT_TRUE(CacheFileExists());

  announced.clear();
  server_->ClearRequests();
  users->GetUserActivityLog();
  // Checked without running a frame, since cached entries are announced inside the call itself.
  EXPECT_EQ(announced, inOrder) << "a known history is announced at once";
  Step(5);
  EXPECT_EQ(ActivityReads(), 0u);

  // After a restart the cache comes from the device; the new start's own sign-in entry is fetched.
  Restart();
  users->ActivityReceived.AddListener([this](std::shared_ptr<Activity> entry) { announced.push_back(entry->activity.value_or("?")); });
  // Lets the restored user's sign-in write its own entry, so the record holds four keys, three of
  // them in the cache file.
  Settle();
  announced.clear();
  server_->ClearRequests();
  users->GetUserActivityLog();
  // The three cached entries arrive inside the call; the fourth needs the single read counted
  // below.
  EXPECT_EQ(announced, inOrder);
  ASSERT_TRUE(RunUntil([&] { return announced.size() == 4; }));
  EXPECT_EQ(announced.back(), "Logged in to OrvoVR");
  EXPECT_EQ(ActivityReads(), 1u);
}

TEST_F(ActivityLog, AMissingEntryIsSkippedAndTheOthersAreListed) {
  SignUp("ada@example.com", "secret-1");
  const std::string played = Write("Played Video: Reef", 42);
  auto& keys = *users->CurrentUser()->Activities;
  // Placed between two real keys, so the chain has to carry on past the gap. Only the record in
  // memory changes; the database has no such entry.
  keys.insert(keys.begin() + 1, "-Nmissing");

  users->GetUserActivityLog();
  ASSERT_TRUE(RunUntil([&] { return announced.size() == 2; }));
  Settle();
  EXPECT_EQ(announced, (std::vector<std::string>{"Logged in to OrvoVR", "Played Video: Reef"}));
  EXPECT_TRUE(harness_.Log().Contains("Activity -Nmissing not found"));
  EXPECT_TRUE(CacheFileExists());
  // The missing key is not cached, so a later listing would ask for it again.
  EXPECT_EQ(users->userActivities.size(), 2u);
  EXPECT_NE(users->userActivities.Find(played), nullptr);
  EXPECT_EQ((*users->userActivities.Find(played))->id, played) << "the reader stamps the key";
}

// Unlike a missing entry, a server error stops the listing: k1 is shown, k2 answers 500 and k3 is
// not requested.
TEST_F(ActivityLog, AFailedReadEndsTheChainAndKeepsTheCacheFile) {
  SignUp("ada@example.com", "secret-1");
  testing_support::TestHttpServer database;
  const std::string base = "/db/" + FirebaseDatabaseOrvovr::ORVOVR_CONTENT_DB + "activity/en-US/";
  database.Script(base + "k1/.json", testing_support::ScriptedReply::Text(200, R"({"activity":"First"})"));
  database.Script(base + "k2/.json", testing_support::ScriptedReply::Text(500, R"({"error":"boom"})"));
  database.Script(base + "k3/.json", testing_support::ScriptedReply::Text(200, R"({"activity":"Third"})"));
  FirebaseDatabaseOrvovr::DATABASE = database.Url("/db/");
  // Replaces the keys in memory only, so the listing follows the scripted entries and leaves out
  // the sign-in's own.
  users->CurrentUser()->Activities = std::vector<std::string>{"k1", "k2", "k3"};

  users->GetUserActivityLog();
  ASSERT_TRUE(RunUntil([&] { return database.RequestCount() == 2; }));
  // Leaves time for a third request, which would raise the count checked below.
  Step(30);
  EXPECT_EQ(announced, std::vector<std::string>{"First"});
  EXPECT_EQ(database.RequestCount(), 2u) << "the third entry is never asked for";
  // The file is saved only at the end of a full chain, while k1, read before the error, stays in
  // memory.
  EXPECT_FALSE(CacheFileExists());
  EXPECT_TRUE(users->userActivities.Contains("k1"));
}

TEST_F(ActivityLog, AUserWithoutActivitiesListsNothing) {
  SignUp("ada@example.com", "secret-1");
  users->CurrentUser()->Activities = std::vector<std::string>{};
  users->GetUserActivityLog();
  Step(5);
  EXPECT_TRUE(announced.empty());
  // An empty list returns before any chain starts, so not even an empty cache file is written.
  EXPECT_FALSE(CacheFileExists());
}

TEST_F(ActivityLog, AnEntryArrivingAfterTheSignOutIsNeitherShownNorCached) {
  SignUp("ada@example.com", "secret-1");
  Write("Played Video: Reef", 42);
  users->GetUserActivityLog();  // the first read is on its way
  // No frame runs between the listing and the sign-out, so the reply is handled when the user is
  // already gone.
  users->Logout();
  // The log line is the sign to wait for, because a dropped entry leaves no other trace.
  ASSERT_TRUE(RunUntil([&] { return harness_.Log().Contains("arrived after its user signed out; dropped"); }));
  Settle();
  EXPECT_TRUE(announced.empty()) << "the next user's screens would list it";
  EXPECT_TRUE(users->userActivities.empty());
  // The record held two keys, so a chain that went on would have made a second read.
  EXPECT_EQ(ActivityReads(), 1u) << "the chain ends with the dropped entry";
  EXPECT_FALSE(CacheFileExists());
}

// The replacement is another object with the same account id. The chain compares ids and works on
// its own copy of the keys, so both entries still arrive.
TEST_F(ActivityLog, TheSameAccountsRecordReadAgainMeanwhileKeepsTheListing) {
  SignUp("ada@example.com", "secret-1");
  Write("Played Video: Reef", 42);
  users->GetUserActivityLog();
  users->currentUser = std::make_shared<User>(*users->currentUser);  // as a fresh read of the record leaves it
  ASSERT_TRUE(RunUntil([&] { return announced.size() == 2; }));
  EXPECT_EQ(announced, (std::vector<std::string>{"Logged in to OrvoVR", "Played Video: Reef"}));
}

}  // namespace
