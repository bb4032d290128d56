/*
 * Tests the identity requests, the error text mapping and the user record read and write of the
 * backend client against a local backend, and against a scripted HTTP server for replies that
 * backend does not give. The fixture starts the backend, builds the scene and collects the texts
 * of SignUpErrorReceived in events. Requests answer later, so a test sends one with callbacks that
 * fill local variables, runs the scene with RunUntil or Await until an answer is there, and then
 * checks it. The parameterised suites derive from the same fixture and run one test body over a
 * table of cases.
 */
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "backend/testing/user_test_fixture.h"
#include "testing/test_http_server.h"

namespace {

using KestrionCommons::Firebase::Model::User;
using KestrionCommons::Firebase::Response::LoginTokenResponse;
using KestrionCommons::Firebase::Response::RefreshTokenResponse;

// The backend client alone, against the local backend.
class IdentityRequests : public user_testing::UserStateTest {
 protected:
  // Derived fixtures that need other backend options override this and call Begin themselves, so
  // the backend is started once per test.
  void SetUp() override { Begin(false); }

  // emailPrivacy: the identity service answers as projects with e-mail enumeration protection do.
  void Begin(bool emailPrivacy) {
    StartBackend([emailPrivacy](localbackend::Options& options) { options.email_privacy = emailPrivacy; });
    BuildScene();
    Step();
    // Subscribed last, so events holds no text raised while the scene was being set up.
    client->SignUpErrorReceived.AddListener([this](const std::string& text) { events.push_back(text); });
  }

  // The ordered document keeps the members in the order given. Values are written as JSON strings,
  // so returnSecureToken goes out as "true" in quotes, not as a boolean.
  std::string Body(std::initializer_list<std::pair<const char*, std::string>> members) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    for (const auto& [key, value] : members) body[key] = value;
    return body.dump();
  }

  // Waits for one callback text of a request.
  std::string Await(std::optional<std::string>& text) {
    // EXPECT is used because ASSERT can't be used in a function that returns a value. After a wait
    // without a callback the result is an empty text, so the caller's comparison runs without
    // reading an empty optional.
    EXPECT_TRUE(RunUntil([&] { return text.has_value(); })) << "no callback";
    return text.value_or("");
  }

  // Texts of SignUpErrorReceived in the order raised. Comparing the whole list also shows that a
  // failure raised the event exactly once.
  std::vector<std::string> events;
};

