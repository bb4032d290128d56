/*
 * Runs ImageManager in an engine harness against a local HTTP server whose replies are scripted
 * per path. A test asks for pictures, steps frames until the answers are in, and then checks four
 * things as needed: the callbacks, the files in the cache folder, the number of requests the
 * server saw, and the busy register's events, kept in order as "+" and "-". Fetch covers the
 * common case of one texture request followed to its answer.
 */
#include "foundation/image_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/web/web_request.h"
#include "foundation/remote_task_status.h"
#include "foundation/utf16.h"
#include "testing/engine_harness.h"
#include "testing/test_http_server.h"

namespace {

namespace fs = std::filesystem;
using KestrionCommons::Utils::ImageManager;
using KestrionCommons::Utils::RemoteTaskStatus;
using testing_support::ScriptedReply;

// Tests give their pictures different sizes, so the width alone shows which one came back.
std::string Png(int width, int height) { return engine::Texture(width, height).EncodeToPNG(); }

// Gives each test its own server, harness and ImageManager, and records the busy register's events
// in busy.
class ImageManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The register is static and outlives a test, so entries left by an earlier one are dropped
    // before listening begins.
    RemoteTaskStatus::remoteTasks.clear();
    started = RemoteTaskStatus::RemoteTaskStared.AddListener([this] { busy.push_back("+"); });
    ended = RemoteTaskStatus::RemoteTaskEnded.AddListener([this] { busy.push_back("-"); });
    images = &harness.scene().CreateObject("images").AddComponent<ImageManager>();
  }
  void TearDown() override {
    // The listeners capture this fixture, so they must be gone before it is destroyed.
    RemoteTaskStatus::RemoteTaskStared.RemoveListener(started);
    RemoteTaskStatus::RemoteTaskEnded.RemoveListener(ended);
  }

  // Hashes the URL exactly as given, which is also how the component names its files.
  fs::path CacheFile(const std::string& url) const {
    return harness.dataFolder() / "cache" / std::to_string(orvo::utf16::StringHash(url));
  }

  // Asks for a texture and runs frames until an answer came.
  void Fetch(const std::string& url) {
    // Earlier results are cleared, so what a test reads afterwards belongs to this request alone.
    texture.reset();
    failure.clear();
    bool answered = false;
    images->GetImageFromUrl(
        url, [&](ImageManager::TexturePtr t) { texture = std::move(t), answered = true; },
        [&](std::string message) { failure = std::move(message), answered = true; });
    // The callback may already have run inside the call, as for a cached picture or an empty URL.
    // A failed assertion here leaves only Fetch, so tests check texture or failure themselves.
    ASSERT_TRUE(harness.RunUntil([&] { return answered; }));
  }

  testing_support::TestHttpServer server;
  // Declared after the server and therefore destroyed before it, so the component never outlives
  // the server it talks to.
  testing_support::EngineHarness harness;
  ImageManager* images = nullptr;
  ImageManager::TexturePtr texture;
  std::string failure;
  std::vector<std::string> busy;
  ListenerToken started, ended;
};

TEST_F(ImageManagerTest, DownloadsOnceThenAnswersFromTheCache) {
  server.Script("/t.png", ScriptedReply::Text(200, Png(3, 2)));
  const std::string url = server.Url("/t.png");
  Fetch(url);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 3);
  EXPECT_TRUE(images->IsFileCached(url));
  EXPECT_EQ(busy, (std::vector<std::string>{"+", "-"}));

  busy.clear();
  ImageManager::SpritePtr sprite;
  // Asks for a sprite although the file came from a texture request: the cache holds the
  // downloaded bytes, which serve both forms.
  images->GetImageFromUrl(url, [&](ImageManager::SpritePtr s) { sprite = std::move(s); }, nullptr);
  ASSERT_TRUE(sprite);  // before the call returned
  EXPECT_EQ(sprite->rect().width, 3);
  EXPECT_EQ(sprite->pivot().x, 0.0f);
  EXPECT_EQ(server.RequestCount(), 1u);
  EXPECT_TRUE(busy.empty());
}

// The component's list still holds the key after the file is removed. The read then fails, the key
// is taken off the list and the same request goes on to a download, which makes the second request
// at the server.
TEST_F(ImageManagerTest, ACacheClearedBehindItsBackIsFetchedAgain) {
  server.Script("/c.png", ScriptedReply::Text(200, Png(4, 1)));
  const std::string url = server.Url("/c.png");
  Fetch(url);
  ASSERT_TRUE(texture);
  fs::remove(CacheFile(url));  // as the file store's cache clearing does
  EXPECT_FALSE(images->IsFileCached(url));
  Fetch(url);
  ASSERT_TRUE(texture) << failure;
  EXPECT_EQ(texture->width(), 4);
  EXPECT_EQ(server.RequestCount(), 2u);
  EXPECT_TRUE(fs::exists(CacheFile(url)));
}

