/*
 * Runs the download routines against a scripted HTTP server and local files, inside a test engine.
 * The routines come back unstarted, so the tests start them on a host component and let RunUntil
 * drive the engine until a counter, a handle or a result shows the end.
 */
#include "foundation/request_lib.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "testing/engine_harness.h"
#include "testing/test_http_server.h"

namespace {

namespace fs = std::filesystem;
using KRCommonLib::RequestLib;
using testing_support::ScriptedReply;

// Adds no behaviour; it exists because StartRoutine needs a component to run on.
struct Host : engine::Component {};

TEST(RequestLib, EveryFormCallsBackAlsoOnAnErrorStatus) {
  testing_support::TestHttpServer server;
  testing_support::EngineHarness h;
  auto& host = h.scene().CreateObject("host").AddComponent<Host>();
  server.Script("/gone", ScriptedReply::Text(404, "not here"));
  const std::string url = server.Url("/gone");
  int calls = 0;
  std::string body;
  host.StartRoutine(RequestLib::Downloading<engine::DownloadHandlerBuffer>(
      std::make_shared<engine::DownloadHandlerBuffer>(), url,
      [&](engine::DownloadHandlerBuffer& handler) { body = handler.text(), ++calls; }));
  const fs::path file = h.dataFolder() / "f.bin";
  fs::create_directories(file.parent_path());
  host.StartRoutine(RequestLib::DownloadingToFile(url, file.string(), [&] { ++calls; }));
  bool textureCalled = false;
  host.StartRoutine(RequestLib::DownloadingToTexture(url, [&](std::shared_ptr<engine::Texture> t) {
    textureCalled = true;
    // The reply is plain text, so there is no picture to hand over, yet the callback still runs,
    // with a null pointer.
    EXPECT_FALSE(t);
    ++calls;
  }));
  // Each of the three callbacks adds one. If a form skipped its callback because of the 404, the
  // count would stay below 3 and the wait would fail.
  ASSERT_TRUE(h.RunUntil([&] { return calls == 3; }));
  EXPECT_EQ(body, "not here");
  EXPECT_TRUE(textureCalled);
}

TEST(RequestLib, FileFormsWithoutCallbackAndLocalPictures) {
  testing_support::TestHttpServer server;
  testing_support::EngineHarness h;
  auto& host = h.scene().CreateObject("host").AddComponent<Host>();
  server.Script("/data", ScriptedReply::Text(200, "payload"));
  const fs::path file = h.dataFolder() / "out.bin";
  fs::create_directories(file.parent_path());
  // Without a callback, the handle is what tells the test that the file is finished.
  auto handle = host.StartRoutine(RequestLib::DownloadingToFile(server.Url("/data"), file.string()));
  ASSERT_TRUE(h.RunUntil([&] { return !handle.IsRunning(); }));
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "payload");

  const fs::path png = h.dataFolder() / "local.png";
  // The temporary stream closes at the end of this statement, so the whole picture is on disk
  // before the request reads it.
  std::ofstream(png, std::ios::binary) << engine::Texture(6, 3).EncodeToPNG();
  std::shared_ptr<engine::Texture> texture;
  host.StartRoutine(RequestLib::DownloadingToTexture("file://" + png.string(), [&](auto t) { texture = std::move(t); }));
  ASSERT_TRUE(h.RunUntil([&] { return texture != nullptr; }));
  EXPECT_EQ(texture->width(), 6);
}

}  // namespace
