/*
 * Drives the web request service directly, without an engine, against a scripted HTTP server, raw
 * sockets and local files. Each test scripts replies for some paths, sends requests through the
 * fixture's service and calls PreFrame in a loop until they finish, since that is where results
 * reach a request. Results, headers, files and the server's own record of what it received are
 * then compared. Timing matters in many tests: reply delays and time-outs are chosen so that the
 * order of events is settled by wide margins.
 */
#include "engine/web/web_request.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <thread>

#include "engine/core/log.h"
#include "testing/test_http_server.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using testing_support::ScriptedReply;
using testing_support::TestHttpServer;
using Result = WebRequest::Result;

class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep test processes running side by side out of each other's
    // folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("orvo-web-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier process with the same id may have left behind.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Frames until the request is done; `everyFrame` sees each frame's state.
  bool Run(WebRequest& request, std::chrono::milliseconds limit = 10s,
           const std::function<void()>& everyFrame = nullptr) {
    // The steady clock is not moved by changes of the system time, so the limit holds. Reaching it
    // returns false, which the abort test uses on purpose to let a transfer run for a while.
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      service_->PreFrame();
      // Called before the done check, so the callback also sees the final state; the progress test
      // relies on this for its last sample.
      if (everyFrame) everyFrame();
      if (request.IsDone()) return true;
      std::this_thread::sleep_for(2ms);
    }
    return false;
  }

  std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  TestHttpServer server_;  // outlives the service, so that held replies can be released last
  std::unique_ptr<WebRequestService> service_ = std::make_unique<WebRequestService>();
  std::filesystem::path folder_;
};

TEST_F(WebRequestTest, EachMethodSendsItsBodyAndExactlyTheCallersHeaders) {
  server_.Script("/db/item.json", ScriptedReply::Text(200, "ok"));
  // A missing body and an empty one are different cases: "POST" with an empty string must still
  // announce a length of 0, while "GET" without a body must send no Content-Length at all.
  struct Case {
    const char* method;
    std::optional<std::string> body;
  } cases[] = {
      {"GET", std::nullopt},       {"POST", std::string(R"({"a":1})")}, {"PUT", std::string("raw \0bytes", 10)},
      {"PATCH", std::string("{}")}, {"DELETE", std::string("{\"gone\":true}")}, {"DELETE", std::nullopt},
      {"POST", std::string()},     {"POST", std::string(3 * 1024 * 1024, 'x')},
  };
  for (const auto& c : cases) {
    std::string label = std::string(c.method) + (c.body ? " with " + std::to_string(c.body->size()) + " bytes" : "");
    // The server keeps counting across the cases, so each one checks for exactly one more request
    // than before.
    std::size_t before = server_.RequestCount();
    WebRequest request(server_.Url("/db/item.json?auth=tok"), c.method);
    if (c.body) request.SetUploadBody(*c.body);
    request.SetDownloadHandler(std::make_shared<DownloadHandlerBuffer>());
    request.SetRequestHeader("X-Firebase-ETag", "true");
    request.SetRequestHeader("if-match", "old");
    request.SetRequestHeader("If-Match", "etag-1");  // same name: replaces in place with this spelling
    request.SendWebRequest(*service_);
    ASSERT_TRUE(Run(request)) << label;
    EXPECT_EQ(request.result(), Result::Success) << label << ": " << request.error();
    EXPECT_EQ(request.downloadHandler()->text(), "ok") << label;

    ASSERT_EQ(server_.RequestCount(), before + 1) << label;
    auto seen = server_.Requests().back();
    EXPECT_EQ(seen.method, c.method) << label;
    EXPECT_EQ(seen.path, "/db/item.json") << label;
    EXPECT_EQ(seen.query, "auth=tok") << label;
    EXPECT_EQ(seen.body, c.body.value_or("")) << label;
    std::vector<std::string> names;
    for (const auto& [name, value] : seen.headers) {
      // Host and Content-Length are left out, as the client adds them itself. Any other header the
      // caller did not set, such as a default Accept or User-Agent, stays in the list and fails
      // the comparison.
      if (name != "Host" && name != "Content-Length") names.push_back(name + ": " + value);
    }
    // Sorted because only the set of headers matters here, not the order in which they were sent.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"If-Match: etag-1", "X-Firebase-ETag: true"})) << label;
    EXPECT_EQ(seen.Header("Content-Length").has_value(), c.body.has_value()) << label;
  }
}

