/*
 * Runs the downloader against a local catalogue backend and a scripted HTTP server, with the file
 * store writing into the harness's data folder. The fixture's listeners turn the downloader's
 * events into strings in one list, so a test can compare their order as well as their number, and
 * the server's request record shows what was fetched. A download call returns before a network
 * transfer is done; RunUntil then drives the harness until a condition holds. Success shows as two
 * end events for the video URL, so most waits count to two.
 */
#include "playback/video_downloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backend/library/content_library.h"
#include "backend/testing/catalogue_fixture.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "foundation/content_downloader.h"
#include "foundation/file_controller.h"
#include "foundation/internet_controller.h"
#include "testing/engine_harness.h"
#include "testing/test_http_server.h"

namespace {

namespace fs = std::filesystem;
using KestrionCommons::Utils::ContentDownloader;
using KestrionCommons::Utils::FileController;
using testing_support::ScriptedReply;

// Storage paths as the test server sees them (it decodes the escaped object name).
const std::string kSdPath = "/o/flamelink/media/cows_sd.mp4";
// The space and the accented letter (C3 A9 in UTF-8) both need escaping in a URL, which the plain
// SD name does not.
const std::string kHdPath = "/o/flamelink/media/cows hd \xc3\xa9.mp4";
const std::string kSubsPath = "/subs/cows.srt";
// Subtitle addresses carry an access token, as storage addresses do; no log line may show it.
const std::string kSubsQuery = "?alt=media&token=subs-secret";

// The small catalogue with subtitles on v1 (v1 has HD and SD files, v2 only HD).
backend_testing::Catalogue CatalogueWithSubtitles(const std::string& subtitlesUrl) {
  auto catalogue = backend_testing::SmallCatalogue();
  for (auto& [path, value] : catalogue) {
    // Paths are the keys of the catalogue; just the English v1 record under videos360 is changed.
    if (path == std::string(backend_testing::kContentRoot) + "videos360") value["en-US"]["v1"]["subtitles"] = subtitlesUrl;
  }
  return catalogue;
}

// The catalogue from the local backend, the media files from a scripted storage server.
class VideoDownloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(backend.started());
    // Default replies. A test that needs a slow or failing file scripts the same path again before
    // it downloads.
    server.Script(kSubsPath, ScriptedReply::Text(200, "1\n00:00:01,000 --> 00:00:02,000\nMoo\n"));
    server.Script(kSdPath, ScriptedReply::Text(200, std::string(5000, 's')));
    server.Script(kHdPath, ScriptedReply::Text(200, std::string(7000, 'h')));
    const std::string base = backend.server().BaseUrl();
    scene = backend_testing::CreateBackendScene(harness.scene(),
                                                {backend.server().DatabaseRoot(), server.Url("/o/"), base + "probe"});
    scene.object->AddComponent<OrvoVRPlayer::Library::OrvoPlayerLibrary>();
    auto& store = harness.scene().CreateObject("store");
    store.AddComponent<ContentDownloader>();
    files = &store.AddComponent<FileController>();
    files->OnFileDownloadStart.AddListener([this](std::string url) { starts.push_back(url); });
    // Created after the store, so that the downloader's Start finds a store to subscribe to.
    downloader = &harness.scene().CreateObject("downloader").AddComponent<VideoDownloader>();
    Listen(*downloader);
    // The record URLs read below exist once the catalogue has loaded, and DownloadVideo refuses
    // while the probe is offline, so both are awaited.
    ASSERT_TRUE(harness.RunUntil([this] { return scene.client->isInitialized && scene.probe->IsOnline(); }));
    sdUrl = *scene.client->videosCollection.Find("v1")->get()->SDUrl();
    hdUrl = *scene.client->videosCollection.Find("v1")->get()->HDUrl();
    subsUrl = server.Url(kSubsPath + kSubsQuery);
  }

  void Listen(VideoDownloader& d) {
    d.OnDownloadStarted.AddListener([this] { events.push_back("started"); });
    d.OnDownloadEnded.AddListener([this](std::string url) { events.push_back("ended " + url); });
    d.OnDownloadError.AddListener([this] { events.push_back("error"); });
    d.OnVideoDeleted.AddListener([this] { events.push_back("deleted"); });
    d.OnNotifyProgress.AddListener([this](std::shared_ptr<VideoDownloader::Video> v, float p) {
      // The id shows which video a report was assigned to, which the store's own URL-based report
      // does not say.
      progress.push_back(*v->id);
      EXPECT_TRUE(p >= 0 && p <= 1) << p;
    });
    d.OnNotifyDownloadSpeed.AddListener(
        [this](std::shared_ptr<VideoDownloader::Video> v, std::string s) { speeds.push_back(*v->id + " " + s); });
  }

  int Count(const std::string& event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }
  // File downloads only: the catalogue client also reads the storage metadata of every video file.
  size_t RequestsFor(const std::string& path) const {
    // A metadata read has the same path as the download but lacks alt=media, so the query tells
    // them apart. The subtitle path is counted whatever its query.
    const auto all = server.Requests();
    return static_cast<size_t>(std::count_if(all.begin(), all.end(), [&](const auto& r) {
      return r.path == path && (path == kSubsPath || r.query.find("alt=media") != std::string::npos);
    }));
  }
  // Rebuilds the name the store gives a file: the cache key of its URL as a number, then the
  // extension.
  fs::path Stored(const std::string& url, const char* ext) const {
    return harness.dataFolder() / "files" / (std::to_string(FileController::GetFileCacheKey(url)) + ext);
  }
  // Puts a file into the store without the downloader. A failure sets done too, so the wait ends
  // either way and it is up to the calling test to notice a missing file.
  void Store(const std::string& url, const char* extension) {
    bool done = false;
    files->GetFileFromUrl(url, [&] { done = true; }, [&](std::string) { done = true; }, extension, false);
    ASSERT_TRUE(harness.RunUntil([&] { return done; }));
  }
  // An event already in the list satisfies this at once, so it suits first occurrences; repeated
  // ones are awaited through Count.
  bool RunUntilEvent(const std::string& event) {
    return harness.RunUntil([&] { return std::find(events.begin(), events.end(), event) != events.end(); });
  }

  // Members are built in this order and destroyed in reverse: the backend's initialiser needs the
  // server's address for the subtitles, and the harness with its scene goes before the servers it
  // talks to.
  testing_support::TestHttpServer server;
  backend_testing::LocalBackend backend{CatalogueWithSubtitles(server.Url(kSubsPath + kSubsQuery))};
  testing_support::EngineHarness harness;
  backend_testing::BackendScene scene;
  FileController* files = nullptr;
  VideoDownloader* downloader = nullptr;
  std::string sdUrl, hdUrl, subsUrl;
  std::vector<std::string> events, progress, speeds, starts;
};

