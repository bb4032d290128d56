/*
 * Sends HTTP requests to a running server and checks status, headers and body, then reads the node
 * back to see what was really stored. General behaviour is tested on an open server that takes
 * requests without a token, while the view counter tests start one with the rules on. Those
 * counter tests also set and read values through the server object, so the starting and final
 * counts do not depend on the requests being tested. The conditional writes rest on one cycle:
 * read a value with its tag, send the tag back with the new value, and on 412 go on from the value
 * and tag in the reply.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <thread>

#include "test_fixture.h"

namespace localbackend::testing {
namespace {

// One request with the reply it must get. The status is checked for every row, so a row with an
// empty reply text still tests something.
struct Exchange {
  std::string method;
  std::string path;  // below the database root
  std::string body;
  int status;
  std::string reply;  // JSON compared by value; an empty text is not compared
};

// The returned result is false when no reply came at all, so callers test it before they look at
// the status. A body given with GET is dropped.
httplib::Result Send(httplib::Client& client, const std::string& method, const std::string& path,
                     const std::string& body, const httplib::Headers& headers = {}) {
  if (method == "GET") return client.Get(path.c_str(), headers);
  if (method == "PUT") return client.Put(path.c_str(), headers, body, "application/json");
  if (method == "PATCH") return client.Patch(path.c_str(), headers, body, "application/json");
  if (method == "POST") return client.Post(path.c_str(), headers, body, "application/json");
  // Any method not matched above ends up here, so a misspelt one in a table row would be sent as
  // DELETE.
  return client.Delete(path.c_str(), headers, body, "application/json");
}

class DatabaseTest : public ServerTest {
 protected:
  void SetUp() override {
    Options options = DefaultOptions();
    // Lets the tests write to any path, such as a.json, without sending a token.
    options.open = true;
    StartServer(options);
  }
};

// Run in order against one tree: each row sees what the rows above it left.
TEST_F(DatabaseTest, RequestsAndRepliesFollowTheRealService) {
  // Groups of rows pin one rule together. PATCH replaces each named child whole: y goes from
  // {"z":"t"} to {"q":1}, and "m/n" is taken as a path below the node. Nulls and empty objects are
  // not stored, so a value made only of them reads back as null. Keys 0 and 2 come back as an
  // array with a null between, while 0 and 7 stay an object. 9007199254740993 is 2^53 + 1, which a
  // double cannot hold, so it shows that integers keep all their digits.
  const std::vector<Exchange> table = {
      {"GET", "nothing/here.json", "", 200, "null"},
      {"PUT", "a.json", R"({"x":1,"y":{"z":"t"}})", 200, R"({"x":1,"y":{"z":"t"}})"},
      {"GET", "a.json", "", 200, R"({"x":1,"y":{"z":"t"}})"},
      {"GET", "a/y/z.json", "", 200, R"("t")"},
      {"GET", "a/y/.json", "", 200, R"({"z":"t"})"},
      {"PATCH", "a.json", R"({"x":2,"w":true})", 200, R"({"x":2,"w":true})"},
      {"GET", "a.json", "", 200, R"({"w":true,"x":2,"y":{"z":"t"}})"},
      {"PATCH", "a.json", R"({"y":{"q":1}})", 200, R"({"y":{"q":1}})"},
      {"GET", "a/y.json", "", 200, R"({"q":1})"},
      {"PATCH", "a.json", R"({"m/n":1,"m/o":2})", 200, ""},
      {"GET", "a/m.json", "", 200, R"({"n":1,"o":2})"},
      {"PUT", "a/x.json", "null", 200, "null"},
      {"GET", "a/x.json", "", 200, "null"},
      {"PUT", "n.json", R"({"k":null,"e":{},"f":{"g":null}})", 200, ""},
      {"GET", "n.json", "", 200, "null"},
      {"PUT", "arr.json", R"(["p","q","r"])", 200, R"(["p","q","r"])"},
      {"GET", "arr.json", "", 200, R"(["p","q","r"])"},
      {"GET", "arr/1.json", "", 200, R"("q")"},
      {"PUT", "obj.json", R"({"0":"a","1":"b","2":"c"})", 200, ""},
      {"GET", "obj.json", "", 200, R"(["a","b","c"])"},
      {"PUT", "gap.json", R"({"0":"a","2":"c"})", 200, ""},
      {"GET", "gap.json", "", 200, R"(["a",null,"c"])"},
      {"PUT", "sparse.json", R"({"0":"a","7":"b"})", 200, ""},
      {"GET", "sparse.json", "", 200, R"({"0":"a","7":"b"})"},
      {"PUT", "leaf.json", "41", 200, "41"},
      {"PUT", "leaf/child.json", R"("c")", 200, R"("c")"},
      {"GET", "leaf.json", "", 200, R"({"child":"c"})"},
      // Siblings whose names begin with another's are separate nodes.
      {"PUT", "s.json", R"({"a":1,"a b":2,"a-b":3,"ab":4,"a0":5})", 200, ""},
      {"PUT", "s/a.json", R"({"x":1})", 200, ""},
      {"GET", "s.json", "", 200, R"({"a":{"x":1},"a b":2,"a-b":3,"ab":4,"a0":5})"},
      {"DELETE", "s/a/x.json", "", 200, "null"},
      {"PUT", "s/ab.json", "40", 200, "40"},
      {"GET", "s.json", "", 200, R"({"a b":2,"a-b":3,"ab":40,"a0":5})"},
      {"PUT", "types.json", R"({"f":1.5,"n":-3,"u":9007199254740993,"t":true,"z":false,"s":"x"})", 200, ""},
      {"GET", "types.json", "", 200, R"({"f":1.5,"n":-3,"u":9007199254740993,"t":true,"z":false,"s":"x"})"},
      {"DELETE", "a.json", "this is not JSON", 200, "null"},
      {"GET", "a.json", "", 200, "null"},
      {"DELETE", "never/was.json", "", 200, "null"},
      // Bad requests answer with an error body and change nothing.
      {"PUT", "bad.json", "{bad", 400, ""},
      {"PUT", "bad.json", "", 400, ""},
      {"GET", "bad.json", "", 200, "null"},
      {"PUT", "keys.json", R"({"a.b":1})", 400, ""},
      {"PUT", "keys.json", R"({"ok":{"x#y":1}})", 400, ""},
      {"GET", "keys.json", "", 200, "null"},
      {"PATCH", "arr.json", R"([1,2])", 400, ""},
      {"PATCH", "arr.json", R"({"0":"z","0/deeper":"w"})", 400, ""},
      {"GET", "arr.json", "", 200, R"(["p","q","r"])"},
      {"GET", "a$b.json", "", 400, ""},
      {"GET", "a[0].json", "", 400, ""},
      {"GET", "arr", "", 404, ""},
      {"GET", "arr.json?orderBy=%22$key%22", "", 400, ""},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.method + " " + row.path + " " + row.body);
    auto reply = Send(Client(), row.method, "/db/" + row.path, row.body);
    // Stops the test here if no reply came, because the lines below dereference it and later rows
    // depend on this one.
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, row.status);
    // Parsing without exceptions turns a malformed body into a discarded value, which then fails
    // the comparison and is reported with its row.
    const Json body = Json::parse(reply->body, nullptr, false);
    if (!row.reply.empty()) {
      EXPECT_EQ(body, Json::parse(row.reply)) << reply->body;
    }
    if (row.status >= 400) {
      ASSERT_TRUE(body.is_object()) << reply->body;
      EXPECT_TRUE(body.contains("error")) << reply->body;
    }
  }
}

TEST_F(DatabaseTest, ObjectKeysComeBackInAStableOrder) {
  Send(Client(), "PUT", "/db/order.json", R"({"b":1,"c":{"z":1,"y":2},"a":2})");
  Send(Client(), "PATCH", "/db/order.json", R"({"aa":0})");
  for (int i = 0; i < 3; ++i) {
    // Compares the raw text, so the key order itself is tested. The keys were sent as b, c, a and
    // then aa, and must come back sorted at both levels. Repeating the read also covers replies
    // made from text kept after the first one.
    EXPECT_EQ(Client().Get("/db/order.json")->body, R"({"a":2,"aa":0,"b":1,"c":{"y":2,"z":1}})");
  }
}

TEST_F(DatabaseTest, PostAddsChildrenUnderTimeOrderedKeys) {
  std::vector<std::string> keys;
  for (int i = 0; i < 5; ++i) {
    auto reply = Client().Post("/db/log.json", Json{{"n", i}}.dump(), "application/json");
    ASSERT_EQ(reply->status, 200);
    const Json body = Json::parse(reply->body);
    ASSERT_EQ(body.size(), 1u);
    keys.push_back(body["name"].get<std::string>());
    EXPECT_EQ(keys.back().size(), 20u);
    // Steps the clock once, after the third post, so the order is checked both between posts with
    // no step and across a step.
    if (i == 2) clock_.Advance(std::chrono::seconds(1));
  }
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  // Equal neighbours still count as sorted, so duplicates need this separate check.
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
  const Json log = Json::parse(Client().Get("/db/log.json")->body);
  int n = 0;
  for (const auto& [key, child] : log.items()) {
    EXPECT_EQ(key, keys[n]);
    // The count moves on only here, after it has served as the index above: the first key must
    // hold n = 0, the second n = 1, and so on.
    EXPECT_EQ(child["n"], n++);
  }
}

TEST_F(DatabaseTest, SilentWritesAnswerWithoutBody) {
  auto reply = Client().Put("/db/s.json?print=silent", "5", "application/json");
  EXPECT_EQ(reply->status, 204);
  EXPECT_TRUE(reply->body.empty());
  // Reading the value back shows that the silent form leaves out only the reply body, not the
  // write.
  EXPECT_EQ(Client().Get("/db/s.json")->body, "5");
}

TEST_F(DatabaseTest, EtagOnlyWhenAskedAndSpelledExactly) {
  Send(Client(), "PUT", "/db/e.json", "1");
  auto plain = Client().Get("/db/e.json");
  EXPECT_FALSE(plain->has_header("ETag"));
  auto tagged = Client().Get("/db/e.json", {{"X-Firebase-ETag", "true"}});
  ASSERT_TRUE(tagged->has_header("ETag"));
  bool exact = false;
  // Header lookup in the library ignores case, so has_header would also accept "etag". Walking the
  // headers compares the name exactly.
  for (const auto& [name, value] : tagged->headers) exact = exact || name == "ETag";
  EXPECT_TRUE(exact);
  EXPECT_EQ(Client().Get("/db/missing.json", {{"X-Firebase-ETag", "true"}})->get_header_value("ETag"), "null_etag");
}

TEST_F(DatabaseTest, ConditionalWriteAppliesOnlyOnTheCurrentTag) {
  Send(Client(), "PUT", "/db/c.json", R"({"v":1})");
  const std::string tag = Client().Get("/db/c.json", {{"X-Firebase-ETag", "true"}})->get_header_value("ETag");

  auto stale = Client().Put("/db/c.json", {{"If-Match", "not-the-tag"}}, R"({"v":9})", "application/json");
  EXPECT_EQ(stale->status, 412);
  // The refused write gets the current value and tag back, which lets a client retry without
  // another GET.
  EXPECT_EQ(Json::parse(stale->body), Json::parse(R"({"v":1})"));
  EXPECT_EQ(stale->get_header_value("ETag"), tag);
  EXPECT_EQ(Client().Get("/db/c.json")->body, R"({"v":1})");

  auto fresh = Client().Put("/db/c.json", {{"If-Match", tag}}, R"({"v":2})", "application/json");
  EXPECT_EQ(fresh->status, 200);
  // A successful write must change the tag, or a second client still holding the old one could
  // overwrite this value unnoticed.
  EXPECT_NE(fresh->get_header_value("ETag"), tag);
  EXPECT_EQ(Client().Get("/db/c.json")->body, R"({"v":2})");

  // A node that does not exist yet matches "null_etag".
  EXPECT_EQ(Client().Put("/db/new.json", {{"If-Match", "null_etag"}}, "1", "application/json")->status, 200);
  // The node now holds 1, so the tag for a missing node no longer matches. This lets a client
  // create a node only if nobody else has.
  EXPECT_EQ(Client().Put("/db/new.json", {{"If-Match", "null_etag"}}, "2", "application/json")->status, 412);
}

// A count may be text, such as "41", or a number, as after a PUT of 42. Text that does not start
// with a number makes std::stoi throw.
int AsCount(const Json& value) {
  return value.is_string() ? std::stoi(value.get<std::string>()) : value.get<int>();
}

// The view counter as the headset runs it: read with the tag, write count + 1, retry on 412.
bool CountOneView(int port, const std::string& path) {
  httplib::Client client("127.0.0.1", port);
  auto read = client.Get(path.c_str(), {{"X-Firebase-ETag", "true"}});
  if (!read || read->status != 200) return false;
  int count = AsCount(Json::parse(read->body));
  std::string tag = read->get_header_value("ETag");
  // A 412 means that another write came in between. With twelve clients that each succeed once,
  // one client can lose at most eleven times, so the bound is reached only if something is broken.
  for (int attempt = 0; attempt < 200; ++attempt) {
    auto write = client.Put(path.c_str(), {{"If-Match", tag}}, std::to_string(count + 1), "application/json");
    if (!write) return false;
    if (write->status == 200) return true;
    if (write->status != 412) return false;
    // Count and tag must come from the same reply. A newer tag paired with an older count would
    // let the write through and lose an increment.
    count = AsCount(Json::parse(write->body));
    tag = write->get_header_value("ETag");
  }
  return false;
}

// Has no SetUp of its own, so each test calls StartServer before it touches server_.
class ViewCounterTest : public ServerTest {};

TEST_F(ViewCounterTest, TwoRacingClientsOneWinsOneGets412AndNoIncrementIsLost) {
  StartServer();  // rules on: the counter writes without a token
  const std::string field = "flamelink/environments/production/content/videos360/en-US/v1/views";
  server_->WriteDatabase(field, "41");
  const std::string path = "/db/" + field + "/.json";

  httplib::Client a("127.0.0.1", server_->Port());
  httplib::Client b("127.0.0.1", server_->Port());
  const std::string tag = a.Get(path.c_str(), {{"X-Firebase-ETag", "true"}})->get_header_value("ETag");
  // Both clients must hold the same tag before either writes, otherwise there is no race to
  // decide.
  ASSERT_EQ(b.Get(path.c_str(), {{"X-Firebase-ETag", "true"}})->get_header_value("ETag"), tag);

  // Filled inside the threads and read only after both joins, so no lock is needed.
  std::optional<httplib::Result> first;
  std::optional<httplib::Result> second;
  std::thread ta([&] { first.emplace(a.Put(path.c_str(), {{"If-Match", tag}}, "42", "application/json")); });
  std::thread tb([&] { second.emplace(b.Put(path.c_str(), {{"If-Match", tag}}, "42", "application/json")); });
  ta.join();
  tb.join();
  ASSERT_TRUE(*first && *second);
  // Either client may win, so the two statuses are compared without regard to order.
  std::multiset<int> statuses = {(*first)->status, (*second)->status};
  EXPECT_EQ(statuses, (std::multiset<int>{200, 412}));
  const auto& loser = (*first)->status == 412 ? *first : *second;
  // Both sent 42, so the refused client sees the winner's 42 and has to write 43 for its own view
  // to count.
  EXPECT_EQ(loser->body, "42");

  // The loser retries from the value in the 412 body.
  auto retry = a.Put(path.c_str(), {{"If-Match", loser->get_header_value("ETag")}}, "43", "application/json");
  EXPECT_EQ(retry->status, 200);
  EXPECT_EQ(server_->ReadDatabase(field), Json(43));
}

TEST_F(ViewCounterTest, ManyConcurrentCountersLoseNothing) {
  StartServer();
  const std::string field = "flamelink/environments/production/content/videos360/en-US/v2/views";
  server_->WriteDatabase(field, "0");
  constexpr int kClients = 12;
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int i = 0; i < kClients; ++i) {
    threads.emplace_back([&] {
      // Failures are only counted in the threads and checked once after the joins.
      if (!CountOneView(server_->Port(), "/db/" + field + ".json")) ++failures;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures, 0);
  // A lost increment would leave the total below twelve even if every client reported success.
  EXPECT_EQ(server_->ReadDatabase(field), Json(kClients));
}

}  // namespace
}  // namespace localbackend::testing