// Calls both mappings directly on a client in a bare scene, without a backend, so the table is
// checked apart from any request.
TEST(IdentityErrorTexts, MapTheFirstKeywordFoundInTableOrder) {
  testing_support::EngineHarness harness;
  auto& client = harness.scene().CreateObject("Backend").AddComponent<KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr>();
  std::vector<std::string> events;
  client.SignUpErrorReceived.AddListener([&](const std::string& text) { events.push_back(text); });

  struct Case {
    std::string reply;
    std::string callback;
    std::string event;
    std::string reset;
  };
  // The reply naming both EMAIL_EXISTS and INVALID_EMAIL shows that table order decides, not
  // position in the text: INVALID_EMAIL stands later in the reply but in an earlier row, so its
  // text wins. The empty reply and TOKEN_EXPIRED match no row and give the generic text.
  const std::vector<Case> cases = {
      {R"({"error":{"message":"INVALID_EMAIL"}})", "Invalid Email. Please try again.",
       "Invalid Email. Please try again.", "Invalid Email. Please try again."},
      {R"({"error":{"message":"INVALID_PASSWORD"}})", "Invalid password. Please try again.",
       "Invalid password. Please try again.", "An error ocurred. Please Try again later."},
      {"WEAK_PASSWORD : Password should be at least 6 characters", "Password should be at least 6 characters",
       "Password should be at least 6 characters", "An error ocurred. Please Try again later."},
      {"EMAIL_NOT_FOUND", "Email not found", "Email not found", "Email not found"},
      {"EMAIL_EXISTS", "Email already exists. Please Login", "EMAIL_EXISTS", "EMAIL_EXISTS"},
      {R"({"error":{"message":"INVALID_LOGIN_CREDENTIALS"}})", "Invalid email or password",
       "Invalid email or password", "Invalid email or password"},
      {"EMAIL_EXISTS and INVALID_EMAIL", "Invalid Email. Please try again.", "Invalid Email. Please try again.",
       "Invalid Email. Please try again."},
      {"", "An error ocurred. Please Try again later.", "An error ocurred. Please Try again later.",
       "An error ocurred. Please Try again later."},
      {"TOKEN_EXPIRED", "An error ocurred. Please Try again later.", "An error ocurred. Please Try again later.",
       "An error ocurred. Please Try again later."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    events.clear();
    EXPECT_EQ(client.ProcessError(c.reply), c.callback);
    EXPECT_EQ(events, std::vector<std::string>{c.event});
    // Drops the event raised by ProcessError above, so an event found after the next call could
    // come from the reset mapping alone.
    events.clear();
    EXPECT_EQ(KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr::ProcessResetPasswordErrors(c.reply), c.reset);
    EXPECT_TRUE(events.empty()) << "the reset mapping raises no event";
  }
}

// Real failure replies of the identity service, each with the texts the caller and the event get;
// with e-mail enumeration protection a sign-in tells neither the password nor the address wrong.
struct FailureCase {
  std::string name;
  std::string operation;  // "signin", "signup", "reset", "delete"
  std::string email;
  std::string password;
  std::string callback;
  // Empty when the operation raises no event, as for the reset cases; the test then expects events
  // to stay empty.
  std::optional<std::string> event;
  // Empty when the protection does not change the answer, as for a malformed address or a weak
  // password; the usual texts are then expected in both modes.
  std::optional<std::string> withEmailPrivacy;  // callback and event text then
};
// GoogleTest finds this by its name and prints the case name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class IdentityFailures : public IdentityRequests,
                         public ::testing::WithParamInterface<std::tuple<bool, FailureCase>> {
 protected:
  // Replaces the base SetUp, which would start the backend without e-mail privacy. The bool of the
  // parameter selects the mode.
  void SetUp() override { Begin(std::get<0>(GetParam())); }
};

TEST_P(IdentityFailures, ReachTheCallerAsTheUserText) {
  // A copy, because the next line changes the expected texts for the privacy mode and the
  // parameter is const.
  FailureCase c = std::get<1>(GetParam());
  // Sets event and callback to the same text in one statement. WrongPassword, for example, then
  // expects "Invalid email or password" in both places instead of "Invalid password. Please try
  // again."
  if (std::get<0>(GetParam()) && c.withEmailPrivacy) c.callback = *(c.event = c.withEmailPrivacy);
  // WrongPassword and EmailTaken depend on this account: the first signs in to it with another
  // password, the second tries to register its address again.
  ASSERT_FALSE(backend().CreateAccount("taken@example.com", "secret-1").local_id.empty());
  std::optional<std::string> failure;
  bool succeeded = false;
  auto onFailure = [&](const std::string& text) { failure = text; };
  if (c.operation == "signin") {
    client->LoginUser(Body({{"email", c.email}, {"password", c.password}, {"returnSecureToken", "true"}}),
                      [&](const LoginTokenResponse&) { succeeded = true; }, onFailure);
  } else if (c.operation == "signup") {
    client->RegisterToFirebaseAuth(Body({{"email", c.email}, {"password", c.password}, {"returnSecureToken", "true"}}),
                                   [&](const LoginTokenResponse&) { succeeded = true; }, onFailure);
  } else if (c.operation == "reset") {
    client->ResetPassword(Body({{"email", c.email}, {"requestType", "PASSWORD_RESET"}}),
                          [&](const std::string&) { succeeded = true; }, onFailure);
  } else {
    // The token names no account, so the service refuses the request. Its reply holds none of the
    // table's keywords, which is why this case expects the generic text.
    client->DeleteFromFirebaseAuth(Body({{"idToken", "not-a-token"}}), [&](const std::string&) { succeeded = true; },
                                   onFailure);
  }
  EXPECT_EQ(Await(failure), c.callback);
  // Checked after the wait, so it shows that the failed request did not also call the success
  // callback before the failure arrived.
  EXPECT_FALSE(succeeded);
  if (c.event) {
    EXPECT_EQ(events, std::vector<std::string>{*c.event});
  } else {
    EXPECT_TRUE(events.empty());
  }
}

// Combine pairs both privacy modes with the eight cases, which makes sixteen tests.
INSTANTIATE_TEST_SUITE_P(
    AgainstTheLocalBackend, IdentityFailures,
    ::testing::Combine(::testing::Bool(), ::testing::Values(
        FailureCase{"WrongPassword", "signin", "taken@example.com", "wrong-password",
                    "Invalid password. Please try again.", "Invalid password. Please try again.",
                    "Invalid email or password"},
        FailureCase{"UnknownEmail", "signin", "nobody@example.com", "secret-1", "Email not found", "Email not found",
                    "Invalid email or password"},
        FailureCase{"MalformedEmail", "signin", "not-an-email", "secret-1", "Invalid Email. Please try again.",
                    "Invalid Email. Please try again.", std::nullopt},
        FailureCase{"WeakPassword", "signup", "new@example.com", "abc", "Password should be at least 6 characters",
                    "Password should be at least 6 characters", std::nullopt},
        FailureCase{"EmailTaken", "signup", "taken@example.com", "secret-2", "Email already exists. Please Login",
                    "EMAIL_EXISTS", std::nullopt},
        FailureCase{"ResetUnknownEmail", "reset", "nobody@example.com", "", "Email not found", std::nullopt, std::nullopt},
        FailureCase{"ResetMalformedEmail", "reset", "not-an-email", "", "Invalid Email. Please try again.",
                    std::nullopt, std::nullopt},
        FailureCase{"DeleteWithBadToken", "delete", "", "", "An error ocurred. Please Try again later.",
                    "An error ocurred. Please Try again later.", std::nullopt})),
    [](const ::testing::TestParamInfo<std::tuple<bool, FailureCase>>& info) {
      // Test names must be unique within the suite, so the privacy variant gets a suffix:
      // WrongPassword and WrongPasswordWithEmailPrivacy.
      return std::get<1>(info.param).name + (std::get<0>(info.param) ? "WithEmailPrivacy" : "");
    });

TEST_F(IdentityRequests, SignInRepliesWithTheAccountsTokens) {
  const auto account = backend().CreateAccount("ada@example.com", "secret-1");
  std::optional<LoginTokenResponse> reply;
  // FAIL inside the callback leaves the callback, not the test. The test stops at the ASSERT
  // below, because reply stays empty.
  client->LoginUser(Body({{"email", "ada@example.com"}, {"password", "secret-1"}, {"returnSecureToken", "true"}}),
                    [&](const LoginTokenResponse& r) { reply = r; }, [](const std::string& text) { FAIL() << text; });
  ASSERT_TRUE(RunUntil([&] { return reply.has_value(); }));
  EXPECT_EQ(reply->LocalId, account.local_id);
  EXPECT_EQ(reply->Email, "ada@example.com");
  // An absent token is read as an empty text, so a missing one fails the check in the same way as
  // an empty one.
  EXPECT_FALSE(reply->IdToken.value_or("").empty());
  EXPECT_FALSE(reply->RefreshToken.value_or("").empty());
  EXPECT_FLOAT_EQ(reply->ExpiresIn, 3600.0f);
}

// The success callback alone would not prove that a mail was sent, so the outbox is checked for
// one entry with the right address and type.
TEST_F(IdentityRequests, ResetMailLandsInTheOutbox) {
  backend().CreateAccount("ada@example.com", "secret-1");
  std::optional<std::string> reply;
  client->ResetPassword(Body({{"email", "ada@example.com"}, {"requestType", "PASSWORD_RESET"}}),
                        [&](const std::string& text) { reply = text; }, [](const std::string& text) { FAIL() << text; });
  ASSERT_TRUE(RunUntil([&] { return reply.has_value(); }));
  const auto outbox = backend().Outbox();
  ASSERT_EQ(outbox.size(), 1u);
  EXPECT_EQ(outbox[0]["to"], "ada@example.com");
  EXPECT_EQ(outbox[0]["requestType"], "PASSWORD_RESET");
}

TEST_F(IdentityRequests, RefreshGivesNewTokensForTheRefreshToken) {
  const auto account = backend().CreateAccount("ada@example.com", "secret-1");
  std::optional<RefreshTokenResponse> reply;
  // Uses the account's own refresh token, and the reply must name the same user, so a token
  // belonging to somebody else would fail the test.
  client->RefreshToken(Body({{"grant_type", "refresh_token"}, {"refresh_token", account.refresh_token}}),
                       [&](const RefreshTokenResponse& r) { reply = r; }, [](const std::string& text) { FAIL() << text; });
  ASSERT_TRUE(RunUntil([&] { return reply.has_value(); }));
  EXPECT_EQ(reply->UserId, account.local_id);
  EXPECT_FALSE(reply->IdToken.value_or("").empty());
  EXPECT_GT(reply->ExpiresIn, 0.0f);

  std::optional<std::string> failure;
  client->RefreshToken(Body({{"grant_type", "refresh_token"}, {"refresh_token", "forged"}}),
                       [](const RefreshTokenResponse&) { FAIL() << "a forged refresh token was accepted"; },
                       [&](const std::string& text) { failure = text; });
  // Searches instead of comparing, because RefreshToken hands on the whole reply body and the code
  // is just a part of it.
  EXPECT_NE(Await(failure).find("INVALID_REFRESH_TOKEN"), std::string::npos) << "the reply body is passed on as it is";
}

// The account exists but no record was written for it, so the database answers a permitted read
// without a user. The client must turn that into "User not found" and leave UserReceived silent.
TEST_F(IdentityRequests, UserReadOfAMissingRecordIsUserNotFoundWithoutEvent) {
  const auto account = backend().CreateAccount("ada@example.com", "secret-1");
  int received = 0;
  client->UserReceived.AddListener([&](std::shared_ptr<User>) { ++received; });
  std::optional<std::string> failure;
  client->GetUser(account.local_id, [](std::shared_ptr<User>) { FAIL() << "no record exists"; },
                  [&](const std::string& text) { failure = text; }, account.id_token);
  EXPECT_EQ(Await(failure), "User not found");
  EXPECT_EQ(received, 0);
}

TEST_F(IdentityRequests, UserWriteThenReadRoundTripsTheRecordWithTheUsersToken) {
  const auto account = backend().CreateAccount("ada@example.com", "secret-1");
  User user;
  user.LocalId = account.local_id;
  user.Email = "ada@example.com";
  // The quotes inside the name must be escaped when written and unescaped when read, so a mistake
  // on either side changes the text or breaks the JSON.
  user.FirstName = "Ada \"the\" Countess";
  std::optional<std::string> echo;
  client->WriteUser(KestrionCommons::Firebase::Json::Serialize(user), account.local_id,
                    [&](const std::string& text) { echo = text; }, [](const std::string& text) { FAIL() << text; },
                    account.id_token);
  // Waits for the write to be answered; without this the database could be inspected before the
  // record is there.
  Await(echo);
  // Looks at the stored record itself, so matching mistakes in writing and reading can't cancel
  // each other out.
  EXPECT_EQ(backend().ReadDatabase(UserPath(account.local_id))["firstname"], "Ada \"the\" Countess");

  std::vector<std::string> order;
  client->UserReceived.AddListener([&](std::shared_ptr<User>) { order.push_back("event"); });
  std::shared_ptr<User> read;
  // Records the order before setting read, so both entries are in the list once the wait for read
  // ends.
  client->GetUser(account.local_id, [&](std::shared_ptr<User> u) { order.push_back("success"); read = u; },
                  [](const std::string& text) { FAIL() << text; }, account.id_token);
  ASSERT_TRUE(RunUntil([&] { return read != nullptr; }));
  EXPECT_EQ(read->FirstName, "Ada \"the\" Countess");
  EXPECT_EQ(order, (std::vector<std::string>{"event", "success"}));

  // The same record is asked for again without a token. The wording of the refusal is not fixed
  // here; it must reach the failure callback and must not be empty.
  std::optional<std::string> refused;
  client->GetUser(account.local_id, [](std::shared_ptr<User>) { FAIL() << "read without the user's token"; },
                  [&](const std::string& text) { refused = text; });
  EXPECT_FALSE(Await(refused).empty());
}

// Replies the local backend never gives: a null or unreadable success reply must still answer.
struct OddReply {
  std::string name;
  std::string operation;  // "signin", "signup", "refresh"
  std::string body;
};
// Makes GoogleTest name the case in its messages, as for FailureCase.
void PrintTo(const OddReply& c, std::ostream* os) { *os << c.name; }

class IdentityOddReplies : public IdentityRequests, public ::testing::WithParamInterface<OddReply> {
 protected:
  // Stands in for the identity service in these tests; the local backend of the base fixture still
  // runs beside it.
  testing_support::TestHttpServer scripted;
};

TEST_P(IdentityOddReplies, CallTheFailureCallback) {
  const OddReply& c = GetParam();
  // Status 200 sends the reply down the client's success path, so the failure must come from
  // reading the body and not from the status.
  scripted.Script("/identity", testing_support::ScriptedReply::Text(200, c.body));
  const std::string url = scripted.Url("/identity?key=k");
  std::optional<std::string> failure;
  bool succeeded = false;
  auto onFailure = [&](const std::string& text) { failure = text; };
  if (c.operation == "signin") {
    // The endpoint is a static member that LoginUser reads when it is called, so it has to be
    // changed before the request is sent.
    FirebaseDatabaseOrvovr::LOGIN_ENDPOINT = url;
    client->LoginUser("{}", [&](const LoginTokenResponse&) { succeeded = true; }, onFailure);
  } else if (c.operation == "signup") {
    FirebaseDatabaseOrvovr::REGISTER_ENDPOINT = url;
    client->RegisterToFirebaseAuth("{}", [&](const LoginTokenResponse&) { succeeded = true; }, onFailure);
  } else {
    FirebaseDatabaseOrvovr::REFRESH_TOKEN_ENDPOINT = url;
    client->RefreshToken("{}", [&](const RefreshTokenResponse&) { succeeded = true; }, onFailure);
  }
  const std::string text = Await(failure);
  EXPECT_FALSE(succeeded);
  // A refresh hands on the body as it came, while sign-in and sign-up map it. None of their
  // scripted bodies holds a keyword, so the generic text is expected.
  if (c.operation == "refresh") {
    EXPECT_EQ(text, c.body);
  } else {
    EXPECT_EQ(text, "An error ocurred. Please Try again later.");
  }
}

// The cases cover a JSON null, a body that is not JSON and an object cut off after its first key.
INSTANTIATE_TEST_SUITE_P(ScriptedReplies, IdentityOddReplies,
                         ::testing::Values(OddReply{"SignInNull", "signin", "null"},
                                           OddReply{"SignInNotJson", "signin", "<html>proxy</html>"},
                                           OddReply{"SignUpNull", "signup", "null"},
                                           OddReply{"RefreshNull", "refresh", "null"},
                                           OddReply{"RefreshNotJson", "refresh", "{\"id_token\":"}),
                         [](const ::testing::TestParamInfo<OddReply>& info) { return info.param.name; });

}  // namespace
