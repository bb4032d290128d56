/*
 * Runs the file store and its downloader against a local scripted HTTP server and a data folder on
 * disk, checking file contents, index entries, event order and log lines. The fixture puts both
 * components on one scene object and records store and busy events in a single list, so a test can
 * compare whole sequences. Fetch drives frames until a callback answers; tests that look at a
 * transfer midway call the store or the downloader directly and run the frames themselves.
 */
#include "foundation/file_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/services/file_io.h"
#include "engine/services/preferences.h"
#include "engine/core/scene.h"
#include "engine/web/web_request.h"
#include "foundation/content_downloader.h"
#include "foundation/remote_task_status.h"
#include "foundation/utf16.h"
#include "testing/engine_harness.h"
#include "testing/test_http_server.h"

namespace {

namespace fs = std::filesystem;
using KestrionCommons::Utils::ContentDownloader;
using KestrionCommons::Utils::FileController;
using KestrionCommons::Utils::RemoteTaskStatus;
using testing_support::ScriptedReply;

// An absent file gives an empty string, so comparing with a non-empty body also proves that the
// file exists.
std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

class FileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The busy register is static and may hold tasks left by an earlier test in the same process.
    RemoteTaskStatus::remoteTasks.clear();
    busyStarted = RemoteTaskStatus::RemoteTaskStared.AddListener([this] { events.push_back("busy+"); });
    busyEnded = RemoteTaskStatus::RemoteTaskEnded.AddListener([this] { events.push_back("busy-"); });
    Build();
  }
  // The busy listeners capture the fixture but sit on static events. `events` is destroyed before
  // the harness, so a store that ends its tasks during the harness's destruction would write into
  // a dead vector if they were still attached.
  void TearDown() override {
    RemoteTaskStatus::RemoteTaskStared.RemoveListener(busyStarted);
    RemoteTaskStatus::RemoteTaskEnded.RemoveListener(busyEnded);
  }

  // The restart test calls this a second time, so that `store` points to a component of the new
  // run. The busy listeners are added in SetUp instead, because their events are static and do not
  // belong to the store built here.
  void Build() {
    auto& object = harness.scene().CreateObject("store");
    object.AddComponent<ContentDownloader>();
    store = &object.AddComponent<FileController>();
    store->OnFileDownloadStart.AddListener([this](std::string u) { events.push_back("start " + u); });
    store->OnFileDownloadEnd.AddListener([this](std::string u) { events.push_back("end " + u); });
    store->OnFileDeleted.AddListener([this](std::string u) { events.push_back("deleted " + u); });
    store->OnAnyFileChangedEvent.AddListener([this] { events.push_back("any"); });
    store->OnNotifyProgress.AddListener([this](std::string u, float) { progressUrls.push_back(u); });
    store->OnNotifyDownloadSpeed.AddListener([this](std::string u, std::string s) { speeds.push_back(u + "|" + s); });
  }

  // Asks for the file and runs frames until the store answered.
  void Fetch(const std::string& url, bool overrideLocal = false, std::string extension = ".mp4") {
    // Without the reset, the answer to an earlier fetch would end the wait at once.
    done = false;
    store->GetFileFromUrl(
        url, [this] { events.push_back("ok"), done = true; },
        [this](std::string u) { events.push_back("error " + u), done = true; }, std::move(extension), overrideLocal);
    // A failed ASSERT leaves only this helper; the calling test goes on. The store ends the busy
    // task right after either callback, so tests expect "busy-" as the last event once the wait is
    // over.
    ASSERT_TRUE(harness.RunUntil([this] { return done; }));
  }

  fs::path Files() const { return harness.dataFolder() / "files"; }
  // Builds the path from the key without asking the store, so a change in how the store names its
  // files shows up as a failure.
  fs::path Stored(const std::string& url, const std::string& ext = ".mp4") const {
    return Files() / (std::to_string(FileController::GetFileCacheKey(url)) + ext);
  }
  bool TempIsEmpty() const { return !fs::exists(Files() / "temp") || fs::is_empty(Files() / "temp"); }

  // Declared before the harness and therefore destroyed after it, so the server is still there
  // while the components shut down.
  testing_support::TestHttpServer server;
  testing_support::EngineHarness harness;
  FileController* store = nullptr;
  std::vector<std::string> events;
  std::vector<std::string> progressUrls;
  std::vector<std::string> speeds;
  bool done = false;
  ListenerToken busyStarted, busyEnded;
};

