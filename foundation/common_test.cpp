/*
 * Runs the shared helpers against a local HTTP server with scripted replies and a simulated
 * engine, and compares what the callbacks receive. Routines are started on a host component and
 * advance while the harness runs frames, so the network tests start a request and then loop in
 * RunUntil until its outcome is there. The callbacks write to locals captured by reference, so a
 * test has to see its transfers end before it returns. The animation test instead steps frames of
 * a fixed length, which makes the values predictable.
 */
#include "foundation/common.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/scene_component_extensions.h"
#include "testing/engine_harness.h"
#include "testing/test_http_server.h"

namespace {

namespace fs = std::filesystem;
using KestrionCommons::Utils::Common;
using testing_support::ScriptedReply;

// An empty component that owns the routines; the picture test also uses it as the type to search
// for.
struct Host : engine::Component {};

class CommonTest : public ::testing::Test {
 protected:
  // Members are built from top to bottom and destroyed in reverse, so the server outlives the
  // engine that talks to it, and host can use the finished harness.
  testing_support::TestHttpServer server;
  testing_support::EngineHarness harness;
  Host& host = harness.scene().CreateObject("host").AddComponent<Host>();
};

TEST(CommonProgress, SpeedText) {
  struct Case {
    float delta;
    const char* text;
  };
  // 1.25 is exact in binary, so it really tests a half, which goes up to 1.3. 0.04 rounds to 0
  // and, like 2.0, shows neither decimal nor point.
  const Case cases[] = {{1.25f, " 1.3 Mbs/s"}, {2.0f, " 2 Mbs/s"}, {0.04f, " 0 Mbs/s"}, {0.0f, " 0 Mbs/s"},
                        {12.34f, " 12.3 Mbs/s"}};
  for (const auto& c : cases) {
    Common::Progress record;
    record._delta = c.delta;
    EXPECT_EQ(record.Speed(), c.text);
  }
}

TEST_F(CommonTest, ProgressCountsWholeKilobytes) {
  // One byte short of 1024 KiB, so just 1023 whole KiB may count.
  server.Script("/b", ScriptedReply::Text(200, std::string(1048575, 'x')));
  auto request = engine::WebRequest::Get(server.Url("/b"));
  request->SendWebRequest();
  ASSERT_TRUE(harness.RunUntil([&] { return request->IsDone(); }));
  Common::Progress record;
  // A previous total other than zero shows that _delta is a difference and not the new total.
  record.Mbs = 0.5f;
  record.Update(*request);
  // Exact comparison works here: multiples of 1/1024 of this size fit a float without rounding.
  EXPECT_EQ(record.Mbs, 1023.0f / 1024.0f);
  EXPECT_EQ(record._delta, 1023.0f / 1024.0f - 0.5f);
  EXPECT_EQ(record.Normalized, 1.0f);
}

TEST_F(CommonTest, DownloadingReportsProgressThenOneOutcome) {
  server.Script("/ok", ScriptedReply::Text(200, "body"));
  // 40,000 bytes in pieces of 10,000 make four chunks, with three pauses of 400 ms between them.
  server.Script("/slow", ScriptedReply::Chunked(std::string(40000, 's'), 10000, std::chrono::milliseconds(400)));
  struct Case {
    const char* path;
    const char* outcome;
    std::size_t minProgress;
  };
  // The slow body takes at least 1.2 s, so a second report comes while it runs.
  const Case cases[] = {{"/ok", "done", 1}, {"/missing", "error", 1}, {"/slow", "done", 2}};
  // No reply is scripted for /missing, and the server's answer to it has to count as a failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<float> progress;
    std::string outcome;
    auto handler = std::make_shared<engine::DownloadHandlerBuffer>();
    const double started = engine::Time::time();
    host.StartRoutine(Common::Downloading<engine::DownloadHandlerBuffer>(
        handler, engine::WebRequest::Get(server.Url(c.path)), [&](Common::Progress& p) { progress.push_back(p.Normalized); },
        [&](engine::DownloadHandlerBuffer&) { outcome += "done"; },
        [&](engine::DownloadHandlerBuffer&) { outcome += "error"; }));
    ASSERT_TRUE(harness.RunUntil([&] { return !outcome.empty(); }));
    const double took = engine::Time::time() - started;
    // The callbacks append to outcome, so a second call during these extra frames would make the
    // comparison below fail.
    harness.Step(3);
    EXPECT_EQ(outcome, c.outcome);
    // One report at the send, then at most one per second of the engine's clock while it ran,
    // however long a loaded machine made the transfer take.
    EXPECT_GE(progress.size(), c.minProgress);
    // A transfer of 2.3 s allows 1 + 2 = 3 reports. The 1e-6 keeps a whole second that rounding
    // left slightly short from being cut down to the one below.
    EXPECT_LE(progress.size(), 1 + static_cast<std::size_t>(took + 1e-6)) << took << " s";
    // The first report directly follows the send, before any of the body has arrived.
    EXPECT_EQ(progress.front(), 0.0f);
  }
}