TEST_F(VideoDownloaderTest, DownloadsTheFileAndFreshSubtitlesAndRelaysProgressPerVideo) {
  // A stored subtitle copy is fetched again; a slow video file reports progress about once a second.
  Store(subsUrl, ".srt");
  // The preparatory download was reported as well; its start and its relayed end must not enter
  // the comparisons below.
  starts.clear();
  events.clear();
  // Ten chunks of 6000 bytes, 250 ms apart, take about 2.5 s, enough for two progress reports.
  server.Script(kSdPath, ScriptedReply::Chunked(std::string(60000, 's'), 6000, std::chrono::milliseconds(250)));

  downloader->DownloadVideo("v1", false);
  // Both starts are raised inside the call, before the harness takes a step, and the subtitles
  // come first.
  EXPECT_EQ(starts, (std::vector<std::string>{subsUrl, sdUrl}));
  EXPECT_EQ(events, std::vector<std::string>{"started"});
  EXPECT_TRUE(downloader->downloadingIds.contains(sdUrl));
  EXPECT_TRUE(downloader->IsVideoDownloading("v1", false));
  EXPECT_FALSE(downloader->IsVideoDownloading("v1", true));
  EXPECT_FALSE(downloader->IsVideoDownloaded("v1", false));

  // The completion callback raises the second end and then erases the map entry, so after this
  // wait the map and the store are settled.
  ASSERT_TRUE(harness.RunUntil([&] { return Count("ended " + sdUrl) == 2; }));
  // One request from the preparation and one from DownloadVideo: the stored copy did not spare the
  // second.
  EXPECT_EQ(RequestsFor(kSubsPath), 2u);
  EXPECT_EQ(Count("ended " + subsUrl), 1);  // the subtitles' end is relayed, their progress is not
  EXPECT_GE(progress.size(), 2u);
  EXPECT_TRUE(std::all_of(progress.begin(), progress.end(), [](const auto& id) { return id == "v1"; }));
  EXPECT_FALSE(speeds.empty());
  for (const auto& s : speeds) EXPECT_TRUE(s.starts_with("v1 ")) << s;
  EXPECT_TRUE(downloader->downloadingIds.empty());
  EXPECT_TRUE(downloader->IsVideoDownloaded("v1", false));
  EXPECT_FALSE(downloader->IsVideoDownloading("v1", false));
  EXPECT_EQ(fs::file_size(Stored(sdUrl, ".mp4")), 60000u);
  EXPECT_TRUE(fs::exists(Stored(subsUrl, ".srt")));
  EXPECT_TRUE(harness.Log().Contains("subs downloaded " + engine::Log::Url(subsUrl)));
  EXPECT_TRUE(harness.Log().Contains("Download ended " + engine::Log::Url(sdUrl)));
  EXPECT_FALSE(harness.Log().Contains("?"));  // storage queries carry tokens
}

