/*
 * Runs the controller's account flows against a local backend: sign-up, sign-in, reset mail, token
 * refresh, deletion, sign-out and restarts. Announcements turns the controller's events into lines
 * of text, so a test can compare their whole order and not just the final state. A typical test
 * starts a flow, waits with RunUntil for a callback or an event, often lets the rest finish with
 * Settle, and then checks memory, files, secrets and the server's copy.
 */
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/analytics/analytics_client.h"
#include "backend/testing/user_test_fixture.h"
#include "engine/services/secret_store.h"
#include "foundation/constants.h"
#include "testing/test_http_server.h"

namespace {

using KestrionCommons::Firebase::Model::User;
using KestrionCommons::Utils::Constants;

// What the controller announced, in order.
struct Announcements {
  std::vector<std::string> lines;

  // The listeners hold a pointer to this object, so it must not move or go away while the
  // controller can still raise events. RestartAndListen keeps to that by emptying the object in
  // place.
  void Attach(KestrionCommons::Controllers::UserController& users) {
    users.OnUserSignIn.AddListener([this](std::shared_ptr<User> user) {
      // A user without an address shows as "signin ?" and a null user as "signin none", so neither
      // can pass for a normal sign-in.
      lines.push_back("signin " + (user ? user->Email.value_or("?") : std::string("none")));
    });
    users.OnUserNotAutoLogin.AddListener([this] { lines.push_back("notauto"); });
    users.OnLogoutEvent.AddListener([this] { lines.push_back("logout"); });
    users.LoginError.AddListener([this](const std::string& text) { lines.push_back("loginerror " + text); });
    users.RegisterError.AddListener([this](const std::string& text) { lines.push_back("registererror " + text); });
  }
  std::size_t Count(const std::string& line) const {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
  }
};

class UserFlows : public user_testing::UserStateTest {
 protected:
  void SetUp() override {
    StartBackend();
    BuildScene();
    // Attached before the first Step, because the start routine announces its result during that
    // step. With no stored user, each test here therefore begins with a "notauto" line.
    said.Attach(*users);
    Step();
  }

  // A simulated restart; offline: the backend is gone when the app comes back.
  void RestartAndListen(bool offline = false) {
    // Restart comes first, since said must attach to the controller of the new run. The backend is
    // stopped before the first Step, so an offline start never reaches it.
    Restart();
    if (offline) StopBackend();
    said = {};
    said.Attach(*users);
    Step();
  }