// Stored files and index entries are found by these numbers, so a changed hash would lose track of
// whatever was saved under the old ones. The cases cover the empty URL, keys of both signs and a
// non-ASCII letter given as two UTF-8 bytes.
TEST(FileStoreKeys, UrlKeysAndFileNames) {
  EXPECT_EQ(FileController::GetFileCacheKey(""), 0);
  EXPECT_EQ(FileController::GetFileCacheKey("abc"), 1099313834);
  EXPECT_EQ(FileController::GetFileCacheKey("abcd"), -1664220650);
  EXPECT_EQ(FileController::GetFileCacheKey("http://127.0.0.1/v/vid\xC3\xA9o 1.mp4"), -1777410192);
  testing_support::EngineHarness harness;
  const std::string data = harness.dataFolder().string();
  EXPECT_EQ(ContentDownloader::DataFilePath("abcd", ".mp4"), data + "/files/-1664220650.mp4");
  EXPECT_EQ(ContentDownloader::ContentPath("", ".srt"), data + "/files/temp/0.srt");
}

TEST_F(FileStoreTest, DownloadStoresIndexesAndReports) {
  const std::string body(300000, 'v');
  // Ten pieces of 30000 bytes, 150 ms apart, stretch the transfer beyond one second, which the two
  // progress notifications expected below need.
  server.Script("/v/a.mp4", ScriptedReply::Chunked(body, 30000, std::chrono::milliseconds(150)));
  // The query belongs to the URL and so to its key, although the reply is scripted for the path
  // alone.
  const std::string url = server.Url("/v/a.mp4?alt=media");
  store->GetFileFromUrl(url, [this] { events.push_back("ok"), done = true; }, nullptr, ".mp4", false);
  EXPECT_TRUE(store->IsFileInQueue(url));
  EXPECT_TRUE(store->IsDownloading());
  ASSERT_TRUE(harness.RunUntil([this] { return done; }));

  EXPECT_EQ(ReadAll(Stored(url)), body);
  EXPECT_TRUE(TempIsEmpty());
  EXPECT_TRUE(store->HasFileInPrefs(url));
  EXPECT_EQ(engine::Preferences::GetString(std::to_string(FileController::GetFileCacheKey(url))), url);
  EXPECT_EQ(store->GetPathToFileFromUrl(url, ".mp4"), Stored(url).string());
  EXPECT_FALSE(store->IsFileInQueue(url));
  EXPECT_FALSE(store->IsDownloading());
  EXPECT_TRUE(RemoteTaskStatus::remoteTasks.empty());
  // No "deleted" appears because nothing was stored before. "end" and the second "any" come from
  // Completed; "ok" and "busy-" follow from the routine that waits for the end of the frame.
  EXPECT_EQ(events, (std::vector<std::string>{"busy+", "start " + url, "any", "end " + url, "any", "ok", "busy-"}));
  ASSERT_GE(progressUrls.size(), 2u);  // right after sending, then once a second
  EXPECT_EQ(progressUrls[0], url);
  for (const auto& s : speeds) EXPECT_TRUE(s.starts_with(url + "| ") && s.ends_with(" Mbs/s")) << s;
}

// The raw URL is used for the request, the key, the index and the progress events; only the end
// event and the error callback receive the form with "%20".
TEST_F(FileStoreTest, PlusUrlKeepsItsKeyAndShowsPercentTwenty) {
  server.Script("/v/a+b.mp4", ScriptedReply::Text(200, "plus"));
  const std::string url = server.Url("/v/a+b.mp4");
  const std::string display = server.Url("/v/a%20b.mp4");
  Fetch(url);
  EXPECT_EQ(ReadAll(Stored(url)), "plus");
  EXPECT_EQ(server.Requests().back().path, "/v/a+b.mp4");
  EXPECT_TRUE(store->HasFileInPrefs(url));
  // The list is "busy+", "start", "any", "end", "any", "ok", "busy-", so the start is at index 1
  // and the end at index 3.
  EXPECT_EQ(events[1], "start " + url);
  EXPECT_EQ(events[3], "end " + display);
  EXPECT_EQ(progressUrls.at(0), url);

  events.clear();
  // No reply is scripted for this path, so the download fails and the display URL arrives through
  // the error callback.
  const std::string missing = server.Url("/v/x+y.mp4");
  Fetch(missing);
  EXPECT_EQ(events.back(), "busy-");
  EXPECT_EQ(events[events.size() - 2], "error " + server.Url("/v/x%20y.mp4"));
}