// An error status is still a complete reply: it ends as a protocol error, yet its body stays
// readable. The redirect must end up with the status, body and headers of its target, so "/moved"
// expects the same values as "/ok".
TEST_F(WebRequestTest, StatusCodesResultsAndHeadersWithTheServersSpelling) {
  server_.Script("/ok", ScriptedReply::Text(200, "fine", {{"ETag", "abc"}, {"x-lower-case", "1"}, {"Set-Cookie", "a=1"},
                                                          {"set-cookie", "b=2"}}));
  server_.Script("/missing", ScriptedReply::Text(404, R"({"error":"not here"})", {{"Content-Type", "application/json"}}));
  server_.Script("/broken", ScriptedReply::Text(500, "boom"));
  server_.Script("/moved", ScriptedReply::Text(302, "", {{"Location", "/ok"}, {"X-Hop", "first"}}));
  struct Case {
    const char* path;
    Result result;
    long code;
    const char* error;
    const char* body;
  } cases[] = {
      {"/ok", Result::Success, 200, "", "fine"},
      {"/moved", Result::Success, 200, "", "fine"},
      {"/missing", Result::ProtocolError, 404, "HTTP/1.1 404 Not Found", R"({"error":"not here"})"},
      {"/broken", Result::ProtocolError, 500, "HTTP/1.1 500 Internal Server Error", "boom"},
  };
  LogCapture log;
  for (const auto& c : cases) {
    // The query carries a recognisable token so that the log check at the end of the test has
    // something to look for.
    auto request = WebRequest::Get(server_.Url(std::string(c.path) + "?auth=secret-token"));
    request->SendWebRequest(*service_);
    ASSERT_TRUE(Run(*request)) << c.path;
    EXPECT_EQ(request->result(), c.result) << c.path;
    EXPECT_EQ(request->responseCode(), c.code) << c.path;
    EXPECT_EQ(request->error(), c.error) << c.path;
    EXPECT_EQ(request->downloadHandler()->text(), c.body) << c.path;
    if (std::string(c.path) == "/ok" || std::string(c.path) == "/moved") {
      const auto& headers = request->GetResponseHeaders();
      auto has = [&](const char* name, const char* value) {
        // Compares whole pairs exactly, so a header whose name was changed to another case would
        // not be found.
        return std::find(headers.begin(), headers.end(), std::pair<std::string, std::string>(name, value)) !=
               headers.end();
      };
      EXPECT_TRUE(has("ETag", "abc")) << c.path;
      EXPECT_TRUE(has("x-lower-case", "1")) << c.path;
      EXPECT_FALSE(has("X-Hop", "first")) << "headers of the redirect itself are dropped";
      EXPECT_EQ(request->GetResponseHeader("etag"), "abc");
      // The two cookies arrived under differently spelled names, and the lookup uses a third
      // spelling; all must match, with the values joined in arrival order.
      EXPECT_EQ(request->GetResponseHeader("SET-COOKIE"), "a=1, b=2");
      EXPECT_EQ(request->GetResponseHeader("X-Absent"), std::nullopt);
    }
  }
  EXPECT_FALSE(log.Contains("secret-token"));
}