  std::string FileBytes(const std::string& name) const {
    std::ifstream file(harness_.dataFolder() / "files" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  // Reads the server's copy and not the one in memory. A user must be signed in, as the path comes
  // from the current user's id.
  nlohmann::json StoredRecord() const { return server_->ReadDatabase(UserPath(users->CurrentUser()->LocalId.value_or(""))); }

  Announcements said;
};

TEST_F(UserFlows, StartWithoutStoredUserIsAnnouncedOnceAsNotSignedIn) {
  // The extra steps give the start routine time to announce itself again if it were going to.
  Step(5);
  EXPECT_EQ(said.lines, std::vector<std::string>{"notauto"});
  EXPECT_EQ(users->GetUser(), nullptr);
}

TEST_F(UserFlows, SignUpReportsSuccessOnlyOnceTheRecordIsWritten) {
  std::vector<std::string> outcomes;
  bool recordAtSuccess = false;
  users->FirebaseRegister(
      "ada@example.com", "secret-1", "Ada", "Lovelace", "Analytical School", "Mathematics", true,
      [&](const std::string& text) {
        outcomes.push_back("success " + text);
        // Read inside the callback, because a look after the test has settled couldn't tell
        // whether the record was there at the moment success was reported.
        const auto records = server_->ReadDatabase(FirebaseDatabaseOrvovr::ORVOVR_CONTENT_DB + "users/en-US");
        recordAtSuccess = records.is_object() && records.size() == 1;
      },
      [&](const std::string& text) { outcomes.push_back("error " + text); });
  // Success comes before the sign-in that the registration starts, so the test waits for the later
  // of the two.
  ASSERT_TRUE(RunUntil([&] { return said.Count("signin ada@example.com") == 1; }));
  Settle();

  EXPECT_EQ(outcomes, std::vector<std::string>{"success Success"});
  EXPECT_TRUE(recordAtSuccess);
  const auto record = StoredRecord();
  EXPECT_EQ(record["email"], "ada@example.com");
  EXPECT_EQ(record["username"], "ada@example.com");
  EXPECT_EQ(record["firstname"], "Ada");
  EXPECT_EQ(record["lastname"], "Lovelace");
  EXPECT_EQ(record["companyschool"], "Analytical School");
  EXPECT_EQ(record["learningarea"], "Mathematics");
  EXPECT_EQ(record["newsupdates"], true);
  // One sign-in line shows that the registration itself announces nothing and leaves that to the
  // login following it.
  EXPECT_EQ(said.lines, (std::vector<std::string>{"notauto", "signin ada@example.com"}));
  EXPECT_EQ(users->CurrentUser()->Email, "ada@example.com");
}

TEST_F(UserFlows, SignUpKeepsTokensInTheSecretStoreOnly) {
  SignUp("ada@example.com", "secret-1");
  const std::string id = users->IdToken();
  const std::string refresh = users->RefreshToken();
  ASSERT_FALSE(id.empty());
  ASSERT_FALSE(refresh.empty());
  EXPECT_EQ(StoredSecret(Constants::USER_ID_TOKEN), id);
  EXPECT_EQ(StoredSecret(Constants::USER_REFRESH_TOKEN), refresh);
  const std::string userFile = FileBytes(Constants::USER_KEY);
  // The searches below would find nothing in an empty file and pass without proving anything.
  ASSERT_FALSE(userFile.empty());
  EXPECT_EQ(userFile.find(id), std::string::npos);
  EXPECT_EQ(userFile.find(refresh), std::string::npos);
  EXPECT_EQ(StoredRecord().dump().find(id), std::string::npos);
}

TEST_F(UserFlows, RejectedSignUpIsReportedOnceWithBothEvents) {
  // Made directly in the backend, so the address is already taken but nobody is signed in on the
  // device.
  backend().CreateAccount("ada@example.com", "secret-1");
  std::vector<std::string> outcomes;
  users->FirebaseRegister("ada@example.com", "secret-2", "Ada", "Lovelace", "", "", false,
                          [&](const std::string& text) { outcomes.push_back("success " + text); },
                          [&](const std::string& text) { outcomes.push_back("error " + text); });
  ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));
  Settle();
  EXPECT_EQ(outcomes, std::vector<std::string>{"error Email already exists. Please Login"});
  // The two events carry different texts. LoginError gets the service's code through the client's
  // SignUpErrorReceived, while RegisterError gets the readable text that the caller also receives.
  EXPECT_EQ(said.lines, (std::vector<std::string>{"notauto", "loginerror EMAIL_EXISTS",
                                                  "registererror Email already exists. Please Login"}));
}

TEST_F(UserFlows, SignUpWhoseRecordWriteFailsReportsFailureOnceAndNoSuccess) {
  // A body limit that lets the identity requests through but refuses the user record.
  Restart();
  StopBackend();
  StartBackend([](localbackend::Options& options) { options.body_limit = 300; });
  RestartAndListen();
  std::vector<std::string> outcomes;
  users->FirebaseRegister("ada@example.com", "secret-1", "Ada", "Lovelace", "", "", false,
                          [&](const std::string& text) { outcomes.push_back("success " + text); },
                          [&](const std::string& text) { outcomes.push_back("error " + text); });
  ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));
  Settle();
  ASSERT_EQ(outcomes.size(), 1u);
  // Calling rfind with position 0 tests for a prefix. The brace shows that the caller got the
  // server's JSON reply, so the failure came from the record write and not from a readable
  // identity error.
  EXPECT_EQ(outcomes[0].rfind("error {", 0), 0u) << outcomes[0];
  // The first 6 characters, "error ", were added by the test's own callback. What follows them
  // must equal the text of the event.
  EXPECT_EQ(said.Count("registererror " + outcomes[0].substr(6)), 1u);
  EXPECT_EQ(said.Count("signin ada@example.com"), 0u);
}