// The server is scripted with a space in the path, which is what "%20" stands for, so the fetch
// succeeds only if the plus was replaced. The file name must still come from the URL with the
// plus.
TEST_F(ImageManagerTest, PlusUrlIsFetchedWithPercentTwentyAndCachedUnderItsOwnHash) {
  server.Script("/a b.png", ScriptedReply::Text(200, Png(1, 1)));
  const std::string url = server.Url("/a+b.png");
  Fetch(url);
  ASSERT_TRUE(texture) << failure;
  EXPECT_TRUE(fs::exists(CacheFile(url)));
  EXPECT_FALSE(fs::exists(CacheFile(server.Url("/a%20b.png"))));
}

// Three ways to fail: a 404 status, a connection cut after 10 bytes, and a complete reply that is
// no picture. The last one is written to the cache first and deleted when reading it back does not
// decode. Each must give one start and one end.
TEST_F(ImageManagerTest, FailuresLeaveNoCacheFile) {
  server.Script("/bad.png", ScriptedReply::Text(200, "not a picture"));
  server.Script("/gone.png", ScriptedReply::Text(404, "missing"));
  server.Script("/cut.png", ScriptedReply::DropAfter(Png(64, 64), 10));
  for (const char* path : {"/gone.png", "/cut.png", "/bad.png"}) {
    SCOPED_TRACE(path);
    const std::string url = server.Url(path);
    busy.clear();
    Fetch(url);
    EXPECT_FALSE(texture);
    EXPECT_FALSE(failure.empty());
    EXPECT_FALSE(fs::exists(CacheFile(url)));
    EXPECT_EQ(busy, (std::vector<std::string>{"+", "-"}));
  }
  // A second request for the same URL goes out again, since a failure is not remembered; its text
  // is the prefix followed by the server's status line.
  Fetch(server.Url("/gone.png"));
  EXPECT_EQ(failure, "Error downloading HTTP/1.1 404 Not Found");
}

TEST_F(ImageManagerTest, UndecodableCachedFileIsDeletedAndReported) {
  const std::string url = server.Url("/stale.png");
  fs::create_directories(CacheFile(url).parent_path());
  // Written before the component's first question, so its listing of the folder picks this file
  // up. The temporary stream closes at the end of the statement, so the content is on disk before
  // Fetch.
  std::ofstream(CacheFile(url)) << "half a png";
  Fetch(url);
  EXPECT_FALSE(texture);
  EXPECT_FALSE(failure.empty());
  EXPECT_FALSE(fs::exists(CacheFile(url)));
  EXPECT_EQ(server.RequestCount(), 0u);
}

// The request is turned down before Download, so the register hears of neither a start nor an end.
TEST_F(ImageManagerTest, EmptyUrlCallsTheFailureCallback) {
  Fetch("");
  EXPECT_EQ(failure, "Null or empty image URL.");
  EXPECT_TRUE(harness.Log().Contains("Null or empty image URL."));
  EXPECT_TRUE(busy.empty());
}

TEST_F(ImageManagerTest, TwoRequestsInOneFrameBothDownload) {
  server.Script("/slow.png", [](const testing_support::RecordedRequest&) {
    auto reply = ScriptedReply::Text(200, Png(2, 2));
    // The delay keeps the first download from finishing before the second request is made.
    reply.delay = std::chrono::milliseconds(50);
    return reply;
  });
  const std::string url = server.Url("/slow.png");
  int answers = 0;
  // No frame runs between the two calls, so no file exists yet for the second to use. Requests for
  // one URL are not merged: each downloads and each is answered.
  for (int i = 0; i < 2; ++i) images->GetImageFromUrl(url, [&](ImageManager::TexturePtr t) { answers += t ? 1 : 0; }, nullptr);
  ASSERT_TRUE(harness.RunUntil([&] { return answers == 2; }));
  EXPECT_EQ(server.RequestCount(), 2u);
  // One entry for both: the first end empties the register while the second download may still run.
  EXPECT_EQ(busy, (std::vector<std::string>{"+", "+", "-", "-"}));
}

// The queue takes one item per frame and saves what it downloads, so the third request, for the
// first URL again, is served from disk and the server's count stays at 2.
TEST_F(ImageManagerTest, QueuedFormStartsOnePerFrame) {
  server.Script("/q1.png", ScriptedReply::Text(200, Png(1, 1)));
  server.Script("/q2.png", ScriptedReply::Text(200, Png(2, 1)));
  std::vector<int> widths;
  // A null texture is recorded as width 0, so a failed decode would still count as an answer.
  auto record = [&](ImageManager::TexturePtr t) { widths.push_back(t ? t->width() : 0); };
  images->RequestImage(server.Url("/q1.png"), nullptr, record);
  images->RequestImage(server.Url("/q2.png"), nullptr, record);
  EXPECT_EQ(server.RequestCount(), 0u);  // the first item starts inside this call, its request with the frame
  ASSERT_TRUE(harness.RunUntil([&] { return widths.size() == 2; }));
  images->RequestImage(server.Url("/q1.png"), nullptr, record);
  // The loop is waiting for its next frame when the item is queued, so the answer needs a step
  // even though the file is cached.
  harness.Step(2);
  EXPECT_EQ(widths.size(), 3u);
  EXPECT_EQ(server.RequestCount(), 2u);
  EXPECT_TRUE(busy.empty());
}

