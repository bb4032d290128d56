/*
 * Runs web requests inside a live engine, where the harness steps the frames and a routine awaits
 * the transfer. A small component starts the routine, which downloads to a file and records the
 * outcome in fields the tests poll. The tests cover waiting across frames, state that holds still
 * between frames, and cleanup when the owning object is destroyed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/web/web_request.h"
#include "testing/engine_harness.h"
#include "testing/test_http_server.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using testing_support::ScriptedReply;

class Downloader : public Component {
 public:
  std::string url;
  std::filesystem::path file;
  int framesWaited = 0;
  bool finished = false;
  WebRequest::Result result = WebRequest::Result::InProgress;

 protected:
  void Start() override { StartRoutine(Fetch(url, file)); }

 private:
  // Both parameters are taken by value, so the coroutine frame owns its copies across the
  // co_await.
  Routine Fetch(std::string address, std::filesystem::path target) {
    auto request = std::make_shared<WebRequest>(address);
    request->SetDownloadHandler(std::make_shared<DownloadHandlerFile>(target));
    request->SendWebRequest();
    int sentAt = Time::frameCount();
    co_await request;
    framesWaited = Time::frameCount() - sentAt;
    result = request->result();
    // Set last, so a test that sees it true can read the other two fields.
    finished = true;
  }
};

class WebRequestRoutineTest : public ::testing::Test {
 protected:
  testing_support::TestHttpServer server_;  // outlives the engine and its web service
  testing_support::EngineHarness harness_;
};

TEST_F(WebRequestRoutineTest, ARoutineWaitsForItsRequestAcrossFrames) {
  server_.Script("/video.mp4", ScriptedReply::Chunked(std::string(6000, 'v'), 1000, 30ms));
  auto& downloader = harness_.scene().CreateObject("Downloader").AddComponent<Downloader>();
  // The fields are filled in after AddComponent, which works because Start reads them later, once
  // frames run.
  downloader.url = server_.Url("/video.mp4");
  downloader.file = harness_.dataFolder() / "video.mp4.tmp";

  ASSERT_TRUE(harness_.RunUntil([&] { return downloader.finished; }));
  EXPECT_EQ(downloader.result, WebRequest::Result::Success);
  EXPECT_GT(downloader.framesWaited, 1);
  EXPECT_EQ(std::filesystem::file_size(downloader.file), 6000u);
}

TEST_F(WebRequestRoutineTest, StateChangesOnlyAtTheStartOfAFrame) {
  auto file = harness_.dataFolder() / "note.txt";
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // request reads it.
  std::ofstream(file) << "hello";
  auto request = WebRequest::Get("file://" + file.string());
  request->SendWebRequest();
  // Long enough for the network thread to read five bytes, but no frame runs meanwhile, so the
  // request must still look unfinished.
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(request->IsDone());
  ASSERT_TRUE(harness_.RunUntil([&] { return request->IsDone(); }));
  EXPECT_EQ(request->downloadHandler()->text(), "hello");
}

TEST_F(WebRequestRoutineTest, DestroyingTheOwnerAbortsTheRequestAndRemovesItsFile) {
  // 200 pieces of 500 bytes, 50 ms apart, take about 10 seconds, so the transfer is still running
  // when the object is destroyed.
  server_.Script("/slow", ScriptedReply::Chunked(std::string(100000, 's'), 500, 50ms));
  auto& object = harness_.scene().CreateObject("Downloader");
  auto& downloader = object.AddComponent<Downloader>();
  downloader.url = server_.Url("/slow");
  downloader.file = harness_.dataFolder() / "slow.tmp";
  std::filesystem::create_directories(harness_.dataFolder());

  ASSERT_TRUE(harness_.RunUntil([&] { return std::filesystem::exists(downloader.file); }));
  // Copied because the component, and its field with it, goes away with the object.
  auto file = downloader.file;
  Destroy(object);
  harness_.Step();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(harness_.engine().Extension<WebRequestService>().InFlight(), 0u);
}

}  // namespace
}  // namespace engine