TEST_F(WebRequestTest, CutTransfersAreConnectionErrorsAndLeaveNoFile) {
  WebRequestSettings settings;
  // The default of 60 seconds would outlast the 10 seconds each request gets below.
  settings.lowSpeedTime = 1s;
  service_->SetSettings(settings);
  std::string body(200000, 'b');
  server_.Script("/drop", ScriptedReply::DropAfter(body, 50000));
  // libcurl averages the rate over a few seconds, so the stalled body starts with a single byte.
  server_.Script("/stall", ScriptedReply::StallAfter(body, 1));
  server_.Script("/never", ScriptedReply::Never());
  // "/drop" breaks off after 50000 of 200000 bytes, "/stall" falls silent after one byte, and
  // "/never" sends no reply. The first two create the file before failing, so its absence
  // afterwards shows that it was removed.
  for (const char* path : {"/drop", "/stall", "/never"}) {
    auto file = folder_ / "download.tmp";
    WebRequest request(server_.Url(path));
    request.SetDownloadHandler(std::make_shared<DownloadHandlerFile>(file));
    auto started = std::chrono::steady_clock::now();
    request.SendWebRequest(*service_);
    ASSERT_TRUE(Run(request, 10s)) << path;
    EXPECT_EQ(request.result(), Result::ConnectionError) << path;
    EXPECT_FALSE(request.error().empty()) << path;
    EXPECT_FALSE(std::filesystem::exists(file)) << path;
    // A dropped connection is noticed when it closes, so only the two silent cases have to last
    // for the stall limit. 900 ms leaves some slack below the configured second.
    if (std::string(path) != "/drop") {
      EXPECT_GE(std::chrono::steady_clock::now() - started, 900ms) << path << " ended before the low-speed limit";
    }
  }
  // The same refusal for a host that is not listening at all.
  auto refused = WebRequest::Get("http://127.0.0.1:1/");
  refused->SendWebRequest(*service_);
  ASSERT_TRUE(Run(*refused));
  EXPECT_EQ(refused->result(), Result::ConnectionError);
  EXPECT_EQ(refused->responseCode(), 0);
}

TEST_F(WebRequestTest, ConnectTimeoutEndsAConnectNobodyAnswers) {
  // A listening socket whose accept queue is full: the kernel drops further connection attempts.
  int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0 and bind picks a free one; getsockname below writes the chosen port
  // back for the connects and the URL.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 0), 0);
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  std::vector<int> fillers;
  // With a backlog of 0 the queue is full after the first connection or so, and three attempts
  // fill it with some to spare. The sockets do not block, as a connect that gets no answer would
  // otherwise hang the test.
  for (int i = 0; i < 3; ++i) {
    int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
    fillers.push_back(filler);
  }
  // Gives the kernel time to settle the fillers' handshakes before the request makes its own
  // attempt.
  std::this_thread::sleep_for(50ms);

  WebRequestSettings settings;
  settings.connectTimeout = 300ms;
  service_->SetSettings(settings);
  auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/");
  auto started = std::chrono::steady_clock::now();
  request->SendWebRequest(*service_);
  ASSERT_TRUE(Run(*request, 5s));
  EXPECT_EQ(request->result(), Result::ConnectionError);
  // An immediate refusal would also be a connection error; the lower bound shows that the request
  // really waited for its 300 ms time-out.
  EXPECT_GE(std::chrono::steady_clock::now() - started, 250ms) << request->error();
  // libcurl words it "Timeout was reached" or "Connection timeout after N ms", depending on timing.
  std::string error = request->error();
  std::transform(error.begin(), error.end(), error.begin(), [](unsigned char c) { return std::tolower(c); });
  EXPECT_NE(error.find("timeout"), std::string::npos) << request->error();
  for (int fd : fillers) ::close(fd);
  ::close(listener);
}

TEST_F(WebRequestTest, AbortEndsATransferAtOnceAndRemovesItsFile) {
  // 100 pieces, 50 ms apart, last about 5 seconds. After the 400 ms run below, roughly 8 have
  // arrived: enough for the file to exist, and far from the end.
  server_.Script("/slow", ScriptedReply::Chunked(std::string(100000, 's'), 1000, 50ms));
  auto file = folder_ / "slow.bin";
  WebRequest request(server_.Url("/slow"));
  request.SetDownloadHandler(std::make_shared<DownloadHandlerFile>(file));
  request.SendWebRequest(*service_);
  ASSERT_FALSE(Run(request, 400ms));
  ASSERT_GT(request.downloadedBytes(), 0u);
  ASSERT_TRUE(std::filesystem::exists(file));

  request.Abort();
  // Checked without another PreFrame, because Abort has to take effect within the call itself.
  EXPECT_TRUE(request.IsDone());
  EXPECT_EQ(request.result(), Result::ConnectionError);
  EXPECT_EQ(request.error(), "Request aborted");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(service_->InFlight(), 0u);

  // A request dropped while running, and a service shut down under a running one, end cleanly too.
  {
    auto dropped = WebRequest::Get(server_.Url("/slow"));
    dropped->SendWebRequest(*service_);
  }
  auto orphan = WebRequest::Get(server_.Url("/slow"));
  orphan->SendWebRequest(*service_);
  // The request outlives its service here, so the service must end it while going away, and the
  // request's later destruction must not reach back to the service.
  service_.reset();
  EXPECT_TRUE(orphan->IsDone());
  EXPECT_EQ(orphan->error(), "Request aborted");
}