// Covers an unscripted path, a refusal with a body, a connection dropped after 1000 of 200000
// bytes and one that goes silent at the same point. Each must leave no stored file, temporary
// file, index entry, queue item or busy task.
TEST_F(FileStoreTest, FailedTransfersLeaveNothing) {
  // The stalled case ends only through the low speed limit; one second keeps that wait short.
  engine::WebRequestService::Current().SetSettings({.lowSpeedTime = std::chrono::seconds(1)});
  const std::string body(200000, 'b');
  server.Script("/dropped", ScriptedReply::DropAfter(body, 1000));
  server.Script("/stalled", ScriptedReply::StallAfter(body, 1000));
  server.Script("/denied", ScriptedReply::Text(403, "no access"));
  for (const char* path : {"/missing", "/denied", "/dropped", "/stalled"}) {
    SCOPED_TRACE(path);
    const std::string url = server.Url(path);
    events.clear();
    // Cleared for each path, or the log lines of the previous failure would satisfy the checks
    // below.
    harness.Log().Clear();
    Fetch(url);
    EXPECT_EQ(events.back(), "busy-");
    EXPECT_EQ(events[events.size() - 2], "error " + url);
    EXPECT_FALSE(fs::exists(Stored(url)));
    EXPECT_TRUE(TempIsEmpty());
    EXPECT_FALSE(store->HasFileInPrefs(url));
    EXPECT_FALSE(store->IsFileInQueue(url));
    EXPECT_TRUE(RemoteTaskStatus::remoteTasks.empty());
    EXPECT_TRUE(harness.Log().Contains("Error downloading file: Rollback"));
    EXPECT_TRUE(harness.Log().Contains("Download Canceled"));
    for (const auto& e : events) EXPECT_FALSE(e.starts_with("end ")) << e;
  }
}

TEST_F(FileStoreTest, StoredFileAnswersAtOnceUnlessForced) {
  server.Script("/v.mp4", ScriptedReply::Text(200, "first"));
  const std::string url = server.Url("/v.mp4");
  Fetch(url);
  events.clear();
  bool ok = false;
  // Called directly and not through Fetch, so no frame runs before the check: `ok` can only be
  // true if the callback ran inside the call. The request count staying at 1 shows that the server
  // was not asked.
  store->GetFileFromUrl(url, [&] { ok = true; }, nullptr, ".mp4", false);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(store->IsFileInQueue(url));
  EXPECT_FALSE(store->IsDownloading());
  EXPECT_EQ(events, (std::vector<std::string>{"end " + url}));
  EXPECT_EQ(server.RequestCount(), 1u);

  server.Script("/v.mp4", ScriptedReply::Text(200, "second"));
  events.clear();
  Fetch(url, true);
  EXPECT_EQ(server.RequestCount(), 2u);
  EXPECT_EQ(ReadAll(Stored(url)), "second");
  // The stored copy went first: deleted event and index entry removed, then the new download.
  EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 5),
            (std::vector<std::string>{"busy+", "start " + url, "any", "deleted " + url, "any"}));
  // This line is logged just before DeleteFile drops the index entry, so the entry found next was
  // written by the second download.
  EXPECT_TRUE(harness.Log().Contains("You deleted a file that is in pref"));
  EXPECT_TRUE(store->HasFileInPrefs(url));
}

// An empty directory at the stored path passes the existence test but fails the one-byte read.
// DeleteFile can still remove it, as fs::remove accepts an empty directory, which makes room for
// the downloaded file.
TEST_F(FileStoreTest, UnreadableStoredFileIsFetchedAgain) {
  server.Script("/v.mp4", ScriptedReply::Text(200, "fresh"));
  const std::string url = server.Url("/v.mp4");
  fs::create_directories(Stored(url));  // exists, but cannot be read as a file
  Fetch(url);
  EXPECT_EQ(events.back(), "busy-");
  EXPECT_EQ(ReadAll(Stored(url)), "fresh");
}