TEST_F(CommonTest, ErrorsWithoutErrorCallbackCallNothing) {
  bool called = false;
  auto routine = host.StartRoutine(Common::DownloadingBytes(server.Url("/missing"), [&](std::string) { called = true; }));
  // No callback announces a failure here, so the test waits for the routine itself to end.
  ASSERT_TRUE(harness.RunUntil([&] { return !routine.IsRunning(); }));
  EXPECT_FALSE(called);
  // The same helper then succeeds, which shows that the silence above was due to the error.
  server.Script("/bytes", ScriptedReply::Text(200, "abc"));
  std::string got;
  host.StartRoutine(Common::DownloadingBytes(server.Url("/bytes"), [&](std::string b) { got = std::move(b); }));
  ASSERT_TRUE(harness.RunUntil([&] { return !got.empty(); }));
  EXPECT_EQ(got, "abc");
}

TEST_F(CommonTest, GettingAndPostingHandBodiesToTheirCallbacks) {
  server.Script("/get", ScriptedReply::Text(200, "text"));
  server.Script("/fail", ScriptedReply::Text(500, "server says no"));
  server.Script("/post", ScriptedReply::Text(201, "made"));
  std::vector<std::string> calls;
  const auto note = [&](std::string tag) { return [&calls, tag](std::string body) { calls.push_back(tag + ":" + body); }; };

  host.StartRoutine(Common::Getting(server.Url("/get"), note("text"), note("data"), note("error")));
  host.StartRoutine(Common::Getting(server.Url("/fail"), note("text"), note("data"), note("error")));
  host.StartRoutine(Common::Posting(server.Url("/post"), std::string(R"({"a":1})"), note("posted"), note("error")));
  host.StartRoutine(Common::Posting(server.Url("/fail"), Common::Bytes{1, 2, 3}, note("posted"), note("bytes-error")));
  host.StartRoutine(Common::Getting(server.Url("/get"), nullptr, nullptr, nullptr));  // absent callbacks are skipped
  // The successful GET makes two calls, text and data; the failed GET and the two POSTs make one
  // each, five in all. The GET without callbacks adds none.
  ASSERT_TRUE(harness.RunUntil([&] { return calls.size() == 5; }));
  // The requests run side by side and may finish in any order, so the calls are sorted before they
  // are compared.
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls, (std::vector<std::string>{"bytes-error:server says no", "data:text", "error:server says no",
                                             "posted:made", "text:text"}));
  for (const auto& request : server.Requests()) {
    if (request.method != "POST") continue;
    if (request.path == "/post") {
      EXPECT_EQ(request.Header("Content-Type"), "application/json");
      EXPECT_EQ(request.body, R"({"a":1})");
    } else {
      EXPECT_FALSE(request.Header("Content-Type"));
      EXPECT_EQ(request.body, std::string("\x01\x02\x03"));
    }
  }
}