// Requests end in any order, between frames or within them: the count of those in flight follows,
// and the others still deliver their own replies.
TEST_F(WebRequestTest, RequestsEndingInAnyOrderLeaveTheOthersRunning) {
  server_.Script("/never", ScriptedReply::Never());
  server_.Script("/a", ScriptedReply::Text(200, "reply a"));
  std::vector<std::shared_ptr<WebRequest>> requests;
  // Five requests fit in the default six connections per host, so "/a" is not held up behind the
  // four that never get a reply.
  for (const char* path : {"/never", "/never", "/never", "/never", "/a"}) {
    requests.push_back(WebRequest::Get(server_.Url(path)));
    requests.back()->SendWebRequest(*service_);
  }
  EXPECT_EQ(service_->InFlight(), 5u);
  // Aborted out of order and with no frame in between, so the service's list has two holes at
  // once: five places less two leaves three in flight.
  requests[1]->Abort();
  requests[0]->Abort();
  EXPECT_EQ(service_->InFlight(), 3u);
  service_->PreFrame();  // the ended ones' places are given up
  // With the two holes before it closed up, this request moves from place 3 to place 1. Its own
  // record of its place must have moved too, or the abort would clear the wrong entry.
  requests[3]->Abort();  // a place that moved
  EXPECT_EQ(service_->InFlight(), 2u);
  ASSERT_TRUE(Run(*requests[4]));
  EXPECT_EQ(requests[4]->downloadHandler()->text(), "reply a");
  EXPECT_EQ(service_->InFlight(), 1u);
  // Its neighbours ended by abort and by reply, and neither may have ended this one.
  EXPECT_FALSE(requests[2]->IsDone());
  requests[2]->Abort();
  EXPECT_EQ(service_->InFlight(), 0u);
}

TEST_F(WebRequestTest, ProgressRisesWhileTheBodyArrives) {
  // Ten pieces of 2000 bytes, 40 ms apart, spread the body over about 400 ms, while Run samples
  // every few milliseconds.
  server_.Script("/chunks", ScriptedReply::Chunked(std::string(20000, 'c'), 2000, 40ms));
  auto request = WebRequest::Get(server_.Url("/chunks"));
  request->SendWebRequest(*service_);
  std::vector<float> progress;
  std::vector<std::uint64_t> bytes;
  ASSERT_TRUE(Run(*request, 10s, [&] {
    progress.push_back(request->downloadProgress());
    bytes.push_back(request->downloadedBytes());
  }));
  EXPECT_EQ(request->result(), Result::Success);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_TRUE(std::is_sorted(bytes.begin(), bytes.end()));
  // Each piece adds a tenth, so any step from 0.1 to 0.9 meets this. Progress that jumped straight
  // from 0 to 1 would not.
  EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float p) { return p > 0.05f && p < 0.95f; }));
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_EQ(bytes.back(), 20000u);
  EXPECT_EQ(request->downloadHandler()->text().size(), 20000u);
}

