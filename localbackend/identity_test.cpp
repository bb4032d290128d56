/*
 * Drives a running local server over HTTP and checks the account endpoints: sign-up, sign-in,
 * reset mail, token refresh and deletion. Each test starts from the server that SetUp brings up,
 * creates the accounts it needs through the sign-up endpoint, and then judges the JSON replies.
 * Whether an id token is still accepted is tested from outside, by reading a database record with
 * it. Expiry is reached by advancing the fixture's clock, so no test waits in real time.
 */
#include <gtest/gtest.h>

#include "atomic_file.h"
#include "test_fixture.h"

namespace localbackend::testing {
namespace {

const std::string kRelyingParty = "/identitytoolkit/v3/relyingparty/";

class IdentityTest : public ServerTest {
 protected:
  void SetUp() override { StartServer(); }

  // Key() is joined straight onto the path, so the path passed in must not bring a query of its
  // own.
  httplib::Result Call(const std::string& path, const Json& body) {
    return Client().Post((path + Key()).c_str(), body.dump(), "application/json");
  }
  // Returns the reply body whatever the status was, so callers can look for tokens or for an error
  // in it. The flag returnSecureToken is sent as the string "true", not as a JSON boolean.
  Json SignUp(const std::string& email, const std::string& password) {
    return Body(Call(kRelyingParty + "signupNewUser", {{"email", email},
                                                       {"password", password},
                                                       {"firstname", "Ada"},
                                                       {"lastname", "L"},
                                                       {"company", "School"},
                                                       {"learningarea", "Science"},
                                                       {"returnSecureToken", "true"}}));
  }
  // A refused sign-in also comes back as its body, which lets tests pass the result directly to
  // ErrorKeyword.
  Json SignIn(const std::string& email, const std::string& password) {
    return Body(Call(kRelyingParty + "verifyPassword",
                     {{"email", email}, {"password", password}, {"returnSecureToken", "true"}}));
  }
  // Probes a token by its effect: the tests expect 200 while it is valid for this uid, and 401
  // once it has expired or its account is deleted.
  int ReadOwnRecord(const std::string& uid, const std::string& token) {
    return Client()
        .Get(("/db/flamelink/environments/production/content/users/en-US/" + uid + ".json?auth=" + token).c_str())
        ->status;
  }
};

// Besides extracting the keyword, this checks the envelope: code 400, and the same message
// repeated in the first entry of the errors list. A reply without an error yields "no error", so a
// comparison fails with readable text.
std::string ErrorKeyword(const Json& reply) {
  if (!reply.is_object() || !reply.contains("error")) return "no error";
  const Json& error = reply["error"];
  EXPECT_EQ(error["code"], 400);
  EXPECT_EQ(error["errors"][0]["message"], error["message"]);
  return error["message"].get<std::string>();
}

TEST_F(IdentityTest, SignUpAndSignInReplyWithTheServiceFields) {
  // The mixed-case address must come back in lower case, and the sign-in below uses that form to
  // reach the same account.
  const Json up = SignUp("Ada@Example.com", "secret1");
  for (const char* field : {"idToken", "email", "refreshToken", "expiresIn", "localId"}) {
    EXPECT_TRUE(up.contains(field)) << field << " in " << up.dump();
  }
  EXPECT_EQ(up["email"], "ada@example.com");
  // The lifetime is a string of seconds here, not a number.
  EXPECT_EQ(up["expiresIn"], "3600");
  EXPECT_EQ(up["localId"].get<std::string>().size(), 28u);

  const Json in = SignIn("ada@example.com", "secret1");
  EXPECT_EQ(in["localId"], up["localId"]);
  EXPECT_EQ(in["registered"], true);
  EXPECT_EQ(in["expiresIn"], "3600");
  EXPECT_EQ(ReadOwnRecord(in["localId"], in["idToken"]), 200);
  // Signing in again must not end the earlier session: the token from sign-up still reads the
  // record.
  EXPECT_EQ(ReadOwnRecord(in["localId"], up["idToken"]), 200);
}

TEST_F(IdentityTest, FailuresCarryTheServiceKeywords) {
  // Cases below depend on this account, both for the duplicate address and for the wrong password.
  SignUp("taken@example.com", "secret1");
  struct Failure {
    std::string operation;
    Json body;
    std::string keyword;
  };
  // Each body breaks one rule so that the keyword is unambiguous. "other12" has 7 characters and
  // passes the length rule, leaving the taken address as the only reason to refuse, while "12345"
  // has 5, one short of the minimum of 6. The upper-case TAKEN entry shows that uniqueness ignores
  // case.
  const std::vector<Failure> failures = {
      {"signupNewUser", {{"email", "taken@example.com"}, {"password", "other12"}}, "EMAIL_EXISTS"},
      {"signupNewUser", {{"email", "TAKEN@example.com"}, {"password", "other12"}}, "EMAIL_EXISTS"},
      {"signupNewUser", {{"email", "new@example.com"}, {"password", "12345"}},
       "WEAK_PASSWORD : Password should be at least 6 characters"},
      {"signupNewUser", {{"email", "not-an-email"}, {"password", "secret1"}}, "INVALID_EMAIL"},
      {"signupNewUser", {{"email", "new@example.com"}}, "MISSING_PASSWORD"},
      {"verifyPassword", {{"email", "taken@example.com"}, {"password", "wrong!!"}}, "INVALID_PASSWORD"},
      {"verifyPassword", {{"email", "nobody@example.com"}, {"password", "secret1"}}, "EMAIL_NOT_FOUND"},
      {"verifyPassword", {{"email", ""}, {"password", "secret1"}}, "INVALID_EMAIL"},
      {"getOobConfirmationCode", {{"requestType", "PASSWORD_RESET"}, {"email", "nobody@example.com"}},
       "EMAIL_NOT_FOUND"},
      {"getOobConfirmationCode", {{"requestType", "PASSWORD_RESET"}, {"email", "bad"}}, "INVALID_EMAIL"},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.operation + " " + f.body.dump());
    auto reply = Call(kRelyingParty + f.operation, f.body);
    EXPECT_EQ(reply->status, 400);
    EXPECT_EQ(ErrorKeyword(Body(reply)), f.keyword);
  }
  // The refused sign-ups for this address carried another password, so signing in with the first
  // one proves they did not overwrite it.
  EXPECT_EQ(SignIn("taken@example.com", "secret1").value("email", ""), "taken@example.com");
}

TEST_F(IdentityTest, PasswordsAreStoredOnlyAsSaltedHashes) {
  SignUp("a@example.com", "same-password");
  SignUp("b@example.com", "same-password");
  // Reads the file while the server is still running, so the accounts must have reached the disk
  // by the time sign-up replies.
  const std::string stored = ReadWholeFile(folder_ / "data" / "accounts.json").value();
  EXPECT_EQ(stored.find("same-password"), std::string::npos);
  const Json accounts = Json::parse(stored)["accounts"];
  std::set<std::string> hashes;
  for (const auto& [uid, account] : accounts.items()) {
    EXPECT_EQ(account["passwordHash"].get<std::string>().rfind("$argon2id$", 0), 0u);
    hashes.insert(account["passwordHash"].get<std::string>());
  }
  // Two accounts share one password, so two distinct hashes mean the salt differs per account. An
  // unsalted hash would leave one entry in the set.
  EXPECT_EQ(hashes.size(), 2u);
}

TEST_F(IdentityTest, ResetMailGoesToTheOutbox) {
  SignUp("forgot@example.com", "secret1");
  auto reply = Call(kRelyingParty + "getOobConfirmationCode",
                    {{"email", "forgot@example.com"}, {"requestType", "PASSWORD_RESET"}, {"returnSecureToken", "true"}});
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(Body(reply)["email"], "forgot@example.com");
  const Json outbox = server_->Outbox();
  // An assertion that stops the test, because the lines below index the first entry.
  ASSERT_EQ(outbox.size(), 1u);
  EXPECT_EQ(outbox[0]["to"], "forgot@example.com");
  EXPECT_EQ(outbox[0]["requestType"], "PASSWORD_RESET");
  EXPECT_FALSE(outbox[0]["oobCode"].get<std::string>().empty());
  // The admin endpoint must show the same records as the server object does in process.
  EXPECT_EQ(Body(Client().Get(("/_admin/outbox" + AdminAuth()).c_str())), outbox);
}

TEST_F(IdentityTest, RefreshGivesANewIdTokenAlsoAfterExpiry) {
  const Json up = SignUp("r@example.com", "secret1");
  // Exactly the lifetime, not a second more: a token already counts as expired at 3600 seconds.
  clock_.Advance(std::chrono::seconds(3600));
  EXPECT_EQ(ReadOwnRecord(up["localId"], up["idToken"]), 401);

  // The refresh token has to outlive the id token, otherwise a client could not renew after
  // expiry.
  auto reply = Call("/v1/token", {{"grant_type", "refresh_token"}, {"refresh_token", up["refreshToken"]}});
  ASSERT_EQ(reply->status, 200);
  const Json refreshed = Body(reply);
  // This endpoint names its fields with underscores, unlike the sign-up and sign-in replies, which
  // use idToken and expiresIn.
  for (const char* field : {"access_token", "expires_in", "token_type", "refresh_token", "id_token", "user_id",
                            "project_id"}) {
    EXPECT_TRUE(refreshed.contains(field)) << field;
  }
  EXPECT_EQ(refreshed["user_id"], up["localId"]);
  EXPECT_EQ(refreshed["expires_in"], "3600");
  EXPECT_EQ(ReadOwnRecord(up["localId"], refreshed["id_token"]), 200);

  EXPECT_EQ(ErrorKeyword(Body(Call("/v1/token", {{"grant_type", "refresh_token"}, {"refresh_token", "made-up"}}))),
            "INVALID_REFRESH_TOKEN");
  // The token "x" is unknown too, so this keyword shows that the grant type is judged before the
  // token is looked up.
  EXPECT_EQ(ErrorKeyword(Body(Call("/v1/token", {{"grant_type", "password"}, {"refresh_token", "x"}}))),
            "INVALID_GRANT_TYPE");
}

TEST_F(IdentityTest, RefreshAcceptsAFormBody) {
  const Json up = SignUp("form@example.com", "secret1");
  // The token is inserted without percent-encoding, so it must hold no character with a meaning in
  // a form body, such as & or +.
  auto reply = Client().Post(("/v1/token" + Key()).c_str(),
                             "grant_type=refresh_token&refresh_token=" + up["refreshToken"].get<std::string>(),
                             "application/x-www-form-urlencoded");
  EXPECT_EQ(reply->status, 200);
}

TEST_F(IdentityTest, TokenLifetimeFollowsTheOption) {
  Options options = DefaultOptions();
  options.token_ttl_seconds = 60;
  // Starts the server again, since SetUp has already started one with the default lifetime.
  StartServer(options);
  const Json up = SignUp("short@example.com", "secret1");
  EXPECT_EQ(up["expiresIn"], "60");
  // Both sides of the limit are tested: at 59 seconds the token is valid, at 60 it is not.
  clock_.Advance(std::chrono::seconds(59));
  EXPECT_EQ(ReadOwnRecord(up["localId"], up["idToken"]), 200);
  clock_.Advance(std::chrono::seconds(1));
  EXPECT_EQ(ReadOwnRecord(up["localId"], up["idToken"]), 401);
}

TEST_F(IdentityTest, DeletionEndsTheAccountAndItsTokens) {
  const Json up = SignUp("gone@example.com", "secret1");
  auto reply = Call("/v1/accounts:delete", {{"idToken", up["idToken"]}});
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(ErrorKeyword(SignIn("gone@example.com", "secret1")), "EMAIL_NOT_FOUND");
  // The clock has not moved, so the token is unexpired; it is refused because its account no
  // longer exists.
  EXPECT_EQ(ReadOwnRecord(up["localId"], up["idToken"]), 401);
  EXPECT_EQ(ErrorKeyword(Body(Call("/v1/token", {{"grant_type", "refresh_token"}, {"refresh_token", up["refreshToken"]}}))),
            "INVALID_REFRESH_TOKEN");
  // A genuine token of a deleted account and a string that is no token at all must give different
  // keywords.
  EXPECT_EQ(ErrorKeyword(Body(Call("/v1/accounts:delete", {{"idToken", up["idToken"]}}))), "USER_NOT_FOUND");
  EXPECT_EQ(ErrorKeyword(Body(Call("/v1/accounts:delete", {{"idToken", "garbage"}}))), "INVALID_ID_TOKEN");
  // The e-mail is free again.
  EXPECT_TRUE(SignUp("gone@example.com", "secret2").contains("idToken"));
}

TEST_F(IdentityTest, DeletionWithAnExpiredTokenSaysTokenExpired) {
  const Json up = SignUp("late@example.com", "secret1");
  // 4000 seconds is past the default lifetime of 3600.
  clock_.Advance(std::chrono::seconds(4000));
  EXPECT_EQ(ErrorKeyword(Body(Call("/v1/accounts:delete", {{"idToken", up["idToken"]}}))), "TOKEN_EXPIRED");
  // The refused deletion must leave the account usable.
  EXPECT_EQ(SignIn("late@example.com", "secret1").value("email", ""), "late@example.com");
}

TEST_F(IdentityTest, EveryEndpointChecksTheKey) {
  for (const std::string& path : {kRelyingParty + "verifyPassword", kRelyingParty + "signupNewUser",
                                 kRelyingParty + "getOobConfirmationCode", std::string("/v1/accounts:delete"),
                                 std::string("/v1/token")}) {
    SCOPED_TRACE(path);
    // A body that would pass as a sign-up, so the key is the only thing wrong with that request.
    const std::string body = R"({"email":"k@example.com","password":"secret1"})";
    auto wrong = Client().Post((path + "?key=AIzaWrongKey").c_str(), body, "application/json");
    EXPECT_EQ(wrong->status, 400);
    EXPECT_EQ(Body(wrong)["error"]["message"], "API key not valid. Please pass a valid API key.");
    EXPECT_EQ(Body(wrong)["error"]["status"], "INVALID_ARGUMENT");
    // A missing key is told apart from a wrong one: 403 with PERMISSION_DENIED instead of 400 with
    // INVALID_ARGUMENT.
    auto missing = Client().Post(path.c_str(), body, "application/json");
    EXPECT_EQ(missing->status, 403);
    EXPECT_EQ(Body(missing)["error"]["status"], "PERMISSION_DENIED");
  }
  // Proves that the sign-up requests refused above did not create the account on the way.
  EXPECT_EQ(ErrorKeyword(SignIn("k@example.com", "secret1")), "EMAIL_NOT_FOUND");
}

TEST_F(IdentityTest, MalformedBodiesAreRefused) {
  // Covers broken syntax, valid JSON that is not an object, and an empty body.
  for (const char* body : {"{not json", "[1,2]", ""}) {
    auto reply = Client().Post((kRelyingParty + "signupNewUser" + Key()).c_str(), body, "application/json");
    EXPECT_EQ(reply->status, 400);
    EXPECT_EQ(Body(reply)["error"]["code"], 400);
  }
}

}  // namespace
}  // namespace localbackend::testing