// The name's spaces travel as "%20" (a "+" would be a plus sign to the storage service), so the
// relayed end and the completion both name the one address.
TEST_F(VideoDownloaderTest, TheRelayedEndAndTheCompletionNameTheEscapedUrl) {
  EXPECT_NE(hdUrl.find("cows%20hd%20"), std::string::npos) << hdUrl;
  // This overload takes the record but passes on just its id, so the record is looked up again.
  downloader->DownloadVideo(**scene.client->videosCollection.Find("v1"), true);
  ASSERT_TRUE(harness.RunUntil([&] { return Count("ended " + hdUrl) == 2; }));
  EXPECT_TRUE(downloader->IsVideoDownloaded("v1", true));
}

TEST_F(VideoDownloaderTest, AStoredVideoEndsTwiceBeforeItStarts) {
  Store(sdUrl, ".mp4");
  events.clear();
  // The preparation has already requested the file, so the comparison is with this figure and not
  // with zero.
  const size_t before = RequestsFor(kSdPath);
  downloader->DownloadVideo("v1", false);
  // No harness step lies between the call and this check: the stored file completes within
  // DownloadVideo, before it gets to OnDownloadStarted.
  EXPECT_EQ(events, (std::vector<std::string>{"ended " + sdUrl, "ended " + sdUrl, "started"}));
  EXPECT_TRUE(downloader->downloadingIds.empty());
  // The subtitles are still fetched, even though the video needs no transfer.
  ASSERT_TRUE(RunUntilEvent("ended " + subsUrl));
  EXPECT_EQ(RequestsFor(kSdPath), before);
}

TEST_F(VideoDownloaderTest, ASecondRequestWhileQueuedOnlyLogs) {
  // Ten chunks at 50 ms take about half a second, so the first transfer is still queued when the
  // second call comes.
  server.Script(kSdPath, ScriptedReply::Chunked(std::string(20000, 's'), 2000, std::chrono::milliseconds(50)));
  downloader->DownloadVideo("v1", false);
  downloader->DownloadVideo("v1", false);
  EXPECT_TRUE(harness.Log().Contains("Video In Queue"));
  EXPECT_EQ(Count("started"), 1);
  ASSERT_TRUE(harness.RunUntil([&] { return Count("ended " + sdUrl) == 2; }));
  EXPECT_EQ(RequestsFor(kSdPath), 1u);
  // The second call returned before it asked for either file; the subtitles would otherwise have
  // been fetched twice.
  EXPECT_EQ(RequestsFor(kSubsPath), 1u);
}