TEST_F(UserFlows, SignInToAnAccountWithoutRecordCreatesItAndMakesItCurrent) {
  // An earlier user is signed in on purpose, to show that the new account replaces it in memory
  // and doesn't merely fill an empty place.
  SignUp("first@example.com", "secret-1");
  // This creates the account alone. Reading its record fails as not found, which sends
  // FirebaseLogin down the path that writes a new one.
  const auto account = backend().CreateAccount("second@example.com", "secret-2");
  std::vector<std::string> outcomes;
  users->FirebaseLogin("second@example.com", "secret-2", [&](const std::string& text) { outcomes.push_back("success " + text); },
                       [&](const std::string& text) { outcomes.push_back("error " + text); });
  ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));
  Settle();

  EXPECT_EQ(outcomes, std::vector<std::string>{"success Success"});
  ASSERT_NE(users->CurrentUser(), nullptr);
  EXPECT_EQ(users->CurrentUser()->LocalId, account.local_id);
  EXPECT_EQ(users->CurrentUser()->Email, "second@example.com");
  const auto record = server_->ReadDatabase(UserPath(account.local_id));
  EXPECT_EQ(record["localId"], account.local_id);
  EXPECT_EQ(record["email"], "second@example.com");
  EXPECT_EQ(said.lines.back(), "signin second@example.com");

  // The token held is the new account's: its own record accepts a write made with it.
  users->CurrentUser()->Country = "NZ";
  users->UpdateUser();
  Settle();
  // The write can only have landed under the second account's id if the controller holds both that
  // user and a token the server accepts for it.
  EXPECT_EQ(server_->ReadDatabase(UserPath(account.local_id))["country"], "NZ");
}

TEST_F(UserFlows, RejectedSignInRaisesLoginErrorAndTellsTheCaller) {
  backend().CreateAccount("ada@example.com", "secret-1");
  std::optional<std::string> error;
  users->FirebaseLogin("ada@example.com", "wrong-one", [](const std::string&) { FAIL() << "wrong password accepted"; },
                       [&](const std::string& text) { error = text; });
  ASSERT_TRUE(RunUntil([&] { return error.has_value(); }));
  EXPECT_EQ(*error, "Invalid password. Please try again.");
  EXPECT_EQ(said.Count("loginerror Invalid password. Please try again."), 1u);
  EXPECT_EQ(users->CurrentUser(), nullptr);
  // Tokens are stored only in the login's success callback, so a refused password must leave none
  // behind.
  EXPECT_TRUE(users->IdToken().empty());
}

TEST_F(UserFlows, ResetMailIsSentToTheAddress) {
  backend().CreateAccount("ada@example.com", "secret-1");
  std::vector<std::string> outcomes;
  users->FirebaseResetPassword("ada@example.com", [&](const std::string& text) { outcomes.push_back(text); },
                               [&](const std::string& text) { outcomes.push_back("error " + text); });
  users->FirebaseResetPassword("nobody@example.com", [&](const std::string& text) { outcomes.push_back(text); },
                               [&](const std::string& text) { outcomes.push_back("error " + text); });
  ASSERT_TRUE(RunUntil([&] { return outcomes.size() == 2; }));
  // The two requests may be answered in either order. Sorting fixes it: the capital "E" of the
  // success text comes before the small "e" of "error".
  std::sort(outcomes.begin(), outcomes.end());
  EXPECT_EQ(outcomes, (std::vector<std::string>{"Email reset sent to", "error Email not found"}));
  const auto outbox = backend().Outbox();
  // One mail for two requests: the unknown address gets an error and no mail.
  ASSERT_EQ(outbox.size(), 1u);
  EXPECT_EQ(outbox[0]["to"], "ada@example.com");
}