TEST_F(CommonTest, LerpAndLerpingEndOnOne) {
  std::vector<float> lerp;
  // Runs a 0.1 s frame first, so deltaTime already has that value when Lerp first reads it.
  harness.Step(1, 0.1);
  // The first step adds 0.1 / 0.01 = 10 to elapsed, which is capped at 1, so the values are 10 ×
  // EaseOut(0) = 0 and 10 × EaseOut(1) = 10.
  host.StartRoutine(Common::Lerp<float>([](float t) { return t * 10; }, 0.01f, [&](float v) { lerp.push_back(v); }));
  harness.Step(3, 0.1);
  EXPECT_EQ(lerp, (std::vector<float>{0.0f, 10.0f}));  // shorter than a frame: 1 in the second step

  std::vector<float> lerping;
  bool finished = false;
  host.StartRoutine(Common::Lerping<float>(
      [](float t) { return t; }, 0.25f, [&](float v) { lerping.push_back(v); }, [](float t) { return t * 0.5f; },
      [&] { finished = true; }));
  harness.Step(5, 0.1);
  ASSERT_TRUE(finished);
  // Each frame adds 0.1 / 0.25 = 0.4: calls come at 0, 0.4 and 0.8, and the next sum, 1.2, ends
  // the loop and leads to the closing call.
  ASSERT_EQ(lerping.size(), 4u);
  EXPECT_FLOAT_EQ(lerping[1], 0.2f);  // the curve at 0.4
  EXPECT_EQ(lerping.back(), 1.0f);    // 1 itself, not curve(1)
  // With u = 0.5 - 1 = -0.5, the cube is -0.125, and adding 1 gives 0.875.
  EXPECT_FLOAT_EQ(Common::EaseOut(0.5f), 0.875f);
}

TEST_F(CommonTest, FilesAndPictures) {
  auto& hidden = harness.scene().CreateObject("hidden");
  hidden.SetActive(false);
  hidden.CreateChild("child").AddComponent<Host>();
  // One is the fixture's host, the other sits below an inactive root, so the search has to enter
  // inactive objects.
  EXPECT_EQ(Common::FindAllComponents<Host>().size(), 2u);

  const fs::path png = harness.dataFolder() / "p.png";
  // Opening a file for writing does not create its folder.
  fs::create_directories(png.parent_path());
  // The temporary stream closes at the end of this statement, so the picture is complete on disk
  // before the worker opens it.
  std::ofstream(png, std::ios::binary) << engine::Texture(5, 4).EncodeToPNG();
  std::shared_ptr<engine::Texture> read;
  Common::ReadImageAsync(png, [&](std::shared_ptr<engine::Texture> t) { read = std::move(t); });
  ASSERT_TRUE(harness.RunUntil([&] { return read != nullptr; }));
  // A width of 5 proves that the file was decoded, since the texture starts out 2 wide.
  EXPECT_EQ(read->width(), 5);
  Common::ReadImageAsync(harness.dataFolder() / "none.png", [&](auto) { FAIL() << "no callback for a missing file"; });
  // A failed read shows up in the log alone, so the log is what the test waits for.
  ASSERT_TRUE(harness.RunUntil([&] { return harness.Log().Contains("none.png"); }));
  EXPECT_EQ(Common::TextureFromBytes("junk")->width(), 2);

  auto copy = Common::CopyFileAsync(png, harness.dataFolder() / "copy.png");
  auto missing = Common::CopyFileAsync(harness.dataFolder() / "none.png", harness.dataFolder() / "x.png");
  ASSERT_TRUE(harness.RunUntil([&] { return copy->IsDone() && missing->IsDone(); }));
  EXPECT_TRUE(copy->Succeeded());
  EXPECT_FALSE(missing->Succeeded());
  // The first copy has finished and left copy.png in place, so repeating it must fail rather than
  // overwrite.
  auto existing = Common::CopyFileAsync(png, harness.dataFolder() / "copy.png");
  ASSERT_TRUE(harness.RunUntil([&] { return existing->IsDone(); }));
  EXPECT_FALSE(existing->Succeeded());
}

TEST_F(CommonTest, ComponentStartersRunTheRequests) {
  server.Script("/get", ScriptedReply::Text(200, "g"));
  using KestrionCommons::Utils::Extensions::SceneComponentExtensions;
  std::string got;
  SceneComponentExtensions::Get(host, server.Url("/get"), [&](std::string t) { got += t; }, nullptr, nullptr);
  SceneComponentExtensions::Post(host, server.Url("/get"), std::string("{}"), [&](std::string t) { got += t; }, nullptr);
  // Both requests get the one-letter reply "g", so a length of 2 means that each callback ran, in
  // whichever order.
  ASSERT_TRUE(harness.RunUntil([&] { return got.size() == 2; }));
}

}  // namespace