TEST_F(FileStoreTest, CancelTakesTheItemOutButTheTransferGoesOn) {
  const std::string body(100000, 'c');
  server.Script("/slow", ScriptedReply::Chunked(body, 20000, std::chrono::milliseconds(60)));
  const std::string url = server.Url("/slow");
  store->GetFileFromUrl(url, [this] { events.push_back("ok"), done = true; }, nullptr, ".mp4", false);
  // One frame gets the transfer going; with five pieces 60 ms apart it is still far from done when
  // the cancel comes.
  harness.Step();
  store->CancelDownloadByUrl(url);
  store->CancelDownloadByUrl(url);  // nothing left: nothing happens
  EXPECT_FALSE(store->IsFileInQueue(url));
  EXPECT_EQ(store->GetProgressForUrl(url), 0.0f);
  // The success callback still arrives, because the downloader's callbacks hold the item
  // themselves and do not look for it in the queue.
  ASSERT_TRUE(harness.RunUntil([this] { return done; }));
  EXPECT_EQ(ReadAll(Stored(url)), body);
  EXPECT_TRUE(store->HasFileInPrefs(url));
  EXPECT_TRUE(RemoteTaskStatus::remoteTasks.empty());
}

// Nothing is stored yet, so the second request starts its own transfer, and the downloader cancels
// the first one for it. The first caller gets a single error. Its failure also deletes the index
// entry under the shared key, which the second transfer writes again on completion.
TEST_F(FileStoreTest, ASecondRequestOfOneUrlReplacesTheFirstTransfer) {
  const std::string body(100000, 'c');
  server.Script("/slow", ScriptedReply::Chunked(body, 20000, std::chrono::milliseconds(60)));
  const std::string url = server.Url("/slow");
  std::vector<std::string> first;
  store->GetFileFromUrl(url, [&] { first.push_back("ok"); }, [&](std::string) { first.push_back("error"); }, ".mp4", false);
  EXPECT_EQ(store->filesQueue.size(), 1u);
  Fetch(url);
  EXPECT_EQ(first, (std::vector<std::string>{"error"}));
  // The last event is "busy-", so the answer to the second request is the one before it.
  EXPECT_EQ(events[events.size() - 2], "ok");
  EXPECT_EQ(ReadAll(Stored(url)), body);
  EXPECT_TRUE(store->HasFileInPrefs(url));
  EXPECT_TRUE(store->filesQueue.empty());
}

// Talks to the downloader directly, without the store's queue and index. Twenty pieces 20 ms apart
// keep the first transfer running while the second one starts.
TEST_F(FileStoreTest, ASecondTransferOfOneUrlCancelsTheFirst) {
  const std::string body(200000, 'w');
  server.Script("/twice", ScriptedReply::Chunked(body, 10000, std::chrono::milliseconds(20)));
  const std::string url = server.Url("/twice");
  auto* downloader = ContentDownloader::Instance();
  int firstCancelled = 0, firstDone = 0, secondDone = 0, secondCancelled = 0;
  downloader->DownloadContent(url, ".mp4", nullptr, [&] { ++firstCancelled; }, [&] { ++firstDone; });
  // Waiting for the request to reach the server makes sure that a live transfer is replaced and
  // not one that has yet to begin.
  ASSERT_TRUE(harness.RunUntil([&] { return server.RequestCount() == 1; }));
  harness.Step(3);
  downloader->DownloadContent(url, ".mp4", nullptr, [&] { ++secondCancelled; }, [&] { ++secondDone; });
  EXPECT_TRUE(harness.Log().Contains("Download Exists"));
  // Checked before any further frame runs, so the cancel callback must have been called inside the
  // second DownloadContent.
  EXPECT_EQ(firstCancelled, 1);
  ASSERT_TRUE(harness.RunUntil([&] { return secondDone == 1; }));
  EXPECT_EQ(firstDone, 0);
  EXPECT_EQ(secondCancelled, 0);
  EXPECT_EQ(ReadAll(Stored(url)), body);
  EXPECT_TRUE(downloader->DownloadInProgress(url));  // entries stay after completion
  downloader->CancelDownload(url);
  EXPECT_FALSE(downloader->DownloadInProgress(url));
}