// Reads the process's peak resident size from the VmHWM line of the Linux status file. The number
// follows the six characters of the label; stol skips the blanks before it and stops at the unit.
long PeakResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// Shows by the process's peak memory that the body is written out as it arrives. The peak is
// compared before the file is read back, so the buffers of that check do not count.
TEST_F(WebRequestTest, LargeDownloadStreamsToAFileWithoutHoldingTheBody) {
  constexpr std::uint64_t kSize = 300ull * 1024 * 1024;
  server_.Script("/big", ScriptedReply::Generated(kSize));
  std::ofstream("/proc/self/clear_refs") << "5";  // restart the peak count from the current size
  long before = PeakResidentKilobytes();

  auto file = folder_ / "big.bin";
  WebRequest request(server_.Url("/big"));
  request.SetDownloadHandler(std::make_shared<DownloadHandlerFile>(file));
  request.SendWebRequest(*service_);
  ASSERT_TRUE(Run(request, 120s));
  ASSERT_EQ(request.result(), Result::Success) << request.error();
  EXPECT_EQ(request.downloadedBytes(), kSize);
  // The values are in kilobytes, so the allowance is 64 MiB for a body of 300 MiB.
  EXPECT_LT(PeakResidentKilobytes() - before, 64 * 1024) << "the body went through memory";

  ASSERT_EQ(std::filesystem::file_size(file), kSize);
  // The pattern repeats every 251 bytes: compare each megabyte against a copy starting at the right phase.
  constexpr std::size_t kPiece = 1 << 20;
  std::string expected;
  // The 251 extra bytes let a full megabyte be compared from any phase between 0 and 250. The
  // second piece starts at offset 1048576, which is phase 149, and so ends well within the copy.
  for (std::size_t i = 0; i < kPiece + 251; ++i) expected.push_back(testing_support::GeneratedByte(i));
  std::ifstream in(file, std::ios::binary);
  std::vector<char> buffer(kPiece);
  std::uint64_t offset = 0;
  // A short last read sets the stream's fail state but still delivers bytes, which gcount reports;
  // the loop ends once a read brings none.
  while (in.read(buffer.data(), kPiece) || in.gcount() > 0) {
    auto n = static_cast<std::size_t>(in.gcount());
    ASSERT_EQ(std::memcmp(buffer.data(), expected.data() + offset % 251, n), 0) << "in the megabyte at " << offset;
    offset += n;
  }
  EXPECT_EQ(offset, kSize);
}

// A hostile or broken server: a reply too large to hold, or one trickled so slowly that only an
// overall deadline ends it. Replies to files stream on, bounded only by the stall time-out.
TEST_F(WebRequestTest, RepliesHeldInMemoryAreBoundedInSizeAndTimeFilesAreNot) {
  // Settings not named here keep their defaults, so the stall time-out stays at 60 seconds and
  // cannot be what ends "/trickle".
  service_->SetSettings({.maxMemoryReply = 64 * 1024, .memoryReplyTimeout = 400ms});
  // One byte over the limit must fail, while "/fits" has exactly the limit and must pass.
  server_.Script("/huge", ScriptedReply::Generated(64 * 1024 + 1));
  // 15 pieces, 100 ms apart, take about 1.5 seconds, well past the 400 ms deadline for replies
  // held in memory. The same reply sent to a file has no such deadline and succeeds.
  server_.Script("/trickle", ScriptedReply::Chunked(std::string(30, 't'), 2, 100ms));
  server_.Script("/fits", ScriptedReply::Generated(64 * 1024));
  struct Case {
    std::string path;
    bool toFile;
    Result result;
  };
  const std::vector<Case> cases = {
      {"/huge", false, Result::DataProcessingError}, {"/huge", true, Result::Success},
      {"/trickle", false, Result::ConnectionError},  {"/trickle", true, Result::Success},
      {"/fits", false, Result::Success},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + (c.toFile ? " to a file" : " to memory"));
    const auto file = folder_ / "reply.bin";
    auto request = WebRequest::Get(server_.Url(c.path));
    // Takes the place of the memory handler that Get installed, and with it lifts both bounds.
    if (c.toFile) request->SetDownloadHandler(std::make_shared<DownloadHandlerFile>(file));
    request->SendWebRequest(*service_);
    ASSERT_TRUE(Run(*request, 20s));
    EXPECT_EQ(request->result(), c.result) << request->error();
    if (c.result != Result::Success) {
      EXPECT_TRUE(request->downloadHandler()->data().empty() || request->downloadHandler()->data().size() <= 64 * 1024);
    }
    std::filesystem::remove(file);
  }
}

