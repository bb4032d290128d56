/*
 * Runs a table of requests against a live server over HTTP and compares each status with the
 * expected one. They go out without a token, as one of two users, as the administrator or with a
 * made-up token. The rows share one server and database, so an earlier success is the starting
 * point of later rows, and the reads after the loop check what was left stored. Shorter tests
 * cover the wording of a refusal, an expired token and the flag that turns the rules off.
 */
#include <gtest/gtest.h>

#include "test_fixture.h"

namespace localbackend::testing {
namespace {

const std::string kContent = "flamelink/environments/production/content/";

// The failure trace prints the value as a number, so Nobody is 0, Alice 1, Bob 2, Admin 3 and
// Garbage 4.
enum class Who { Nobody, Alice, Bob, Admin, Garbage };

// ALICE and BOB in path or body are placeholders for account ids that exist only once the server
// has started. The body is not sent for GET or DELETE.
struct Case {
  std::string method;
  std::string path;  // below the database root, without ".json"
  Who who;
  std::string body;
  int status;
};

class AccessRulesTest : public ServerTest {
 protected:
  // Fills the tree with records that carry no CreatedBy, so neither user owns the seeded video or
  // media record, and a user's attempt to change one meets the ownership rule.
  void SetUp() override {
    StartServer();
    alice_ = server_->CreateAccount("alice@example.com", "alice-secret");
    bob_ = server_->CreateAccount("bob@example.com", "bob-secret");
    admin_account_ = server_->CreateAdministrator("cms@example.com", "cms-secret");
    // An empty id would turn a placeholder path such as users/en-US/ALICE into the collection path
    // users/en-US/, so the test stops here before any row runs.
    ASSERT_FALSE(alice_.local_id.empty());
    ASSERT_FALSE(bob_.local_id.empty());
    server_->WriteDatabase(kContent + "videos360/en-US/v1", {{"title", "Reef"}, {"views", "41"}});
    server_->WriteDatabase(kContent + "users/en-US/" + alice_.local_id, {{"email", "alice@example.com"}});
    server_->WriteDatabase(kContent + "activity/en-US/-Kentry", {{"activity", "Played Video: Reef"}});
    server_->WriteDatabase("flamelink/media/files/m1", {{"file", "reef.mp4"}});
    server_->WriteDatabase(kContent + "Countries/en-US", Json::array({{{"code", "NZ"}}}));
  }

  // Sends the token as the auth query parameter. For Nobody the parameter is left out altogether,
  // which the server treats differently from a bad token. An empty path gives /db/.json, the root
  // of the database.
  httplib::Result Run(const Case& c) {
    std::string url = "/db/" + c.path + ".json";
    if (c.who == Who::Alice) url += "?auth=" + alice_.id_token;
    if (c.who == Who::Bob) url += "?auth=" + bob_.id_token;
    if (c.who == Who::Admin) url += "?auth=" + admin_account_.id_token;
    if (c.who == Who::Garbage) url += "?auth=not.a.token";
    if (c.method == "GET") return Client().Get(url.c_str());
    if (c.method == "PUT") return Client().Put(url.c_str(), c.body, "application/json");
    if (c.method == "PATCH") return Client().Patch(url.c_str(), c.body, "application/json");
    if (c.method == "POST") return Client().Post(url.c_str(), c.body, "application/json");
    // Any method not matched above is sent as a DELETE, so a new kind of request needs its own
    // line before this one.
    return Client().Delete(url.c_str());
  }