TEST_F(UserFlows, ExpiredTokenIsRefreshedByTheTokenCheck) {
  SignUp("ada@example.com", "secret-1");
  const std::string before = users->IdToken();
  // Two clocks have to move. The UTC clock decides whether the token has expired, and 3601 seconds
  // takes it just past an hour. The scene's time drives the wait in TokenCheck, and 5.1 seconds is
  // just over its 5.
  utc_.Advance(3601);
  harness_.AdvanceTime(5.1);
  ASSERT_TRUE(RunUntil([&] { return users->IdToken() != before; }));
  EXPECT_FALSE(users->IdToken().empty());
  EXPECT_EQ(StoredSecret(Constants::USER_ID_TOKEN), users->IdToken());
  // A new token alone isn't enough. It also needs an expiry in the future, or the next check would
  // ask for another refresh.
  EXPECT_GT(users->idToken->timestamp, utc_.NowDateTime());

  // The new token opens the user's record; the old one no longer does.
  std::optional<std::string> outcome;
  users->UpdateUserFromFirebase([&](std::shared_ptr<User>) { outcome = "read"; },
                                [&](const std::string& text) { outcome = "error " + text; });
  ASSERT_TRUE(RunUntil([&] { return outcome.has_value(); }));
  EXPECT_EQ(*outcome, "read");
  std::optional<std::string> refused;
  // Asked through the client, because the controller would send its own current token and could
  // not show that the old one is refused.
  client->GetUser(users->CurrentUser()->LocalId.value_or(""), [](std::shared_ptr<User>) { FAIL() << "expired token accepted"; },
                  [&](const std::string& text) { refused = text; }, before);
  ASSERT_TRUE(RunUntil([&] { return refused.has_value(); }));
}

TEST_F(UserFlows, DeletionReportsSuccessAndLeavesTheUserSignedIn) {
  SignUp("ada@example.com", "secret-1");
  std::vector<std::string> outcomes;
  users->firebasedeleteAccount([&](const std::string& text) { outcomes.push_back("success " + text); },
                               [&](const std::string& text) { outcomes.push_back("error " + text); });
  ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));
  EXPECT_EQ(outcomes, std::vector<std::string>{"success Success"});
  EXPECT_NE(users->CurrentUser(), nullptr);

  std::optional<std::string> error;
  // The account is gone from the service although the user is still in memory, so the same address
  // and password now fail as unknown.
  users->FirebaseLogin("ada@example.com", "secret-1", {}, [&](const std::string& text) { error = text; });
  ASSERT_TRUE(RunUntil([&] { return error.has_value(); }));
  EXPECT_EQ(*error, "Email not found");
}

TEST_F(UserFlows, SignOutForgetsTheUserAndEveryStoredItem) {
  SignUp("ada@example.com", "secret-1");
  // Makes the activities file exist, as the assertion below confirms. Otherwise its absence after
  // the sign-out would prove nothing.
  users->GetUserActivityLog();
  Settle();
  ASSERT_TRUE(std::filesystem::exists(harness_.dataFolder() / "files" / Constants::USER_ACTIVITIES_KEY));
  users->Logout();
  EXPECT_EQ(said.lines.back(), "logout");
  EXPECT_EQ(users->CurrentUser(), nullptr);
  EXPECT_TRUE(users->IdToken().empty());
  EXPECT_TRUE(users->RefreshToken().empty());
  for (const char* name : {Constants::USER_KEY, Constants::USER_ACTIVITIES_KEY, Constants::USER_SYNCED_VIDS_KEY}) {
    EXPECT_FALSE(std::filesystem::exists(harness_.dataFolder() / "files" / name)) << name;
  }
  EXPECT_TRUE(StoredSecret(Constants::USER_ID_TOKEN).empty());
  EXPECT_TRUE(StoredSecret(Constants::USER_REFRESH_TOKEN).empty());
  EXPECT_EQ(users->GetUser(), nullptr);

  // A new run has only the disk to go by. A lone "notauto" shows that nothing left there brings
  // the user back.
  RestartAndListen();
  Step(5);
  EXPECT_EQ(said.lines, std::vector<std::string>{"notauto"});
}

