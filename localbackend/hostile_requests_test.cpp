/*
 * Drives a running server over loopback with oversized, malformed, slow and crowding requests, and
 * checks both the reply and what is stored afterwards. Ordinary requests go through the HTTP
 * client library; RawClient takes over where the exact bytes, the timing or the source address
 * matter. Before each test the fixture starts a server and creates two accounts and one video
 * record. Tests with other settings call Start again on a data folder of their own, while those
 * that call StartServer alone keep the folder and so see what survives a restart.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <thread>

#include "atomic_file.h"
#include "test_fixture.h"

namespace localbackend::testing {
namespace {

// Four levels deep, with a trailing slash so that paths can be appended. The depth sums in the
// tests count these four levels.
const std::string kContent = "flamelink/environments/production/content/";

// A raw connection from a chosen loopback address, for clients no library would be.
class RawClient {
 public:
  // The socket is bound before it connects, which fixes the source address the server sees. The
  // local port stays zero, so the kernel picks a free one and several clients can share an
  // address.
  RawClient(int port, const char* from = "127.0.0.1") {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    // TCP completes the handshake in the kernel, so this can be true before the server has
    // accepted the connection. Only a reply shows that the client was let in.
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
  }
  ~RawClient() { ::close(fd_); }
  // The destructor closes the descriptor, so a copy would close it a second time, perhaps after
  // the number had been reused.
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool Connected() const { return connected_; }
  // Also true when the peer has closed or the connection failed, since poll reports those as well.
  // The recv that follows tells data from the end.
  bool Wait() {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 20'000) > 0;
  }
  // MSG_NOSIGNAL turns a write to a closed connection into a false result; without it SIGPIPE
  // would end the test process. A partial send counts as failure too.
  bool Send(const std::string& bytes) { return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size()); }
  // One reply with a Content-Length; empty when the connection ends first.
  std::string ReadReply() {
    // Reading one byte at a time stops exactly at the end of the reply, so the connection can
    // carry another request.
    std::string all;
    char c = 0;
    while (all.find("\r\n\r\n") == std::string::npos) {
      if (!Wait() || ::recv(fd_, &c, 1, 0) != 1) return {};
      all.push_back(c);
    }
    const std::size_t at = all.find("Content-Length: ");
    // 16 is the length of "Content-Length: ", and stoul stops at the carriage return after the
    // digits. Without the header the body counts as empty.
    std::size_t length = at == std::string::npos ? 0 : std::stoul(all.substr(at + 16));
    for (; length > 0; --length) {
      if (!Wait() || ::recv(fd_, &c, 1, 0) != 1) return {};
      all.push_back(c);
    }
    return all;
  }
  // Everything the server sends until it closes (or 20 s pass, which fails the test that waits).
  std::string ReadUntilClosed() {
    std::string all;
    char buffer[4096];
    pollfd p{fd_, POLLIN, 0};
    // The 20 seconds start anew with each chunk, so they bound silence rather than the whole read.
    // An orderly close and a reset both end the loop as closed.
    while (::poll(&p, 1, 20'000) > 0) {
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) return all;
      all.append(buffer, static_cast<std::size_t>(n));
    }
    return all + "<still open>";
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

// Nested(2) is "[[]]": as many arrays as levels, the innermost one empty.
std::string Nested(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

class HostileRequestsTest : public ServerTest {
 protected:
  void SetUp() override { Start(DefaultOptions()); }
  // Fills alice_ and bob_ again, because their ids and tokens belong to the server just started.
  void Start(Options options) {
    StartServer(std::move(options));
    alice_ = server_->CreateAccount("alice@example.com", "alice-secret");
    bob_ = server_->CreateAccount("bob@example.com", "bob-secret");
    // The count is stored as the text "41"; the counter test later steps it with the number 42.
    server_->WriteDatabase(kContent + "videos360/en-US/v1", {{"title", "Reef"}, {"views", "41"}});
  }
  // Without an account the auth parameter is left out, which makes the request tokenless. An empty
  // path gives "/db/.json", the root.
  std::string Url(const std::string& path, const TestAccount* who) const {
    return "/db/" + path + ".json" + (who ? "?auth=" + who->id_token : "");
  }
  std::string Record(const TestAccount& who) const { return kContent + "users/en-US/" + who.local_id; }

  TestAccount alice_;
  TestAccount bob_;
};

TEST_F(HostileRequestsTest, DeepBodiesAreRefusedWithoutHarm) {
  server_->WriteDatabase(Record(alice_), {{"firstname", "A"}});
  // A snapshot of the whole database, so that the comparison after the loop catches a change at
  // any path and not just at those addressed.
  const Json before = server_->ReadDatabase("");
  const std::string user = Record(alice_);  // 7 levels below the root
  struct Case {
    std::string name;
    std::string method;
    std::string url;
    std::string body;
    int status;
  };
  // The limit is 32 levels, counted from the root. At user + "/deep" the path takes 8, so
  // Nested(25) reaches 33; the patch gets the same sum from 7 levels plus its key. The post starts
  // at 6 and its new key adds one, so Nested(26) reaches 33 too. Tokenless rows expect 401
  // although their bodies are too deep as well: the missing token has to decide first.
  const std::vector<Case> cases = {
      {"tokenless, 20000 levels", "PUT", Url(kContent + "videos360/en-US/v1/title", nullptr), Nested(20000), 401},
      {"tokenless, 20000 levels at the root", "PATCH", Url("", nullptr), "{\"a\":" + Nested(20000) + "}", 401},
      {"signed in, 20000 levels", "PUT", Url(user + "/deep", &alice_), Nested(20000), 400},
      {"signed in, one level too deep", "PUT", Url(user + "/deep", &alice_), Nested(32 - 8 + 1), 400},
      {"patch one level too deep", "PATCH", Url(user, &alice_), "{\"deep\":" + Nested(32 - 8 + 1) + "}", 400},
      {"post one level too deep", "POST", Url(kContent + "activity/en-US", &alice_), Nested(32 - 6), 400},
      {"a web-app row 20000 levels deep", "POST", "/macros/s/id/exec", "{\"a\":" + Nested(20000) + "}", 400},
      {"an analytics event 20000 levels deep", "POST", "/analytics/e", "{\"a\":" + Nested(20000) + "}", 400},
      {"a sign-in 20000 levels deep", "POST", "/identitytoolkit/v3/relyingparty/verifyPassword" + Key(),
       "{\"email\":" + Nested(20000) + "}", 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    httplib::Result reply = c.method == "PUT"     ? Client().Put(c.url.c_str(), c.body, "application/json")
                            : c.method == "PATCH" ? Client().Patch(c.url.c_str(), c.body, "application/json")
                                                  : Client().Post(c.url.c_str(), c.body, "application/json");
    // A dropped connection gives no reply at all. Stopping here keeps the next lines from reading
    // through an empty result and names the case by its trace.
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, c.status) << reply->body;
    EXPECT_TRUE(Body(reply).contains("error")) << reply->body;
  }
  EXPECT_EQ(server_->ReadDatabase(""), before);
  EXPECT_TRUE(server_->WebAppRows().empty());
  // The deepest value the database allows is stored and read back.
  const std::string deepest = Nested(32 - 8 - 1);
  // The path takes 8 levels, the outer array 1 and the nested part 23, which makes exactly 32. The
  // leading 1 is a plain value that can be read back at deep/0.
  ASSERT_EQ(Client().Put(Url(user + "/deep", &alice_).c_str(), "[1," + deepest + "]", "application/json")->status, 200);
  EXPECT_EQ(Json::parse(Client().Get(Url(user + "/deep/0", &alice_).c_str())->body), 1);
}

TEST_F(HostileRequestsTest, KeysAndNumbersOutsideTheDatabaseRulesAreRefusedAndSurviveNoRestart) {
  server_->WriteDatabase(Record(alice_), {{"firstname", "A"}});
  const Json before = server_->ReadDatabase("");
  const std::string user = Record(alice_);
  struct Case {
    std::string name;
    std::string method;
    std::string path;  // escaped as sent
    std::string body;
  };
  // The path rows break UTF-8 in different ways: C3 wants a continuation byte and 28 is none, C0
  // AF spells the slash in two bytes, and ED A0 80 is the surrogate U+D800. Of the numbers,
  // 18446744073709551615 fits an unsigned 64-bit integer but not a signed one, and 1e400 is past
  // the largest double.
  const std::vector<Case> cases = {
      {"invalid UTF-8 in the path", "PUT", user + "/bad%C3%28key", "1"},
      {"a lone continuation byte", "PUT", user + "/%80", "1"},
      {"an overlong slash", "PUT", user + "/%C0%AF", "1"},
      {"an encoded surrogate", "PUT", user + "/%ED%A0%80", "1"},
      {"a control character", "PUT", user + "/a%01b", "1"},
      {"a key over 768 bytes", "PUT", user + "/" + std::string(769, 'k'), "1"},
      {"a dot in a body key", "PUT", user + "/x", R"({"a.b":1})"},
      {"a dollar in a patch key", "PATCH", user, R"({"$x":1})"},
      {"a bracket in a nested key", "PUT", user + "/x", R"({"a":{"[b]":1}})"},
      {"invalid UTF-8 in a body", "PUT", user + "/x", "{\"\xC3\x28\":1}"},
      {"a whole number past 64 bits", "PUT", user + "/n", "18446744073709551615"},
      {"a number past the double range", "PUT", user + "/n", "1e400"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string url = "/db/" + c.path + ".json?auth=" + alice_.id_token;
    auto reply = c.method == "PUT" ? Client().Put(url.c_str(), c.body, "application/json")
                                   : Client().Patch(url.c_str(), c.body, "application/json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 400) << reply->body;
  }
  EXPECT_EQ(server_->ReadDatabase(""), before);
  // A restart on the same folder reads the state back from disk, so a refused value that had
  // reached the files would show up in the second comparison.
  StartServer(DefaultOptions());
  EXPECT_EQ(server_->ReadDatabase(""), before);
  // What the rules allow still goes in: a 768-byte key and multi-byte text.
  const std::string fine = "/db/" + user + "/" + std::string(766, 'k') + "%C3%A9.json?auth=" + alice_.id_token;
  // The escape %C3%A9 decodes to two bytes, so the key has 766 + 2 = 768 bytes. As sent it is 772
  // characters long, which shows that the limit applies to the decoded key.
  EXPECT_EQ(Client().Put(fine.c_str(), "1", "application/json")->status, 200);
}

TEST_F(HostileRequestsTest, TheViewCounterNeverOverflows) {
  const std::string mine = kContent + "videos360/en-US/mine";
  // CreatedBy holds alice's own id, and the writes she makes to this record with her token are
  // expected to pass.
  const Json record = {{"title", "Mine"}, {"views", "0"}, {"meta", {{"CreatedBy", alice_.local_id}}}};
  ASSERT_EQ(Client().Put(Url(mine, &alice_).c_str(), record.dump(), "application/json")->status, 200);
  // The owner may set the count to any value, so she can bring it to the edge where adding one no
  // longer fits a signed 64-bit integer.
  const std::string max = std::to_string(INT64_MAX);
  ASSERT_EQ(Client().Put(Url(mine + "/views", &alice_).c_str(), max, "application/json")->status, 200);
  // One more would overflow: refused, and the stored count stays.
  EXPECT_EQ(Client().Put(Url(mine + "/views", nullptr).c_str(), "-9223372036854775808", "application/json")->status,
            401);
  // This is the true successor of INT64_MAX. It does not fit the type, so it is refused as a value
  // with 400, whereas the wrapped number before it is a valid integer that merely is not the next
  // count, hence 401.
  EXPECT_EQ(Client().Put(Url(mine + "/views", nullptr).c_str(), "9223372036854775808", "application/json")->status,
            400);
  EXPECT_EQ(server_->ReadDatabase(mine + "/views"), INT64_MAX);
  // The tokenless step on an ordinary count still counts.
  EXPECT_EQ(Client().Put(Url(kContent + "videos360/en-US/v1/views", nullptr).c_str(), "42", "application/json")->status,
            200);
  EXPECT_EQ(server_->ReadDatabase(kContent + "videos360/en-US/v1/views"), 42);
}

TEST_F(HostileRequestsTest, UploadsReplaceOnlyTheUploadersOwnObjects) {
  // Returns only the status. The name goes into the query as given, so callers pass it already
  // escaped.
  auto upload = [&](const TestAccount& who, const std::string& name, const std::string& bytes) {
    return Client()
        .Post(("/v0/b/bk/o?name=" + name).c_str(), {{"Authorization", "Firebase " + who.id_token}}, bytes, "image/png")
        ->status;
  };
  const std::string cow = "flamelink%2fmedia%2fCow.png";
  EXPECT_EQ(upload(alice_, cow, "alice's cow"), 200);
  // The first upload made alice the owner, so the same name is closed to bob but stays open to
  // her. The read further down shows that his refused bytes left no trace.
  EXPECT_EQ(upload(bob_, cow, "bob's cow"), 403);
  EXPECT_EQ(upload(alice_, cow, "alice's second cow"), 200);
  // Nobody owns this name yet; it is refused because it lies outside the media folder where
  // ordinary accounts may upload.
  EXPECT_EQ(upload(bob_, "somewhere%2felse.png", "x"), 403);
  EXPECT_EQ(upload(bob_, "flamelink%2fmedia%2fsized%2f240%2fBull.png", "bob's bull"), 200);
  const TestAccount admin = server_->CreateAdministrator("cms@example.com", "cms-secret");
  // An administrator may replace an object that somebody else uploaded: bob created this one a
  // line earlier.
  EXPECT_EQ(upload(admin, "flamelink%2fmedia%2fsized%2f240%2fBull.png", "curated bull"), 200);
  EXPECT_EQ(Client().Get(("/v0/b/bk/o/" + cow + "?alt=media").c_str())->body, "alice's second cow");
  EXPECT_EQ(Client().Get("/v0/b/bk/o/flamelink%2fmedia%2fsized%2f240%2fBull.png?alt=media")->body, "curated bull");
  // Who uploaded stays inside the server.
  EXPECT_FALSE(Body(Client().Get(("/v0/b/bk/o/" + cow).c_str())).contains("uploadedBy"));
}

TEST_F(HostileRequestsTest, AContentFileWithoutMetadataIsSweptAtStart) {
  const TestAccount admin = server_->CreateAdministrator("cms@example.com", "cms-secret");
  // A properly stored object has to be there as well, otherwise a sweep that deleted every content
  // file would pass.
  ASSERT_EQ(Client()
                .Post("/v0/b/bk/o?name=kept.png", {{"Authorization", "Firebase " + admin.id_token}}, "kept", "image/png")
                ->status,
            200);
  // What a kill between the content file and its metadata leaves.
  const auto storage = folder_ / "data" / "storage";
  // The temporary stream is destroyed at the end of the statement, so the bytes are on file before
  // the restart below looks at the folder.
  std::ofstream(storage / (std::string(64, 'a') + "-1.bin")) << "orphan";
  StartServer(DefaultOptions());
  std::size_t contents = 0;
  for (const auto& entry : std::filesystem::directory_iterator(storage)) {
    EXPECT_NE(ReadWholeFile(entry.path()), "orphan") << entry.path();
    contents += entry.path().extension() == ".bin";
  }
  // Exactly one content file is left, the one belonging to kept.png: the sweep neither missed the
  // orphan nor took too much.
  EXPECT_EQ(contents, 1u);
  EXPECT_EQ(Client().Get("/v0/b/bk/o/kept.png?alt=media")->body, "kept");
}

TEST_F(HostileRequestsTest, AHeaderWithABareCarriageReturnIsRefused) {
  RawClient raw(server_->Port());
  ASSERT_TRUE(raw.Connected());
  // The carriage return after "a" has no line feed. A parser that took it for a line end would see
  // a second header named Injected. Connection: close lets the read below finish without waiting
  // for a timeout.
  raw.Send("GET /probe HTTP/1.1\r\nHost: x\r\nConnection: close\r\nX-Split: a\rInjected: b\r\n\r\n");
  const std::string reply = raw.ReadUntilClosed();
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(reply.rfind("HTTP/1.1 400", 0), 0u) << reply;
}

TEST_F(HostileRequestsTest, AdministrationReadsNeedTheAdministrator) {
  const TestAccount admin = server_->CreateAdministrator("cms@example.com", "cms-secret");
  // No token and an unknown token both give 401; a genuine token of an ordinary account gives 403.
  EXPECT_EQ(Client().Get("/_admin/outbox")->status, 401);
  EXPECT_EQ(Client().Get("/_admin/outbox?auth=forged")->status, 401);
  EXPECT_EQ(Client().Get(("/_admin/outbox?auth=" + alice_.id_token).c_str())->status, 403);
  EXPECT_EQ(Client().Get(("/_admin/outbox?auth=" + admin.id_token).c_str())->status, 200);
  Options options = DefaultOptions();
  // With this option the same read needs no token, on the same data folder.
  options.admin_reads_open = true;
  StartServer(options);
  EXPECT_EQ(Client().Get("/_admin/outbox")->status, 200);
}

TEST_F(HostileRequestsTest, SlowClientsAreCutAtTheirDeadlineAndCappedPerAddress) {
  Options options = DefaultOptions();
  options.limits.header_timeout = std::chrono::milliseconds(400);
  options.limits.body_timeout = std::chrono::milliseconds(400);
  options.data_dir = folder_ / "slow";
  options.limits.connections_per_client = 4;
  // An open connection occupies a worker thread, so the pool must be larger than the cap. With 8
  // threads and 4 held, 4 remain to answer the refused client and everyone else.
  options.threads = 8;
  Start(options);

  // Four connections from one address, each let in (a first request answered) and kept open.
  std::vector<std::unique_ptr<RawClient>> slow;
  for (int i = 0; i < 4; ++i) {
    // RawClient can be neither copied nor moved, so the vector holds pointers to it.
    slow.push_back(std::make_unique<RawClient>(server_->Port(), "127.0.0.2"));
    ASSERT_TRUE(slow.back()->Connected());
    slow.back()->Send("GET /probe HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_EQ(slow.back()->ReadReply().rfind("HTTP/1.1 200", 0), 0u);
  }
  // A fifth from the same address is refused at once, with a time to come back.
  RawClient fifth(server_->Port(), "127.0.0.2");
  fifth.Send("GET /probe HTTP/1.1\r\nHost: x\r\n\r\n");
  const std::string refused = fifth.ReadUntilClosed();
  EXPECT_EQ(refused.rfind("HTTP/1.1 503", 0), 0u) << refused;
  EXPECT_NE(refused.find("Retry-After: 1"), std::string::npos);
  // Everyone else is served while the cap holds.
  EXPECT_EQ(Client().Get("/probe")->status, 200);
  EXPECT_EQ(Client().Put(Url(kContent + "videos360/en-US/v1/views", nullptr).c_str(), "42", "application/json")->status,
            200);
  // Each now trickles a header that never ends: however slowly the bytes come, the header
  // deadline closes the connection.
  for (auto& client : slow) client->Send("GET /probe HTTP/1.1\r\nHost: x\r\n");
  for (auto& client : slow) {
    // One more header line, still without the closing blank line: fresh bytes must not extend the
    // deadline. The later clients may already be cut by the time their turn comes, so the result
    // of Send is not checked.
    client->Send("X-A: 1\r\n");
    EXPECT_EQ(client->ReadUntilClosed().find("<still open>"), std::string::npos);
  }
  // A body trickled past its deadline is not stored.
  RawClient trickle(server_->Port(), "127.0.0.3");
  const std::string path = Url(Record(alice_), &alice_);
  // The header announces 20 bytes but only 12 follow, so the request is let in and then stalls in
  // its body. A third address keeps it clear of the cap on 127.0.0.2.
  trickle.Send("PUT " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: 20\r\n\r\n{\"firstname\"");
  EXPECT_EQ(trickle.ReadUntilClosed().find("<still open>"), std::string::npos);
  // Start used a new folder and wrote no record for alice, so anything but null would come from
  // the cut request.
  EXPECT_TRUE(server_->ReadDatabase(Record(alice_)).is_null());
  // The address is served again once its connections are gone.
  RawClient again(server_->Port(), "127.0.0.2");
  // The clients in slow still hold their own ends open, so a free place here means the count drops
  // when the server closes its side.
  again.Send("GET /probe HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(again.ReadUntilClosed().rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(HostileRequestsTest, ASignInStormWaitsForAFewPasswordChecksOrIsToldToComeBack) {
  Options options = DefaultOptions();
  options.data_dir = folder_ / "storm";
  options.password_hashing = PasswordHashing::Interactive;  // checks long enough to overlap
  // One check at a time and no waiting: a sign-in that arrives while another is being checked is
  // turned away at once.
  options.password_checks = 1;
  options.password_wait = std::chrono::milliseconds(0);
  Start(options);
  const std::string url = "/identitytoolkit/v3/relyingparty/verifyPassword" + Key();
  std::vector<std::future<httplib::Result>> storm;
  for (int i = 0; i < 24; ++i) {
    // launch::async gives each call a thread of its own; a deferred call would run only at get(),
    // one after another. The index is captured by value because the loop goes on changing it.
    storm.push_back(std::async(std::launch::async, [&, i] {
      httplib::Client client("127.0.0.1", server_->Port());
      // Odd indexes send the right password and even ones a wrong one, so both outcomes compete
      // for the single turn.
      const Json body = {{"email", "alice@example.com"}, {"password", i % 2 ? "alice-secret" : "wrong-guess"}};
      return client.Post(url.c_str(), body.dump(), "application/json");
    }));
  }
  int busy = 0;
  for (auto& call : storm) {
    const auto reply = call.get();
    ASSERT_TRUE(reply);
    if (reply->status == 503) {
      ++busy;
      EXPECT_EQ(reply->get_header_value("Retry-After"), "1");
    } else {
      EXPECT_TRUE(reply->status == 200 || Body(reply)["error"]["message"] == "INVALID_PASSWORD") << reply->body;
    }
  }
  // Holds only if at least two checks overlapped, which is why the slower hashing is chosen above.
  EXPECT_GT(busy, 0);
  // After the storm a sign-in goes through as ever.
  auto calm = Client().Post(url.c_str(), R"({"email":"alice@example.com","password":"alice-secret"})", "application/json");
  // Would fail if a refused or wrong sign-in had kept its turn, as there is just one.
  EXPECT_EQ(Body(calm)["localId"], alice_.local_id);
}

TEST_F(HostileRequestsTest, SignInsLeaveTheAccountsFileAloneAndOldTokensArePruned) {
  const auto accounts = folder_ / "data" / "accounts.json";
  const auto accounts_before = ReadWholeFile(accounts);
  const std::string url = "/identitytoolkit/v3/relyingparty/verifyPassword" + Key();
  std::vector<std::string> refresh_tokens;
  // 14 sign-ins exceed the ten tokens kept per account, so the first must be retired while the
  // last stays usable.
  for (int i = 0; i < 14; ++i) {
    auto reply = Client().Post(url.c_str(), R"({"email":"alice@example.com","password":"alice-secret"})", "application/json");
    refresh_tokens.push_back(Body(reply)["refreshToken"]);
  }
  // The sign-ins add tokens only to the token log; the accounts file must stay the same byte for
  // byte.
  EXPECT_EQ(ReadWholeFile(accounts), accounts_before);
  auto refresh = [&](const std::string& token) {
    return Body(Client().Post(("/v1/token" + Key()).c_str(),
                              Json{{"grant_type", "refresh_token"}, {"refresh_token", token}}.dump(),
                              "application/json"));
  };
  StartServer(DefaultOptions());
  EXPECT_EQ(refresh(refresh_tokens.front())["error"]["message"], "INVALID_REFRESH_TOKEN");
  EXPECT_EQ(refresh(refresh_tokens.back())["user_id"], alice_.local_id);
  // A deleted account's tokens go with it, across a restart too.
  ASSERT_EQ(Client().Post(("/v1/accounts:delete" + Key()).c_str(), Json{{"idToken", bob_.id_token}}.dump(),
                          "application/json")->status,
            200);
  StartServer(DefaultOptions());
  // The message is INVALID_REFRESH_TOKEN and not USER_NOT_FOUND because the token entry itself has
  // gone along with the account.
  EXPECT_EQ(refresh(bob_.refresh_token)["error"]["message"], "INVALID_REFRESH_TOKEN");
  const auto log = ReadWholeFile(folder_ / "data" / "refresh_tokens.jsonl").value_or("");
  EXPECT_EQ(log.find(bob_.local_id), std::string::npos);
  // One line per live token: the restart rewrote the log from the pruned set. The refresh calls
  // above added none, since they issue no new refresh token.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 10);  // alice's newest ten
}

}  // namespace
}  // namespace localbackend::testing