TEST_F(FileStoreTest, TwoUrlsSharingAKeyShareOneFile) {
  // Birthday search for two paths whose full URLs collide under this server's port (random names:
  // near-identical ones, like counters, do not collide under this hash).
  std::unordered_map<std::int32_t, std::string> seen;
  std::string a, b;
  std::mt19937 random(7);
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
  // With 32-bit keys that spread evenly, a first collision is expected after roughly 82,000 names,
  // so the search stays short. The seed fixes the names, but the keys also depend on the server's
  // base URL.
  while (a.empty()) {
    std::string name(12, 'a');
    for (char& c : name) c = alphabet[random() % alphabet.size()];
    const std::string url = server.Url("/k/" + name);
    // emplace leaves an existing entry in place, so `it` then points to the earlier URL with the
    // same key. Comparing the URLs rules out a name that was merely drawn twice.
    auto [it, added] = seen.emplace(FileController::GetFileCacheKey(url), url);
    if (!added && it->second != url) a = it->second, b = url;
  }
  // Only the first URL gets a reply. The second is answered from the first one's file, and both
  // pass the index check because they read the same entry.
  server.Script(a.substr(server.BaseUrl().size()), ScriptedReply::Text(200, "shared"));
  Fetch(a);
  events.clear();
  bool ok = false;
  store->GetFileFromUrl(b, [&] { ok = true; }, nullptr, ".mp4", false);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(store->HasFileInPrefs(a));
  EXPECT_TRUE(store->HasFileInPrefs(b));
  EXPECT_EQ(store->GetPathToFileFromUrl(b, ".mp4"), Stored(a).string());
}

TEST_F(FileStoreTest, IndexQueriesAndDeletes) {
  const std::string noUrl = "http://x/no";
  // The value "no" is also what HasFileInPrefs takes for an absent entry, so the two queries
  // disagree here: it reports nothing, while GetFileCount goes by the key and counts 1.
  engine::Preferences::SetString(std::to_string(FileController::GetFileCacheKey(noUrl)), "no");
  EXPECT_FALSE(store->HasFileInPrefs(noUrl));
  EXPECT_EQ(store->GetFileCount({noUrl, "http://x/absent"}), 1);

  // Deleting a missing file only logs; the index entry stays.
  store->DeleteFile(noUrl, ".mp4");
  EXPECT_TRUE(harness.Log().Contains("cant delete inexistent file " + std::to_string(FileController::GetFileCacheKey(noUrl))));
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(engine::Preferences::HasKey(std::to_string(FileController::GetFileCacheKey(noUrl))));
  EXPECT_EQ(store->GetPathToFileFromUrl(noUrl, ".mp4"), "");
  EXPECT_TRUE(harness.Log().Contains("The file isnt in the folder :" + noUrl));

  server.Script("/a", ScriptedReply::Text(200, "a"));
  server.Script("/b", ScriptedReply::Text(200, "b"));
  Fetch(server.Url("/a"));
  Fetch(server.Url("/b"));
  EXPECT_EQ(store->GetFileCount({server.Url("/a"), server.Url("/b"), noUrl}), 3);
  store->DeleteAllFiles({server.Url("/a"), noUrl});
  EXPECT_FALSE(fs::exists(Stored(server.Url("/a"))));
  EXPECT_FALSE(store->HasFileInPrefs(server.Url("/a")));
  // Of the three entries, the first was deleted with its file and `noUrl` lost its entry although
  // it never had a file, which leaves the one for "/b".
  EXPECT_EQ(store->GetFileCount({server.Url("/a"), server.Url("/b"), noUrl}), 1);
  EXPECT_TRUE(store->HasFile(server.Url("/b"), ".mp4"));
}

