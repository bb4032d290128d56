/*
 * Sends malformed, oversized and misaddressed requests to a server with a small body limit and
 * expects a fitting 4xx with a JSON error for each. Afterwards it checks that the database, the
 * web-app rows and the accounts are unchanged and that the server still answers.
 */
#include <gtest/gtest.h>

#include "test_fixture.h"

namespace localbackend::testing {
namespace {

class BadInputTest : public ServerTest {
 protected:
  void SetUp() override {
    Options options = DefaultOptions();
    // Small enough that the 5000-character text used below goes over it.
    options.body_limit = 4096;
    StartServer(options);
    account_ = server_->CreateAccount("owner@example.com", "secret1");
    server_->WriteDatabase("flamelink/environments/production/content/tags/en-US/t1", {{"title", "Reef"}});
  }
  // Carries a valid token because the database refuses a writer without any rights before it looks
  // at the body; without one, the malformed body would get 401 and not 400.
  std::string Tag() const {
    return "/db/flamelink/environments/production/content/tags/en-US/t1.json?auth=" + account_.id_token;
  }
  TestAccount account_;
};

// Each bad request gets a 4xx with a JSON error body, and the stored state stays as it was.
TEST_F(BadInputTest, ClearErrorsThatChangeNothing) {
  // Each request is wrapped in a function so that it is sent inside the loop, after the tree has
  // been copied for comparison.
  struct Case {
    std::string name;
    std::function<httplib::Result()> send;
    int status;
  };
  const std::string big(5000, 'x');
  const std::vector<Case> cases = {
      {"malformed database body", [&] { return Client().Put(Tag().c_str(), "{\"title\":", "application/json"); }, 400},
      {"oversized database body",
       [&] { return Client().Put(Tag().c_str(), Json{{"title", big}}.dump(), "application/json"); }, 413},
      {"oversized patch", [&] { return Client().Patch(Tag().c_str(), Json{{"t", big}}.dump(), "application/json"); },
       413},
      {"malformed identity body",
       [&] { return Client().Post(("/v1/token" + Key()).c_str(), "grant_type=", "application/json"); }, 400},
      {"oversized identity body",
       [&] {
         return Client().Post(("/identitytoolkit/v3/relyingparty/signupNewUser" + Key()).c_str(),
                              Json{{"email", "x@example.com"}, {"password", big}}.dump(), "application/json");
       },
       413},
      {"wrong key",
       [&] {
         // Apart from the key this is an ordinary sign-up, so the refusal is down to the key. The
         // sign-in at the end uses the same address.
         return Client().Post("/identitytoolkit/v3/relyingparty/signupNewUser?key=nope",
                              R"({"email":"y@example.com","password":"secret1"})", "application/json");
       },
       400},
      {"unknown path", [&] { return Client().Get("/no/such/service"); }, 404},
      {"unknown identity operation",
       [&] { return Client().Post(("/identitytoolkit/v3/relyingparty/setAccountInfo" + Key()).c_str(), "{}", "application/json"); },
       404},
      {"wrong method", [&] { return Client().Put("/probe", "{}", "application/json"); }, 405},
      {"oversized web-app row", [&] { return Client().Post("/macros/s/id/exec", Json{{"a", big}}.dump(), "application/json"); },
       413},
  };
  const Json tree_before = server_->ReadDatabase("");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto reply = c.send();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, c.status);
    const Json body = Json::parse(reply->body, nullptr, false);
    EXPECT_TRUE(body.is_object() && body.contains("error")) << reply->body;
  }
  EXPECT_EQ(server_->ReadDatabase(""), tree_before);
  EXPECT_TRUE(server_->WebAppRows().empty());
  // Signs in with the right key and the address from the wrong-key case: EMAIL_NOT_FOUND shows
  // that the refused sign-up created no account.
  auto sign_in = Client().Post(("/identitytoolkit/v3/relyingparty/verifyPassword" + Key()).c_str(),
                               R"({"email":"y@example.com","password":"secret1"})", "application/json");
  EXPECT_EQ(Body(sign_in)["error"]["message"], "EMAIL_NOT_FOUND");
  // The connection is still good for the next request.
  EXPECT_EQ(Body(Client().Get(Tag().c_str()))["title"], "Reef");
}

}  // namespace
}  // namespace localbackend::testing