TEST_F(UserFlows, ClearAllDataRaisesNothingAndKeepsTheUserInMemory) {
  SignUp("ada@example.com", "secret-1");
  // Drops the lines from start-up and sign-up, so anything found afterwards was raised by
  // ClearAllData.
  said.lines.clear();
  users->ClearAllData();
  EXPECT_TRUE(said.lines.empty());
  EXPECT_NE(users->CurrentUser(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(harness_.dataFolder() / "files" / Constants::USER_KEY));
  EXPECT_TRUE(StoredSecret(Constants::USER_ID_TOKEN).empty());
}

TEST_F(UserFlows, StoredUserIsRestoredAfterARestartAndReadAgain) {
  SignUp("ada@example.com", "secret-1");
  const std::string localId = users->CurrentUser()->LocalId.value_or("");
  const auto activitiesBefore = StoredRecord()["activityLog"].size();
  // Forgets the requests made during sign-up, so the read found below must come from the restart.
  backend().ClearRequests();

  RestartAndListen();
  Settle();
  // The first line comes from the stored file and the second from the record read from the server.
  // The user is shown without waiting for the network.
  EXPECT_EQ(said.lines, (std::vector<std::string>{"signin ada@example.com", "signin ada@example.com"}));
  const auto requests = backend().Requests();
  const std::string userRead = "/db/" + UserPath(localId) + ".json";
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                          [&](const auto& r) { return r.method == "GET" && r.path == userRead; }));
  // Two sign-in events but one more activity: the announcement made from the stored file doesn't
  // write one.
  EXPECT_EQ(StoredRecord()["activityLog"].size(), activitiesBefore + 1) << "one login activity per start";
}

TEST_F(UserFlows, AWronglyShapedUserRecordNeverReplacesTheStoredUser) {
  SignUp("ada@example.com", "secret-1");
  const std::string localId = users->CurrentUser()->LocalId.value_or("");
  const nlohmann::json good = StoredRecord();
  // In turn: a record with another id, a record with no id, an array and a plain text. Each stands
  // where the user's own record should be, and none may become the current user.
  const std::vector<nlohmann::json> replies = {
      {{"localId", "someone-else"}, {"email", "eve@example.com"}},
      {{"email", "eve@example.com"}},
      nlohmann::json::array({1, 2}),
      "just a text",
  };
  for (const auto& reply : replies) {
    SCOPED_TRACE(reply.dump());
    backend().WriteDatabase(UserPath(localId), reply);
    // Each round starts from the files the previous one left, so a bad reply that got into the
    // stored user would show up in the next round at the latest.
    RestartAndListen();
    Settle();
    ASSERT_TRUE(users->CurrentUser());
    EXPECT_EQ(users->CurrentUser()->LocalId, localId);
    EXPECT_EQ(users->CurrentUser()->Email, "ada@example.com");
    // The refused record ends as a failed read, which raises "notauto" after the sign-in from the
    // file. The stored user stays in use all the same.
    EXPECT_EQ(said.lines, (std::vector<std::string>{"signin ada@example.com", "notauto"}));
    EXPECT_TRUE(backend().ReadDatabase(UserPath("someone-else")).is_null());
  }
  // Once the record is whole again it is read as ever.
  backend().WriteDatabase(UserPath(localId), good);
  RestartAndListen();
  Settle();
  EXPECT_EQ(said.lines, (std::vector<std::string>{"signin ada@example.com", "signin ada@example.com"}));
}

TEST_F(UserFlows, RestartBetweenExpiryAndRefreshRefreshesOnTheNextStart) {
  SignUp("ada@example.com", "secret-1");
  const std::string before = users->IdToken();
  utc_.Advance(3601);  // expired while the app is closed, before any token check saw it

  RestartAndListen();
  // The start routine asks for the refresh through the first pass of TokenCheck, so no scene time
  // has to be added here. The check for an empty token keeps a sign-out from passing as a refresh.
  ASSERT_TRUE(RunUntil([&] { return users->IdToken() != before && !users->IdToken().empty(); }));
  Settle();
  EXPECT_EQ(StoredSecret(Constants::USER_ID_TOKEN), users->IdToken());
  EXPECT_EQ(said.lines, (std::vector<std::string>{"signin ada@example.com", "signin ada@example.com"}))
      << "the record is read again once the token is fresh";
}