TEST_F(WebRequestTest, FileUrlsReadFromDisk) {
  // The blank and the accented letter go into the URL as they are, without percent-encoding, and
  // the file must still be found.
  auto file = folder_ / "local picture é.png";
  std::string png = Texture(3, 2).EncodeToPNG();
  std::ofstream(file, std::ios::binary) << png;

  auto text = WebRequest::Get("file://" + file.string());
  text->SendWebRequest(*service_);
  ASSERT_TRUE(Run(*text));
  EXPECT_EQ(text->result(), Result::Success) << text->error();
  EXPECT_EQ(text->downloadHandler()->data(), png);

  auto pictures = std::make_shared<DownloadHandlerTexture>();
  WebRequest picture("file://" + file.string());
  picture.SetDownloadHandler(pictures);
  picture.SendWebRequest(*service_);
  ASSERT_TRUE(Run(picture));
  ASSERT_TRUE(pictures->texture());
  EXPECT_EQ(pictures->texture()->width(), 3);

  auto missing = WebRequest::Get("file://" + (folder_ / "nothing.txt").string());
  missing->SendWebRequest(*service_);
  ASSERT_TRUE(Run(*missing));
  // A file URL has no HTTP status, so a missing file counts as a connection error and not as a
  // protocol error like a 404.
  EXPECT_EQ(missing->result(), Result::ConnectionError);
}

// A good status alone is not enough for a picture: the sign-in page arrives with 200 but does not
// decode, which is a data processing error. The 404 keeps its protocol error, since decoding is
// only tried after a successful reply.
TEST_F(WebRequestTest, PictureRepliesDecodeOrFail) {
  server_.Script("/pic.png", ScriptedReply::Text(200, Texture(5, 4).EncodeToPNG()));
  server_.Script("/page.png", ScriptedReply::Text(200, "<html>sign in first</html>"));
  server_.Script("/gone.png", ScriptedReply::Text(404, "not found"));
  struct Case {
    const char* path;
    Result result;
    bool texture;
  } cases[] = {
      {"/pic.png", Result::Success, true},
      {"/page.png", Result::DataProcessingError, false},
      {"/gone.png", Result::ProtocolError, false},
  };
  for (const auto& c : cases) {
    auto handler = std::make_shared<DownloadHandlerTexture>();
    WebRequest request(server_.Url(c.path));
    request.SetDownloadHandler(handler);
    request.SendWebRequest(*service_);
    ASSERT_TRUE(Run(request)) << c.path;
    EXPECT_EQ(request.result(), c.result) << c.path;
    EXPECT_EQ(handler->texture() != nullptr, c.texture) << c.path;
  }
}

TEST_F(WebRequestTest, ABurstSharesAFewConnectionsPerHost) {
  WebRequestSettings settings;
  settings.maxConnectionsPerHost = 2;
  service_->SetSettings(settings);
  ScriptedReply slow = ScriptedReply::Text(200, "meta");
  // The delay keeps requests overlapping, so the server can observe how many run at once. With two
  // connections, 16 requests need at least 8 rounds.
  slow.delay = 30ms;
  server_.Script("/meta", slow);
  std::vector<std::shared_ptr<WebRequest>> burst;
  for (int i = 0; i < 16; ++i) {
    burst.push_back(WebRequest::Get(server_.Url("/meta?n=" + std::to_string(i))));
    burst.back()->SendWebRequest(*service_);
  }
  // Waiting for one request moves the others on as well, because PreFrame serves the whole
  // service; later ones may be done on their first check.
  for (auto& request : burst) {
    ASSERT_TRUE(Run(*request));
    EXPECT_EQ(request->result(), Result::Success) << request->error();
  }
  EXPECT_EQ(server_.RequestCount(), 16u);
  // Exactly two: more would break the cap, and one would mean the requests ran one after the
  // other.
  EXPECT_EQ(server_.PeakConcurrentRequests(), 2);
}