TEST_F(FileStoreTest, ClearCacheStaysInsideAndForgetsDeletedFiles) {
  server.Script("/a", ScriptedReply::Text(200, "a"));
  const std::string url = server.Url("/a");
  Fetch(url);
  const fs::path data = harness.dataFolder();
  fs::create_directories(data / "cache" / "deep");
  std::ofstream(data / "cache" / "deep" / "thumb") << "t";
  std::ofstream(Files() / "user") << "u";
  // A read-only file checks that ClearCache restores write permission where deletion depends on
  // it.
  fs::permissions(Files() / "user", fs::perms::owner_read, fs::perm_options::replace);
  const fs::path outside = harness.cacheFolder() / "outside";
  fs::create_directories(outside);
  std::ofstream(outside / "keep") << "k";
  // The link leads out of the data folder. ClearCache must remove the link and leave the file
  // behind it alone.
  fs::create_directory_symlink(outside, data / "link");
  engine::Preferences::SetString("DatabaseKeyVideos", "[]");

  store->ClearCache();
  EXPECT_FALSE(fs::exists(Stored(url)));
  EXPECT_FALSE(fs::exists(Files() / "user"));
  EXPECT_FALSE(fs::exists(data / "cache" / "deep" / "thumb"));
  EXPECT_TRUE(fs::is_directory(data / "cache" / "deep"));
  // symlink_status looks at the link itself; a plain exists would follow it and report on the
  // target folder.
  EXPECT_FALSE(fs::exists(fs::symlink_status(data / "link")));
  EXPECT_EQ(ReadAll(outside / "keep"), "k");
  EXPECT_FALSE(store->HasFileInPrefs(url));
  // Only numeric names of deleted files are dropped from the preferences, so an unrelated entry
  // survives.
  EXPECT_EQ(engine::Preferences::GetString("DatabaseKeyVideos"), "[]");
}

// nlohmann::json finds the two friend functions by argument-dependent lookup. at() throws when a
// field is absent, and ReadFromBinaryFile turns that exception into an empty result with an error
// text.
struct Record {
  std::string name;
  int count = 0;
  friend void to_json(nlohmann::json& j, const Record& r) { j = {{"name", r.name}, {"count", r.count}}; }
  friend void from_json(const nlohmann::json& j, Record& r) {
    j.at("name").get_to(r.name);
    j.at("count").get_to(r.count);
  }
};

// Follows one named file through its life: absent, written, replaced, read as the wrong type,
// damaged and deleted. The second write has to replace the first object, as a reader gets only
// one.
TEST_F(FileStoreTest, NamedDataFiles) {
  EXPECT_FALSE(FileController::IsFileInCache("user"));
  std::string error;
  EXPECT_FALSE(FileController::ReadFromBinaryFile<Record>("user", &error));
  EXPECT_FALSE(error.empty());

  ASSERT_TRUE(FileController::WriteToBinaryFile("user", Record{"ann", 1}));
  EXPECT_TRUE(FileController::IsFileInCache("user"));
  ASSERT_TRUE(FileController::WriteToBinaryFile("user", Record{"bob", 2}));
  EXPECT_EQ(FileController::ReadFromBinaryFile<Record>("user")->name, "bob");

  // A write that dies before its rename leaves the old content readable.
  auto temporary = engine::file_io::PrepareReplacement(Files() / "user", "half a reco", error);
  ASSERT_TRUE(temporary);
  EXPECT_EQ(FileController::ReadFromBinaryFile<Record>("user")->count, 2);

  EXPECT_FALSE(FileController::ReadFromBinaryFile<std::vector<int>>("user", &error));  // another type
  // Overwrites the file in place, bypassing the serializer, so the read must fail on the content
  // and not on the type.
  std::ofstream(Files() / "user", std::ios::trunc) << "garbage";
  EXPECT_FALSE(FileController::ReadFromBinaryFile<Record>("user", &error));

  store->DeleteFile("user");
  EXPECT_FALSE(FileController::IsFileInCache("user"));
  EXPECT_TRUE(harness.Log().Contains("Deleted " + (Files() / "user").string()));
}

// The write finishes in the background, so frames have to run before the result can be checked.
// The second write must fail and leave the first content as it was.
TEST_F(FileStoreTest, WriteFileAsyncRefusesAnExistingFile) {
  auto first = FileController::WriteFileAsync("bytes", Files() / "w.bin");
  ASSERT_TRUE(harness.RunUntil([&] { return first->IsDone(); }));
  EXPECT_TRUE(first->Succeeded());
  auto second = FileController::WriteFileAsync("other", Files() / "w.bin");
  ASSERT_TRUE(harness.RunUntil([&] { return second->IsDone(); }));
  EXPECT_FALSE(second->Succeeded());
  EXPECT_EQ(ReadAll(Files() / "w.bin"), "bytes");
}