TEST_F(UserFlows, StoredUserWithoutTokensIsSignedOutByTheFirstCheck) {
  SignUp("ada@example.com", "secret-1");
  // Opened on the same folder the app uses, to remove the tokens while the user file stays. The
  // next start then finds a user without a session.
  engine::SecretStore store(harness_.configFolder());
  store.Delete(Constants::USER_ID_TOKEN);
  store.Delete(Constants::USER_REFRESH_TOKEN);

  RestartAndListen();
  Settle();
  // The stored user is announced before the token check runs. That check finds no ID token and
  // signs out, and the start routine then ends without reading the record, so neither a second
  // sign-in nor a "notauto" follows.
  EXPECT_EQ(said.lines, (std::vector<std::string>{"signin ada@example.com", "logout"}));
  EXPECT_EQ(users->CurrentUser(), nullptr);
}

TEST_F(UserFlows, OfflineStartAnnouncesTheStoredUserThenNotSignedIn) {
  SignUp("ada@example.com", "secret-1");
  RestartAndListen(/*offline=*/true);
  ASSERT_TRUE(RunUntil([&] { return said.Count("notauto") == 1; }));
  // The sign-in comes from the file, and the failed read then adds "notauto". A failed connection
  // is not a reason to sign out, so no "logout" appears.
  EXPECT_EQ(said.lines, (std::vector<std::string>{"signin ada@example.com", "notauto"}));
  ASSERT_NE(users->CurrentUser(), nullptr) << "the stored record stays in use";
  EXPECT_EQ(users->CurrentUser()->Email, "ada@example.com");
}

TEST_F(UserFlows, NoSecretReachesTheLog) {
  const std::string password = "correct-horse-battery";
  std::vector<std::string> secrets = {password, backend().ApiKey()};
  // Called after each step that can change the tokens, so replaced ones are searched for as well
  // as the last pair.
  auto collect = [&] {
    secrets.push_back(users->IdToken());
    secrets.push_back(users->RefreshToken());
  };
  SignUp("ada@example.com", password);
  collect();
  SignIn("ada@example.com", password);
  collect();
  const std::string before = users->IdToken();
  utc_.Advance(3601);
  harness_.AdvanceTime(5.1);
  ASSERT_TRUE(RunUntil([&] { return users->IdToken() != before; }));
  collect();
  bool deleted = false;
  users->firebasedeleteAccount([&](const std::string&) { deleted = true; }, {});
  ASSERT_TRUE(RunUntil([&] { return deleted; }));
  Settle();

  const std::string log = harness_.Log().Joined();
  ASSERT_FALSE(log.empty());
  for (const auto& secret : secrets) {
    // An empty text would be found in any log, so the search needs a real value to mean anything.
    ASSERT_FALSE(secret.empty());
    EXPECT_EQ(log.find(secret), std::string::npos) << "a secret of " << secret.size() << " characters is in the log";
  }
  // Looks for the parameter names as well, which would give away a logged request address even if
  // its value were written in another form.
  EXPECT_EQ(log.find("auth="), std::string::npos);
  EXPECT_EQ(log.find("key="), std::string::npos);

  // Nor the analytics events: the sign-ins were reported, with the e-mail only.
  auto* analytics = KestrionCommons::Analytics::AnalyticsClient::Current();
  analytics->Flush();
  // Waits for the queue to be empty and for events to have reached the backend, since searching an
  // empty list would prove nothing.
  ASSERT_TRUE(RunUntil([&] { return analytics->Waiting() == 0 && !backend().AnalyticsEvents().empty(); }));
  const std::string events = backend().AnalyticsEvents().dump();
  EXPECT_NE(events.find("LOG_IN"), std::string::npos);
  for (const auto& secret : secrets) EXPECT_EQ(events.find(secret), std::string::npos);
}

}  // namespace
