/*
 * Checks what the server records of the traffic it gets: analytics events, the request log and the
 * administration pages. Requests go in over HTTP, and the result is read both in-process through
 * server_ and through the /_admin/ paths, which must agree on what they share. SinksTest starts a
 * default server for each test; the log limit test builds on ServerTest directly because it needs
 * its own options before the start.
 */
#include <gtest/gtest.h>

#include "test_fixture.h"

namespace localbackend::testing {
namespace {

class SinksTest : public ServerTest {
 protected:
  void SetUp() override { StartServer(); }
};

TEST_F(SinksTest, AnalyticsKeepsEveryEventWithItsParameters) {
  // The parameter name "email" appears twice, so the comparison below fails if parameters are
  // merged by name.
  const Json play = {{"name", "INTERACTIVE_VIDEO_PLAY"},
                     {"parameters", Json::array({{{"name", "video"}, {"value", "v1"}},
                                                 {{"name", "email"}, {"value", "a@example.com"}},
                                                 {{"name", "email"}, {"value", "guest"}}})}};
  EXPECT_EQ(Client().Post("/analytics/events", play.dump(), "application/json")->status, 200);
  const Json batch = Json::array({{{"name", "LOG_IN"}}, {{"name", "APP_START"}}});
  auto reply = Client().Post("/analytics/engine", batch.dump(), "application/json");
  EXPECT_EQ(Body(reply)["accepted"], 2);

  const Json events = server_->AnalyticsEvents();
  // One event from the single post and two from the batch; each batch member becomes an entry of
  // its own.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]["event"], play);
  EXPECT_EQ(events[0]["path"], "/analytics/events");
  EXPECT_EQ(events[2]["event"]["name"], "APP_START");
  EXPECT_EQ(Body(Client().Get(("/_admin/analytics" + AdminAuth()).c_str())), events);

  // In turn: no JSON, an empty batch, a batch of non-objects, and a JSON value that is neither
  // object nor array.
  for (const char* bad : {"not json", "[]", "[1,2]", "7"}) {
    EXPECT_EQ(Client().Post("/analytics/events", bad, "application/json")->status, 400) << bad;
  }
  EXPECT_EQ(server_->AnalyticsEvents().size(), 3u);
}

TEST_F(SinksTest, ProbePageAnswersAPlainGet) {
  auto reply = Client().Get("/probe");
  ASSERT_EQ(reply->status, 200);
  EXPECT_NE(reply->get_header_value("Content-Type").find("text/html"), std::string::npos);
  EXPECT_GE(reply->body.size(), 4096u);  // enough for a speed in whole kilobytes
}

TEST_F(SinksTest, RequestLogKeepsMethodAndPathInOrderWithoutQueries) {
  // Taken before the log is cleared, so that nothing done to get it can show up among the expected
  // requests.
  const std::string admin = AdminAuth();
  server_->ClearRequests();
  Client().Get("/db/flamelink/environments/production/content/Countries/.json");
  Client().Get("/db/flamelink/media/files.json?auth=secret-token");
  Client().Post("/analytics/e", "{}", "application/json");
  Client().Get("/v0/b/b/o/flamelink%2fmedia%2fa.mp4?alt=media");
  // This request is missing from the expected list: administration reads are not logged.
  Client().Get(("/_admin/requests" + admin).c_str());
  const std::vector<RequestRecord> expected = {
      {"GET", "/db/flamelink/environments/production/content/Countries/.json", ""},
      {"GET", "/db/flamelink/media/files.json", ""},
      {"POST", "/analytics/e", "{}"},
      {"GET", "/v0/b/b/o/flamelink%2fmedia%2fa.mp4", ""},
  };
  // Paths are compared as they were sent, so %2f stays escaped, while the query with its token is
  // cut off.
  EXPECT_EQ(server_->Requests(), expected);
  const Json over_http = Body(Client().Get(("/_admin/requests" + admin).c_str()));
  ASSERT_EQ(over_http.size(), expected.size());
  EXPECT_EQ(over_http[1]["path"], "/db/flamelink/media/files.json");
  EXPECT_FALSE(over_http[2].contains("body")) << "bodies carry passwords: they stay in-process";
}

// A long-running server keeps only the newest requests, bodies included.
TEST_F(ServerTest, RequestLogKeepsOnlyTheNewestRequests) {
  Options options = DefaultOptions();
  options.request_log_limit = 3;
  // Lets the test read /_admin/requests below without AdminAuth().
  options.admin_reads_open = true;
  StartServer(std::move(options));
  // Five GETs and the POST make six requests; with a limit of 3, n0, n1 and n2 drop out and n3, n4
  // and the POST remain.
  for (int i = 0; i < 5; ++i) Client().Get(("/db/n" + std::to_string(i) + ".json").c_str());
  Client().Post("/analytics/e", R"({"n": 5})", "application/json");
  const std::vector<RequestRecord> expected = {
      {"GET", "/db/n3.json", ""}, {"GET", "/db/n4.json", ""}, {"POST", "/analytics/e", R"({"n": 5})"}};
  EXPECT_EQ(server_->Requests(), expected);
  const Json over_http = Body(Client().Get("/_admin/requests"));
  ASSERT_EQ(over_http.size(), 3u) << over_http.dump();
  EXPECT_EQ(over_http[0]["path"], "/db/n3.json");

  // Clearing must leave a log that still records: the next request is its single entry.
  server_->ClearRequests();
  Client().Post("/analytics/e", R"({"n": 6})", "application/json");
  EXPECT_EQ(server_->Requests(), (std::vector<RequestRecord>{{"POST", "/analytics/e", R"({"n": 6})"}}));
}

TEST_F(SinksTest, AdministrationIndexHoldsAllThree) {
  const Json all = Body(Client().Get(("/_admin/" + AdminAuth()).c_str()));
  for (const char* part : {"outbox", "webAppRows", "analytics"}) EXPECT_TRUE(all[part].is_array()) << part;
  EXPECT_EQ(Client().Get(("/_admin/nothing" + AdminAuth()).c_str())->status, 404);
}

}  // namespace
}  // namespace localbackend::testing