TEST_F(ImageManagerTest, PendingPicturesLastUntilEveryAnswerWasGiven) {
  server.Script("/p1.png", ScriptedReply::Text(200, Png(1, 1)));
  server.Script("/p2.png", ScriptedReply::Text(200, Png(2, 1)));
  server.Script("/p3.png", ScriptedReply::Text(404, "missing"));
  Fetch(server.Url("/p1.png"));  // cached: answered within the call, never pending
  std::vector<std::string> answers;
  images->GetImageFromUrl(server.Url("/p1.png"), [&](ImageManager::TexturePtr) { answers.push_back("cached"); }, nullptr);
  EXPECT_EQ(images->PendingPictures(), 0u);
  images->GetImageFromUrl(server.Url("/p2.png"), [&](ImageManager::TexturePtr) { answers.push_back("downloaded"); }, nullptr);
  images->GetImageFromUrl(server.Url("/p3.png"), [](ImageManager::TexturePtr) {}, [&](std::string) { answers.push_back("failed"); });
  images->RequestImage(server.Url("/p2.png"), nullptr, [&](ImageManager::TexturePtr t) { answers.push_back(t ? "queued" : "none"); });
  images->RequestImage(server.Url("/p3.png"), nullptr, [&](ImageManager::TexturePtr) { answers.push_back("queued failure"); });
  // Two direct downloads are running; the first queued item has already been taken up by the loop
  // and counts as a queued download, and the second is still in the queue: 2 + 1 + 1 = 4.
  EXPECT_EQ(images->PendingPictures(), 4u);
  ASSERT_TRUE(harness.RunUntil([&] { return images->PendingPictures() == 0; }));
  // Sorted because the order in which the downloads finish is not fixed.
  std::sort(answers.begin(), answers.end());
  // The queued failure has no callback to call; it still stops being pending.
  EXPECT_EQ(answers, (std::vector<std::string>{"cached", "downloaded", "failed", "queued"}));
}

// Asks for 35 pictures, 3 more than may run at once. The checks before the first frame see 32 in
// flight, while all 35 are pending and busy.
TEST_F(ImageManagerTest, AGalleryOfPicturesDownloadsAFewAtATime) {
  constexpr std::size_t kAsked = ImageManager::kDownloadsAtOnce + 3;
  std::size_t answered = 0;
  for (std::size_t i = 0; i < kAsked; ++i) {
    // Each picture has its own path, because the register keeps one entry for requests that share
    // a URL.
    const std::string path = "/g" + std::to_string(i) + ".png";
    server.Script(path, ScriptedReply::Text(200, Png(1, 1)));
    images->GetImageFromUrl(server.Url(path), [&answered](ImageManager::TexturePtr t) { answered += t ? 1 : 0; }, nullptr);
  }
  EXPECT_EQ(engine::WebRequestService::Current().InFlight(), ImageManager::kDownloadsAtOnce);
  EXPECT_EQ(images->PendingPictures(), kAsked);
  EXPECT_EQ(RemoteTaskStatus::remoteTasks.size(), kAsked);  // every one is busy from the moment it is asked
  ASSERT_TRUE(harness.RunUntil([&] { return answered == kAsked; }));
  EXPECT_EQ(server.RequestCount(), kAsked);
  EXPECT_EQ(images->PendingPictures(), 0u);
  EXPECT_TRUE(RemoteTaskStatus::remoteTasks.empty());
}

TEST_F(ImageManagerTest, DestroyedMidDownloadEndsTheTasks) {
  // One download more than run at once: the last one waits its turn when the component goes.
  constexpr std::size_t kAsked = ImageManager::kDownloadsAtOnce + 1;
  for (std::size_t i = 0; i < kAsked; ++i) {
    const std::string path = "/never" + std::to_string(i) + ".png";
    // These replies never come, so the ends seen below can only come from destroying the
    // component.
    server.Script(path, ScriptedReply::Never());
    images->GetImageFromUrl(server.Url(path), [](ImageManager::TexturePtr) {}, nullptr);
  }
  ASSERT_TRUE(server.WaitForRequests(1) || harness.RunUntil([&] { return server.RequestCount() == 1; }));
  // Destroys at once, so OnDestroy has run and both lists have been reported as ended before the
  // next line.
  engine::DestroyImmediate(images->sceneObject());
  EXPECT_TRUE(RemoteTaskStatus::remoteTasks.empty());
  // 33 starts, then a single end, since the event is raised for the last URL to leave the register
  // and not for each one.
  std::vector<std::string> expected(kAsked, "+");
  expected.push_back("-");  // the register says it ended once it is empty
  EXPECT_EQ(busy, expected);
  EXPECT_EQ(engine::WebRequestService::Current().InFlight(), 0u);
}

}  // namespace