TEST_F(FileStoreTest, SceneChangeMidDownloadAbortsAndEndsTheTask) {
  // The reply stops after 100000 of 500000 bytes, so the download cannot finish before the scene
  // changes.
  server.Script("/big", ScriptedReply::StallAfter(std::string(500000, 'z'), 100000));
  const std::string url = server.Url("/big");
  bool called = false;
  store->GetFileFromUrl(url, [&] { called = true; }, [&](std::string) { called = true; }, ".mp4", false);
  // Waits until a partial file exists; otherwise the check for an empty temp folder would prove
  // nothing.
  ASSERT_TRUE(harness.RunUntil([&] { return fs::exists(Files() / "temp") && !fs::is_empty(Files() / "temp"); }));
  engine::SceneManager::RegisterBuilder("Next", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("Next");
  // The scene change destroys the store, and `store` must not be used from here on. OnDestroy then
  // reports the end of the task, which is the "busy-" expected below.
  harness.Step(2);
  EXPECT_FALSE(FileController::Instance);
  EXPECT_TRUE(RemoteTaskStatus::remoteTasks.empty());
  EXPECT_EQ(events.back(), "busy-");
  EXPECT_TRUE(TempIsEmpty());
  EXPECT_FALSE(fs::exists(Stored(url)));
  EXPECT_FALSE(engine::Preferences::HasKey(std::to_string(FileController::GetFileCacheKey(url))));
}

// One download is complete before the restart and one is cut off midway. The index entry is
// written only on completion, so the new store knows the first and has no trace of the second.
TEST_F(FileStoreTest, RestartFindsCompletedDownloadsAndNothingOfKilledOnes) {
  server.Script("/done", ScriptedReply::Text(200, "complete"));
  server.Script("/cut", ScriptedReply::StallAfter(std::string(500000, 'z'), 100000));
  const std::string done = server.Url("/done");
  const std::string cut = server.Url("/cut");
  Fetch(done);
  // Both callbacks may be null; the store tests them before calling.
  store->GetFileFromUrl(cut, nullptr, nullptr, ".mp4", false);
  ASSERT_TRUE(harness.RunUntil([&] { return fs::exists(Files() / "temp") && !fs::is_empty(Files() / "temp"); }));

  harness.Restart();
  Build();
  harness.Step();
  EXPECT_TRUE(store->HasFileInPrefs(done));
  EXPECT_EQ(store->GetPathToFileFromUrl(done, ".mp4"), Stored(done).string());
  EXPECT_EQ(ReadAll(Stored(done)), "complete");
  EXPECT_FALSE(store->HasFileInPrefs(cut));
  EXPECT_FALSE(store->HasFile(cut, ".mp4"));
  EXPECT_TRUE(TempIsEmpty());
}

TEST_F(FileStoreTest, SecondInstancesLoseTheirObjects) {
  ContentDownloader* first = ContentDownloader::Instance();
  auto& object = harness.scene().CreateObject("another");
  // The plain reference dangles once the object is destroyed, while the Ref turns false and can
  // still be tested.
  engine::Ref<engine::SceneObject> another(object);
  object.AddComponent<FileController>();
  EXPECT_TRUE(harness.Log().Contains("Error, cant register another instance of another (FileController)"));
  auto& quiet = harness.scene().CreateObject("quiet");
  engine::Ref<engine::SceneObject> quietRef(quiet);
  harness.Log().Clear();
  quiet.AddComponent<ContentDownloader>();
  // A second downloader gives way without a log line, unlike a second store.
  EXPECT_TRUE(harness.Log().Lines().empty());
  // The surplus objects are checked only after a frame has run, and the first instances must still
  // be the registered ones.
  harness.Step();
  EXPECT_FALSE(another);
  EXPECT_FALSE(quietRef);
  EXPECT_EQ(FileController::Instance.Get(), store);
  EXPECT_EQ(ContentDownloader::Instance(), first);
}

}  // namespace