  TestAccount alice_;
  TestAccount bob_;
  TestAccount admin_account_;
};

TEST_F(AccessRulesTest, EachAllowedAndRefusedCase) {
  const std::string alice = "users/en-US/";  // completed with the id below
  // The order of the rows matters. Alice creates authors a9 before Bob's change and delete are
  // refused, so those refusals concern a record that exists, and her own delete comes after them.
  // The view counter goes from "41" to "42", 43 and 44, so 42 is accepted once and refused when it
  // is sent again. Moving or removing a row can change the status that later rows should expect.
  const std::vector<Case> cases = {
      // The catalogue and the media index are public reads.
      {"GET", kContent + "videos360", Who::Nobody, "", 200},
      {"GET", kContent + "videos360/en-US/v1", Who::Nobody, "", 200},
      {"GET", kContent + "Countries", Who::Nobody, "", 200},
      {"GET", "flamelink/media/files", Who::Nobody, "", 200},
      // Nothing above the users collection is readable or writable, token or not.
      {"GET", "", Who::Nobody, "", 401},
      {"GET", "", Who::Alice, "", 401},
      {"GET", "flamelink/environments/production/content", Who::Alice, "", 401},
      {"GET", kContent + "users", Who::Alice, "", 401},
      {"GET", kContent + "users/en-US", Who::Alice, "", 401},
      {"PUT", "", Who::Alice, "{}", 401},
      {"PATCH", kContent + "users/en-US", Who::Alice, R"({"x":{"a":1}})", 401},
      // A user record belongs to its user.
      {"GET", kContent + alice + "ALICE", Who::Nobody, "", 401},
      {"GET", kContent + alice + "ALICE", Who::Bob, "", 401},
      {"GET", kContent + alice + "ALICE", Who::Alice, "", 200},
      {"PATCH", kContent + alice + "ALICE", Who::Nobody, R"({"firstname":"A"})", 401},
      {"PATCH", kContent + alice + "ALICE", Who::Bob, R"({"firstname":"B"})", 401},
      {"PATCH", kContent + alice + "ALICE", Who::Alice, R"({"firstname":"A"})", 200},
      {"PUT", kContent + alice + "ALICE/favoriteVideos/v1", Who::Alice, R"("v1")", 200},
      // Activity entries: written with a token, read one by one by anyone, never listed without one.
      {"POST", kContent + "activity/en-US", Who::Nobody, R"({"activity":"x"})", 401},
      {"POST", kContent + "activity/en-US", Who::Alice, R"({"activity":"x"})", 401},
      {"POST", kContent + "activity/en-US", Who::Alice, R"({"activity":"x","userId":"BOB"})", 401},
      {"POST", kContent + "activity/en-US", Who::Alice, R"({"activity":"x","userId":"ALICE"})", 200},
      {"PUT", kContent + "activity/en-US/-Kentry/activity", Who::Alice, R"("mine now")", 401},
      {"GET", kContent + "activity/en-US/-Kentry", Who::Nobody, "", 200},
      {"GET", kContent + "activity/en-US", Who::Nobody, "", 401},
      {"GET", kContent + "activity/en-US", Who::Alice, "", 200},
      // A user creates catalogue and media records in their own name and changes only those.
      {"PUT", kContent + "tags/en-US/t1", Who::Nobody, R"({"title":"Reef"})", 401},
      {"PUT", kContent + "tags/en-US/t1", Who::Alice, R"({"title":"Reef","meta":{"CreatedBy":"BOB"}})", 401},
      {"PUT", kContent + "tags/en-US/t2", Who::Alice, R"({"title":"Nobody's"})", 401},
      {"PUT", kContent + "authors/en-US/a9", Who::Alice, R"({"Name":"Ann","__meta__":{"CreatedBy":"BOB"}})", 401},
      {"PUT", kContent + "authors/en-US/a9", Who::Alice, R"({"Name":"Ann","__meta__":{"CreatedBy":"ALICE"}})", 200},
      {"PATCH", kContent + "authors/en-US/a9", Who::Bob, R"({"Name":"Bob's"})", 401},
      {"PATCH", kContent + "authors/en-US/a9", Who::Alice, R"({"Name":"Ann B"})", 200},
      {"PATCH", kContent + "authors/en-US/a9/__meta__", Who::Alice, R"({"CreatedBy":"BOB"})", 401},
      {"DELETE", kContent + "authors/en-US/a9", Who::Bob, "", 401},
      {"PUT", kContent + "images360/en-US/i2", Who::Alice,
       R"({"title":"Mine","approved":true,"__meta__":{"CreatedBy":"ALICE"}})", 401},
      {"DELETE", kContent + "authors/en-US/a9", Who::Alice, "", 200},
      {"PUT", kContent + "tags/en-US/t2/title", Who::Alice, R"("Mine now")", 401},
      {"PUT", kContent + "tags/en-US/t1", Who::Alice, R"({"title":"Reef","meta":{"CreatedBy":"ALICE"}})", 200},
      {"PUT", kContent + "tags/en-US/t1/title", Who::Bob, R"("Bob's now")", 401},
      {"DELETE", kContent + "tags/en-US/t1", Who::Bob, "", 401},
      {"PUT", kContent + "tags/en-US/t1/meta/CreatedBy", Who::Alice, R"("BOB")", 401},
      {"PATCH", kContent + "tags/en-US/t1", Who::Alice, R"({"title":"Reef 2"})", 200},
      {"PUT", "flamelink/media/files/m2", Who::Nobody, R"({"file":"x.png"})", 401},
      {"PUT", "flamelink/media/files/m2", Who::Alice, R"({"file":"x.png","meta":{"CreatedBy":"ALICE"}})", 200},
      {"PUT", "flamelink/media/files/m1", Who::Alice, R"({"file":"x.png","meta":{"CreatedBy":"ALICE"}})", 401},
      {"DELETE", "flamelink/media/files/m2", Who::Nobody, "", 401},
      {"DELETE", "flamelink/media/files/m2", Who::Bob, "", 401},
      {"DELETE", "flamelink/media/files/m2", Who::Alice, "", 200},
      // Nobody but the administrator approves or touches the catalogue as a whole.
      {"PUT", kContent + "images360/en-US/i1", Who::Alice,
       R"({"title":"Mine","approved":true,"meta":{"CreatedBy":"ALICE"}})", 401},
      {"PUT", kContent + "images360/en-US/i1", Who::Alice,
       R"({"title":"Mine","approved":false,"meta":{"CreatedBy":"ALICE"}})", 200},
      {"PUT", kContent + "images360/en-US/i1/approved", Who::Alice, "true", 401},
      {"PUT", kContent + "images360/en-US/i1/approved", Who::Admin, "true", 200},
      {"PATCH", kContent + "images360/en-US/i1", Who::Alice, R"({"title":"Mine, approved"})", 200},
      {"DELETE", kContent + "videos360", Who::Alice, "", 401},
      {"PUT", kContent + "videos360/en-US", Who::Alice, "{}", 401},
      {"PATCH", kContent + "videos360/en-US", Who::Alice, R"({"v1":{"title":"Hacked"}})", 401},
      {"PUT", kContent + "videos360/en-US/v1/title", Who::Alice, R"("Hacked")", 401},
      {"PUT", "scratch", Who::Alice, "1", 401},
      {"PUT", kContent + "tags/en-US/t1/title", Who::Admin, R"("Curated")", 200},
      {"GET", "", Who::Admin, "", 200},
      // The view counter: the stored count ("41", a text) plus one, as a text or a number, needs no token.
      {"PUT", kContent + "videos360/en-US/v1/views", Who::Nobody, "43", 401},
      {"PUT", kContent + "videos360/en-US/v1/views", Who::Nobody, R"("42x")", 401},
      {"PUT", kContent + "videos360/en-US/v1/views", Who::Nobody, R"("42")", 200},
      {"PUT", kContent + "videos360/en-US/v1/views", Who::Nobody, "42", 401},
      {"PUT", kContent + "videos360/en-US/v1/views", Who::Nobody, "43", 200},
      {"PUT", kContent + "videos360/en-US/v1/title", Who::Nobody, R"("Hacked")", 401},
      {"PUT", kContent + "videos360/en-US/v9/views", Who::Nobody, "1", 401},
      {"PUT", kContent + "videos360/en-US/v1/views", Who::Alice, "0", 401},
      {"PUT", kContent + "videos360/en-US/v1/views", Who::Alice, "44", 200},
      // A token the server did not issue is refused even for a public read.
      {"GET", kContent + "videos360", Who::Garbage, "", 401},
      // Anything else needs a token.
      {"GET", "scratch", Who::Nobody, "", 401},
      {"GET", "scratch", Who::Alice, "", 200},
  };
  // Each row is copied, because the placeholders are replaced in place and the table is const.
  for (Case c : cases) {
    for (auto* text : {&c.path, &c.body}) {
      for (const auto& [name, id] : {std::pair{"ALICE", alice_.local_id}, std::pair{"BOB", bob_.local_id}}) {
        // Searches from the start after each replacement, so a text may hold the name more than
        // once. The loop ends because the id put in does not contain the name it replaces.
        for (std::size_t at = text->find(name); at != std::string::npos; at = text->find(name)) {
          text->replace(at, std::string_view(name).size(), id);
        }
      }
    }
    SCOPED_TRACE(c.method + " " + c.path + " as " + std::to_string(static_cast<int>(c.who)) + " " + c.body);
    auto reply = Run(c);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, c.status) << reply->body;
    if (c.status == 401) {
      // With exceptions off, a body that is not JSON becomes a discarded value without an error
      // key, so the row fails with the body printed instead of throwing.
      const Json body = Json::parse(reply->body, nullptr, false);
      EXPECT_TRUE(body.contains("error")) << reply->body;
    }
  }
  // A refusal that still wrote something would pass the status checks, so the stored values are
  // read back. The title is the seeded one although several refused rows tried to write "Hacked".
  EXPECT_EQ(server_->ReadDatabase(kContent + "videos360/en-US/v1/title"), "Reef");
  EXPECT_EQ(server_->ReadDatabase(kContent + "users/en-US/" + alice_.local_id + "/firstname"), "A");
  // Alice's "Reef 2" was accepted first and the administrator's title replaced it later. CreatedBy
  // still names Alice, since her attempt to hand the record to Bob was refused.
  EXPECT_EQ(server_->ReadDatabase(kContent + "tags/en-US/t1/title"), "Curated");
  EXPECT_EQ(server_->ReadDatabase(kContent + "tags/en-US/t1/meta/CreatedBy"), alice_.local_id);
  EXPECT_EQ(server_->ReadDatabase(kContent + "images360/en-US/i1/approved"), true);
  EXPECT_EQ(server_->ReadDatabase(kContent + "activity/en-US/-Kentry/activity"), "Played Video: Reef");
  EXPECT_EQ(server_->ReadDatabase("flamelink/media/files/m1/file"), "reef.mp4");
  EXPECT_TRUE(server_->ReadDatabase("flamelink/media/files/m2").is_null());
  // The last step was sent as a number, so the count that began as the text "41" is now the number
  // 44.
  EXPECT_EQ(server_->ReadDatabase(kContent + "videos360/en-US/v1/views"), 44);
}

// Compares the text of the whole collection before and after, so a change to any of its records
// would show, not just one to the refused title.
TEST_F(AccessRulesTest, RefusalsSayPermissionDeniedAndChangeNothing) {
  const std::string before = Client().Get(("/db/" + kContent + "videos360.json").c_str())->body;
  auto reply = Client().Put(("/db/" + kContent + "videos360/en-US/v1.json").c_str(), R"({"title":"X"})",
                            "application/json");
  EXPECT_EQ(reply->status, 401);
  EXPECT_EQ(Json::parse(reply->body), Json({{"error", "Permission denied"}}));
  EXPECT_EQ(Client().Get(("/db/" + kContent + "videos360.json").c_str())->body, before);
}

// Alice asks for her own record, which her token would otherwise open, so the expiry alone
// explains the 401. The message differs from that of a refusal by the rules, so a client can tell
// the two apart.
TEST_F(AccessRulesTest, AnExpiredTokenIsRefusedAsExpired) {
  clock_.Advance(std::chrono::seconds(3601));
  auto reply = Client().Get(("/db/" + kContent + "users/en-US/" + alice_.local_id + ".json?auth=" + alice_.id_token).c_str());
  EXPECT_EQ(reply->status, 401);
  EXPECT_EQ(Json::parse(reply->body), Json({{"error", "Auth token is expired"}}));
}

// Sends requests for the root without a token, a path the table above expects to be closed to
// anyone but the administrator.
TEST_F(AccessRulesTest, OpenFlagTurnsTheRulesOff) {
  Options options = DefaultOptions();
  options.open = true;
  StartServer(options);
  // Replaces the whole tree, so the read after it returns exactly this object whatever was seeded
  // before.
  EXPECT_EQ(Client().Put("/db/.json", R"({"anything":1})", "application/json")->status, 200);
  EXPECT_EQ(Client().Get("/db/.json")->body, R"({"anything":1})");
}

}  // namespace
}  // namespace localbackend::testing