// A host's requests beyond its connections wait in the service for a free one.
TEST_F(WebRequestTest, RequestsBeyondAHostsConnectionsWaitTheirTurnWithoutHoldingBackOthers) {
  WebRequestSettings settings;
  // The first request takes the only connection to its host, so the two after it have to wait.
  settings.maxConnectionsPerHost = 1;
  settings.connectTimeout = 200ms;  // shorter than the wait: waiting is not connecting
  service_->SetSettings(settings);
  ScriptedReply slow = ScriptedReply::Text(200, "slow");
  slow.delay = 2000ms;  // far longer than a reply of another host or of a second connection takes, even under load
  server_.Script("/slow", slow);
  server_.Script("/next", ScriptedReply::Text(200, "next"));
  TestHttpServer other;
  other.Script("/other", ScriptedReply::Text(200, "other"));

  auto first = WebRequest::Get(server_.Url("/slow"));
  auto next = WebRequest::Get(server_.Url("/next"));
  auto dropped = WebRequest::Get(server_.Url("/next?dropped"));
  auto elsewhere = WebRequest::Get(other.Url("/other"));
  for (auto* request : {&first, &next, &dropped, &elsewhere}) (*request)->SendWebRequest(*service_);
  // Goes on only once the server has seen the slow request, so the connection is surely taken when
  // the waiting one is aborted.
  ASSERT_TRUE(server_.WaitForRequests(1));
  dropped->Abort();
  EXPECT_EQ(dropped->error(), "Request aborted");

  ASSERT_TRUE(Run(*elsewhere));
  EXPECT_EQ(elsewhere->result(), Result::Success) << elsewhere->error();
  EXPECT_FALSE(first->IsDone()) << "the other host's reply waited for the busy one";
  for (auto* request : {&first, &next}) {
    ASSERT_TRUE(Run(**request));
    EXPECT_EQ((*request)->result(), Result::Success) << (*request)->error();
  }
  EXPECT_EQ(next->downloadHandler()->text(), "next");
  ASSERT_TRUE(server_.WaitUntilIdle());
  // Only "/slow" and "/next" may have arrived; waiting for the server to go idle first gives a
  // stray third request the chance to show up.
  EXPECT_EQ(server_.RequestCount(), 2u) << "the aborted request still went out";

  // A second connection takes a waiting request at once; one still waiting when the service goes ends aborted.
  auto held = WebRequest::Get(server_.Url("/slow"));
  auto waiting = WebRequest::Get(server_.Url("/next"));
  for (auto* request : {&held, &waiting}) (*request)->SendWebRequest(*service_);
  // The count includes the two requests from above, so the third is the held one, now occupying
  // the connection.
  ASSERT_TRUE(server_.WaitForRequests(3));
  settings.maxConnectionsPerHost = 2;
  service_->SetSettings(settings);
  ASSERT_TRUE(Run(*waiting));
  EXPECT_EQ(waiting->result(), Result::Success) << waiting->error();
  EXPECT_FALSE(held->IsDone()) << "the waiting request was not given the new connection";
  // Lowering the cap again while the held request still runs leaves no room for the last one,
  // which is therefore still waiting when the service goes.
  settings.maxConnectionsPerHost = 1;
  service_->SetSettings(settings);
  auto last = WebRequest::Get(server_.Url("/next?last"));
  last->SendWebRequest(*service_);
  // Ends one request in the middle of its transfer and one that was never started; both must
  // report the same abort.
  service_.reset();
  for (auto* request : {&held, &last}) {
    EXPECT_TRUE((*request)->IsDone());
    EXPECT_EQ((*request)->error(), "Request aborted");
  }
}

TEST_F(WebRequestTest, MisuseIsLoggedWithoutTheAddress) {
  LogCapture log;
  server_.Script("/once", ScriptedReply::Text(200, "x"));
  auto request = WebRequest::Get(server_.Url("/once?auth=secret-token"));
  // The line break would smuggle a second header into the request, so the whole header is refused,
  // and the server must not see "Injected".
  request->SetRequestHeader("Bad", "line\r\nInjected: yes");
  request->SendWebRequest(*service_);
  request->SendWebRequest(*service_);
  request->SetRequestHeader("Late", "1");
  ASSERT_TRUE(Run(*request));
  EXPECT_EQ(request->result(), Result::Success);
  EXPECT_FALSE(server_.Requests().back().Header("Injected"));
  EXPECT_FALSE(server_.Requests().back().Header("Late"));
  // One line for each of the three misuses: the malformed header, the second send and the header
  // set after sending. The request itself still succeeds.
  EXPECT_EQ(log.Lines().size(), 3u);
  EXPECT_FALSE(log.Contains("secret-token"));
}

}  // namespace
}  // namespace engine