TEST_F(VideoDownloaderTest, RequestsThatCannotStartQueueNothing) {
  int internetNeeded = 0;
  scene.probe->InternetNeededOnActivity.AddListener([&] { ++internetNeeded; });
  // Each row stops DownloadVideo at a different check: no record, no SD file, no connection. A
  // null log marks the refusal that writes no message.
  struct Case {
    const char* id;
    bool isHD;
    bool offline;
    const char* log;
  } cases[] = {
      {"missing", true, false, nullptr},
      {"v2", false, false, "video has no url selected: ISHD False"},
      {"v1", true, true, "No internet Please connect to the internet to continue"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    if (c.offline) {
      // Nothing is expected to answer on this loopback port, so the probe goes offline. The
      // address is not restored, and a row placed after this one would run offline too.
      scene.probe->ProbeUrl = "http://127.0.0.1:1/";
      ASSERT_TRUE(harness.RunUntil([&] { return !scene.probe->IsOnline(); }));
    }
    // Cleared so that a message from an earlier row cannot satisfy this one.
    harness.Log().Clear();
    downloader->DownloadVideo(c.id, c.isHD);
    // A few steps give a download queued by mistake the time to show itself.
    harness.Step(3);
    if (c.log) {
      EXPECT_TRUE(harness.Log().Contains(c.log)) << harness.Log().Joined();
    }
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(downloader->downloadingIds.empty());
    EXPECT_TRUE(files->filesQueue.empty());
    EXPECT_FALSE(downloader->IsVideoDownloading(c.id, c.isHD));
    EXPECT_FALSE(downloader->IsVideoDownloaded(c.id, c.isHD));
  }
  // Raised for the offline row alone, since the other two return before they ask for a connection.
  EXPECT_EQ(internetNeeded, 1);
  EXPECT_EQ(RequestsFor(kSdPath) + RequestsFor(kHdPath) + RequestsFor(kSubsPath), 0u);
  downloader->ExecuteDelete("missing", true);
  EXPECT_TRUE(events.empty());
}

TEST_F(VideoDownloaderTest, AFailedVideoFileReportsAnErrorAndAFailedSubtitleOnlyLogs) {
  // The HD file keeps its good reply, so this part shows a subtitle failure beside a successful
  // video.
  server.Script(kSubsPath, ScriptedReply::Text(404, ""));
  downloader->DownloadVideo("v1", true);
  ASSERT_TRUE(harness.RunUntil([&] { return Count("ended " + hdUrl) == 2; }));
  EXPECT_TRUE(harness.Log().Contains("error subs download " + engine::Log::Url(subsUrl)));
  EXPECT_FALSE(harness.Log().Contains("subs-secret")) << harness.Log().Joined();
  EXPECT_EQ(Count("error"), 0);

  // Now the video file fails as well. The subtitles still answer 404, which raises no event, so
  // the error awaited below comes from the video.
  server.Script(kSdPath, ScriptedReply::Text(404, ""));
  downloader->DownloadVideo("v1", false);
  ASSERT_TRUE(RunUntilEvent("error"));
  EXPECT_TRUE(harness.Log().Contains("Error downloading " + engine::Log::Url(sdUrl)));
  EXPECT_TRUE(downloader->downloadingIds.empty());
  EXPECT_FALSE(downloader->IsVideoDownloaded("v1", false));
  // A failed file gives no end event, neither relayed from the store nor raised by a callback.
  EXPECT_EQ(Count("ended " + sdUrl), 0);
}

TEST_F(VideoDownloaderTest, DeleteRemovesTheVideoFileAndKeepsTheSubtitles) {
  downloader->DownloadVideo("v1", false);
  // The subtitles are awaited too, because the last check needs their file on disk.
  ASSERT_TRUE(harness.RunUntil([&] { return Count("ended " + sdUrl) == 2 && Count("ended " + subsUrl) == 1; }));
  ASSERT_TRUE(fs::exists(Stored(sdUrl, ".mp4")));
  events.clear();
  for (int i = 0; i < 2; ++i) downloader->ExecuteDelete("v1", false);  // the second finds nothing stored
  EXPECT_EQ(events, (std::vector<std::string>{"deleted", "deleted"}));
  EXPECT_FALSE(fs::exists(Stored(sdUrl, ".mp4")));
  EXPECT_FALSE(downloader->IsVideoDownloaded("v1", false));
  EXPECT_TRUE(fs::exists(Stored(subsUrl, ".srt")));
}

TEST_F(VideoDownloaderTest, ASecondDownloaderGoesAndAGoneOneIsNotCalledBack) {
  auto& second = harness.scene().CreateObject("second");
  // Tells later whether the object still lives, which the plain reference cannot do once it is
  // destroyed.
  const engine::Ref<engine::SceneObject> secondRef(second);
  second.AddComponent<VideoDownloader>();
  harness.Step();
  EXPECT_FALSE(secondRef.IsAlive());
  EXPECT_EQ(VideoDownloader::Instance(), downloader);

  server.Script(kSdPath, ScriptedReply::Chunked(std::string(20000, 's'), 2000, std::chrono::milliseconds(50)));
  downloader->DownloadVideo("v1", false);
  // The transfer is still running, and the store sits on another object, so it carries on without
  // the downloader.
  engine::Destroy(downloader->sceneObject());
  harness.Step();
  EXPECT_EQ(VideoDownloader::Instance(), nullptr);
  bool stored = false;
  // With the downloader gone, the end of the transfer has to be read from the store itself.
  files->OnAnyFileChangedEvent.AddListener([&] { stored = files->HasFileInPrefs(sdUrl); });
  ASSERT_TRUE(harness.RunUntil([&] { return stored && !files->IsFileInQueue(sdUrl); }));
  // Two more steps would let a late callback add its event before the list is compared.
  harness.Step(2);
  EXPECT_EQ(events, std::vector<std::string>{"started"});
}

}  // namespace
