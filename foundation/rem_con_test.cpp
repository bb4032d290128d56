/*
 * Drives the remote-content caches against a scripted HTTP server and an engine harness, and
 * checks three things: what the callbacks receive, what lies on disk and how many requests the
 * server saw. The fixture creates the cache component, and holder components own the references.
 * Work is queued and moves on as frames run, so a test first asks, then runs frames until an
 * effect shows, and only then checks. Cached files can be seeded before a request, which lets a
 * test tell a load from disk from a download by the picture's size.
 */
#include "foundation/rem_con.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/raw_image_rem.h"
#include "foundation/rem_asset_bundle.h"
#include "foundation/rem_con_download.h"
#include "foundation/rem_con_files.h"
#include "foundation/rem_texture.h"
#include "foundation/request_lib.h"
#include "engine/web/web_request.h"
#include "testing/engine_harness.h"
#include "testing/test_http_server.h"

namespace {

namespace fs = std::filesystem;
using KRRemConLib::LoadedBundle;
using KRRemConLib::RemAssetBundle;
using KRRemConLib::RemTexture;
using KRRemConLib::Slot;
using testing_support::ScriptedReply;
using TexturePtr = std::shared_ptr<engine::Texture>;

// Has no behaviour of its own; it stands for whatever component owns a reference, and can also
// host a routine.
struct Holder : engine::Component {};

void WriteFile(const fs::path& path, const std::string& text) {
  // An output stream doesn't create missing folders, so they are made first.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A cache that works on one reference at a time.
class OneAtATime final : public KRRemConLib::RemCon<OneAtATime, engine::Texture> {
 protected:
  std::int32_t ParallelProcessingMax() const override { return 1; }
  std::string TempName() const override { return "oneTemp"; }
  std::string CacheName() const override { return "oneCache"; }
  void Free(const Data&) override {}
  engine::Routine SavingToDisk(std::string url, std::string localPath) override {
    return KRRemConLib::DownloadingToCacheFile(std::move(url), std::move(localPath));
  }
  engine::Routine LoadingFromDisk(std::string localPath, std::function<void(Data)> result) override {
    // Reading back goes through a file URL, so a load from disk is a web request too, though it
    // never reaches the test server.
    return KRCommonLib::RequestLib::DownloadingToTexture(KRRemConLib::files::FileUrl(localPath), std::move(result));
  }
};

class RemConTest : public ::testing::Test {
 protected:
  template <class Cache = RemTexture>
  Cache& MakeCache(std::int32_t generation = 0, const char* name = "cache") {
    engine::SceneObject& object = h.scene().CreateObject(name);
    engine::CreationBatch batch;  // the generation is scene data, set before the creation step
    Cache& cache = object.AddComponent<Cache>();
    cache._cacheVersion = generation;
    // The batch closes on return, so the creation step runs with the generation already set. Tests
    // look at the folders straight after this call and rely on that.
    return cache;
  }
  Holder& NewHolder(const char* name = "holder") { return h.scene().CreateObject(name).AddComponent<Holder>(); }

  // Each generation has its own folder below the cache's name, for example "imageCache/0".
  fs::path CacheDir(const char* cacheName = "imageCache", int generation = 0) const {
    return h.cacheFolder() / cacheName / std::to_string(generation);
  }
  fs::path CacheFile(const std::string& url, const char* cacheName = "imageCache") const {
    return CacheDir(cacheName) / KRRemConLib::files::KeyOf(url);
  }
  // Puts content and version straight into generation 0, as if an earlier run had downloaded them.
  // The version is plain text, so a test can also write one that isn't a number.
  void SeedCache(const std::string& url, const std::string& content, const std::string& version) const {
    WriteFile(CacheFile(url), content);
    WriteFile(fs::path(CacheFile(url).string() + ".ver"), version);
  }

  // Asks for the picture and runs frames until it arrives.
  TexturePtr Fetch(Holder& holder, const std::string& url, std::int64_t version = 0) {
    TexturePtr got;
    RemTexture::Get(holder, url, version, [&](const TexturePtr& t) { got = t; });
    // A picture that never arrives fails this expectation and returns null, so callers assert on
    // the result before using it.
    EXPECT_TRUE(h.RunUntil([&] { return got != nullptr; })) << url;
    return got;
  }

  // Members are destroyed in reverse order, so the harness goes first and the server is still
  // there while the engine shuts down.
  testing_support::TestHttpServer server;
  testing_support::EngineHarness h;
  // This size, 4 by 2, differs from the other pictures in the tests, so a width of 4 shows that
  // the server's copy was loaded.
  std::string png = engine::Texture(4, 2).EncodeToPNG();
};

TEST_F(RemConTest, OneDownloadAndOneLoadServeEveryHolder) {
  MakeCache();
  server.Script("/p.png", ScriptedReply::Text(200, png));
  const std::string url = server.Url("/p.png");
  Holder& a = NewHolder("a");
  Holder& b = NewHolder("b");
  TexturePtr gotA, gotB;
  RemTexture::Get(a, url, [&](const TexturePtr& t) { gotA = t; });
  // No frame has run since the first request, so this one joins a reference whose download hasn't
  // finished. The single request counted below shows that they share it.
  RemTexture::Get(b, url, [&](const TexturePtr& t) { gotB = t; });
  ASSERT_TRUE(h.RunUntil([&] { return gotA && gotB; }));
  // Compares the pointers, not the pixels: both holders must get the same texture object.
  EXPECT_EQ(gotA, gotB);
  EXPECT_EQ(gotA->width(), 4);
  EXPECT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(ReadFile(CacheFile(url)), png);
  EXPECT_EQ(ReadFile(CacheFile(url).string() + ".ver"), "0");

  // Loaded already: the callback runs inside Get.
  TexturePtr gotC;
  // No frames run between this call and the check, so the callback must have run before Get
  // returned.
  RemTexture::Get(NewHolder("c"), url, [&](const TexturePtr& t) { gotC = t; });
  EXPECT_EQ(gotC, gotA);
  EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(RemConTest, VersionsDecideWhetherTheCachedFileIsDownloadedAgain) {
  MakeCache();
  server.Script("/v.png", ScriptedReply::Text(200, png));
  const std::string url = server.Url("/v.png");
  const std::string oldPicture = engine::Texture(2, 2).EncodeToPNG();
  struct Case {
    std::string versionFile;
    std::int64_t asked;
    bool downloads;
  } cases[] = {
      {"2", 0, false}, {"2", 2, false}, {"2", 5, true}, {" 7\n", 7, false}, {"not a number", 1, true},
      {"not a number", 0, false},
  };
  for (const Case& c : cases) {
    SeedCache(url, oldPicture, c.versionFile);
    // The server counts over the whole test, so each case compares against the count before its
    // own request.
    const std::size_t before = server.RequestCount();
    Holder& holder = NewHolder();
    const TexturePtr got = Fetch(holder, url, c.asked);
    ASSERT_TRUE(got);
    EXPECT_EQ(server.RequestCount() - before, c.downloads ? 1u : 0u) << c.versionFile << " / " << c.asked;
    // The seeded picture is 2 wide and the server's is 4, so the width tells which one was loaded.
    EXPECT_EQ(got->width(), c.downloads ? 4 : 2);
    if (c.downloads) {
      EXPECT_EQ(ReadFile(CacheFile(url).string() + ".ver"), std::to_string(c.asked));
    }
    // The reference has to be gone before the next case, since a picture still loaded could answer
    // from memory and the newly seeded file would go unread.
    RemTexture::Free(holder);
    ASSERT_TRUE(h.RunUntil([&] { return !RemTexture::Instance()->HasReference(url); }));
  }
}

TEST_F(RemConTest, CachedVersionReadsOnlyWholeSignedNumbers) {
  const fs::path file = h.cacheFolder() / "f";
  const fs::path ver = h.cacheFolder() / "f.ver";
  EXPECT_EQ(KRRemConLib::files::CachedVersion(file, ver), -1);
  WriteFile(file, "x");
  EXPECT_EQ(KRRemConLib::files::CachedVersion(file, ver), 0);  // no version file
  // The largest 64-bit value is still read, and one more overflows to 0. White space is dropped at
  // the ends only, so "1 2" isn't a number.
  const std::pair<std::string, std::int64_t> cases[] = {
      {"3", 3},      {"  -12 \r\n", -12}, {"+4", 4},   {"9223372036854775807", INT64_MAX},
      {"", 0},       {"1.5", 0},          {"4x", 0},   {"9223372036854775808", 0},
      {"+-1", 0},    {"1 2", 0},
  };
  for (const auto& [text, expected] : cases) {
    WriteFile(ver, text);
    EXPECT_EQ(KRRemConLib::files::CachedVersion(file, ver), expected) << '"' << text << '"';
  }
}

// Sets up leftovers of every kind before the cache exists, because the folders are cleaned once,
// when the component is created.
TEST_F(RemConTest, CreationEmptiesTheTempFolderAndDropsOtherGenerations) {
  const fs::path temp = h.cacheFolder() / "imageTemp";
  WriteFile(temp / "123", "half a download");
  fs::create_directories(temp / "sub");
  WriteFile(CacheDir("imageCache", 1) / "5", "old generation");
  // Only sibling folders count as old generations, so a plain file beside them has to survive.
  WriteFile(h.cacheFolder() / "imageCache" / "loose-file", "stays");
  WriteFile(CacheDir("assetBundleCache", 1) / "5", "another cache's generation");

  RemTexture& cache = MakeCache(2);
  EXPECT_FALSE(fs::exists(temp / "123"));
  EXPECT_TRUE(fs::is_directory(temp / "sub"));
  EXPECT_FALSE(fs::exists(CacheDir("imageCache", 1)));
  EXPECT_TRUE(fs::is_directory(CacheDir("imageCache", 2)));
  EXPECT_TRUE(fs::exists(h.cacheFolder() / "imageCache" / "loose-file"));
  EXPECT_TRUE(fs::exists(CacheDir("assetBundleCache", 1) / "5"));

  // A second instance loses its component and leaves the folders alone.
  WriteFile(temp / "456", "in flight");
  engine::SceneObject& second = h.scene().CreateObject("second");
  second.AddComponent<Holder>();
  {
    engine::CreationBatch batch;
    // Generation 3 differs from the running cache's 2. Had this instance prepared its folders, it
    // would have deleted "2" and created "3", which the last two checks rule out.
    second.AddComponent<RemTexture>()._cacheVersion = 3;
  }
  // The surplus component is looked for only after a step, which gives its removal time to take
  // effect.
  h.Step();
  EXPECT_EQ(RemTexture::Instance(), &cache);
  EXPECT_EQ(second.GetComponent<RemTexture>(), nullptr);
  // Only the extra cache component goes; its object and the other component on it stay.
  EXPECT_NE(second.GetComponent<Holder>(), nullptr);
  EXPECT_TRUE(fs::exists(temp / "456"));
  EXPECT_TRUE(fs::is_directory(CacheDir("imageCache", 2)));
  EXPECT_FALSE(fs::exists(CacheDir("imageCache", 3)));
}

TEST_F(RemConTest, ANewGenerationDownloadsEverythingAgain) {
  server.Script("/g.png", ScriptedReply::Text(200, png));
  const std::string url = server.Url("/g.png");
  MakeCache(1);
  ASSERT_TRUE(Fetch(NewHolder(), url));
  EXPECT_TRUE(fs::exists(CacheDir("imageCache", 1) / KRRemConLib::files::KeyOf(url)));
  // Ends the first run, so nothing is left in memory and the second request has to go by the disk.
  // The holder of the first run must not be used after this.
  h.Restart();
  MakeCache(2);
  EXPECT_FALSE(fs::exists(CacheDir("imageCache", 1)));
  ASSERT_TRUE(Fetch(NewHolder(), url));
  // The server isn't restarted, so its count covers both runs: one download for each generation.
  EXPECT_EQ(server.RequestCount(), 2u);
  EXPECT_TRUE(fs::exists(CacheDir("imageCache", 2) / KRRemConLib::files::KeyOf(url)));
}

TEST_F(RemConTest, MovingToAnotherUrlReleasesTheFirstAndSlotsAreSeparateOwners) {
  MakeCache();
  server.Script("/a.png", ScriptedReply::Text(200, png));
  server.Script("/b.png", ScriptedReply::Text(200, png));
  const std::string a = server.Url("/a.png"), b = server.Url("/b.png");
  Holder& holder = NewHolder();
  // A weak pointer watches the picture without keeping it. The pointer Fetch returns is gone after
  // this statement, so what still holds the picture is the cache.
  std::weak_ptr<engine::Texture> first = Fetch(holder, a);
  EXPECT_FALSE(first.expired());  // the cache keeps it
  // A holder without a slot has one reference at a time, so asking for b gives up a.
  ASSERT_TRUE(Fetch(holder, b));
  EXPECT_TRUE(first.expired());
  EXPECT_FALSE(RemTexture::Instance()->HasReference(a));

  Slot left, right;
  int leftCalls = 0, rightCalls = 0;
  // From here the holder owns three references: b without a slot, and a once in each slot. Each
  // slot gets its own callback.
  RemTexture::Get(holder, left, a, [&](const TexturePtr&) { ++leftCalls; });
  RemTexture::Get(holder, right, a, [&](const TexturePtr&) { ++rightCalls; });
  ASSERT_TRUE(h.RunUntil([&] { return leftCalls == 1 && rightCalls == 1; }));
  RemTexture::Free(holder, left);
  EXPECT_TRUE(RemTexture::Instance()->HasReference(a));  // the right slot still holds it
  RemTexture::Free(holder);                              // the slot-less owner holds b only
  EXPECT_FALSE(RemTexture::Instance()->HasReference(b));
  EXPECT_TRUE(RemTexture::Instance()->HasReference(a));
  RemTexture::Free(holder, right);
  // With the right slot freed, a has no owner left and goes at once, as nothing is working on it.
  EXPECT_FALSE(RemTexture::Instance()->HasReference(a));
}

TEST_F(RemConTest, TheLastOwnerLeavingDuringTheDownloadReleasesTheContentWhenItEnds) {
  MakeCache<RemAssetBundle>();
  ScriptedReply slow = ScriptedReply::Text(200, "bundle bytes");
  // The delay leaves a window in which the request has reached the server but the reply isn't
  // there yet, so Free falls in the middle of the download.
  slow.delay = std::chrono::milliseconds(200);
  server.Script("/b.bundle", slow);
  const std::string url = server.Url("/b.bundle");
  Holder& holder = NewHolder();
  int calls = 0;
  RemAssetBundle::Get(holder, url, [&](const std::shared_ptr<LoadedBundle>&) { ++calls; });
  ASSERT_TRUE(h.RunUntil([&] { return server.RequestCount() >= 1; }));
  RemAssetBundle::Free(holder);
  EXPECT_TRUE(RemAssetBundle::Instance()->HasReference(url));  // working: kept until a clean-up pass
  // Losing its last owner doesn't cancel the download: the file still reaches the cache, and the
  // reference goes afterwards.
  ASSERT_TRUE(h.RunUntil([&] { return fs::exists(CacheFile(url, "assetBundleCache")); }));
  ASSERT_TRUE(h.RunUntil([&] { return !RemAssetBundle::Instance()->HasReference(url); }));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(ReadFile(CacheFile(url, "assetBundleCache")), "bundle bytes");
}

TEST_F(RemConTest, BundlesAreHandedOverAndUnloadedWhenTheLastHolderIsDestroyed) {
  MakeCache<RemAssetBundle>();
  // The length is given because the text starts with a zero byte, where a plain literal would end.
  // The five bytes also include one that isn't text, so any conversion on the way would show.
  server.Script("/x.bundle", ScriptedReply::Text(200, std::string("\0raw\xff", 5)));
  const std::string url = server.Url("/x.bundle");
  Holder& holder = NewHolder();
  std::shared_ptr<LoadedBundle> bundle;
  RemAssetBundle::Get(holder, url, [&](const std::shared_ptr<LoadedBundle>& b) { bundle = b; });
  ASSERT_TRUE(h.RunUntil([&] { return bundle != nullptr; }));
  EXPECT_EQ(bundle->bytes(), std::string("\0raw\xff", 5));
  EXPECT_TRUE(bundle->isLoaded());
  engine::Destroy(holder.sceneObject());  // never calls Free: the clean-up pass notices
  // The pass depends on time, so the clock is moved on by 1.1 instead of waiting for a condition.
  h.AdvanceTime(1.1);
  // The test still holds the shared pointer, so the object is alive and can be asked. Unloading
  // empties the bundle for everyone, whoever still points to it.
  EXPECT_FALSE(bundle->isLoaded());
  EXPECT_TRUE(bundle->bytes().empty());
  EXPECT_FALSE(RemAssetBundle::Instance()->HasReference(url));
}

TEST_F(RemConTest, FailedDownloadsCacheNothingAndTheNextRequestTriesAgain) {
  MakeCache();
  const std::string url = server.Url("/later.png");
  server.Script("/later.png", ScriptedReply::Text(404, "<html>not found</html>"));
  int calls = 0;
  Holder& holder = NewHolder();
  RemTexture::Get(holder, url, [&](const TexturePtr&) { ++calls; });
  ASSERT_TRUE(h.RunUntil([&] { return server.RequestCount() >= 1; }));
  // No callback comes on a failure, so the test waits for the requests to be answered and then
  // checks what is missing.
  ASSERT_TRUE(h.RunUntilRequestsAnswered());
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(fs::exists(CacheFile(url)));  // an error page is not the picture
  // The failed download must not stay behind in the temp folder either.
  EXPECT_TRUE(fs::is_empty(h.cacheFolder() / "imageTemp"));

  // This reply begins as a success and breaks off, so the status alone can't tell that the content
  // is incomplete.
  server.Script("/cut.png", ScriptedReply::DropAfter(png, 10));
  Holder& other = NewHolder("other");
  RemTexture::Get(other, server.Url("/cut.png"), [&](const TexturePtr&) { ++calls; });
  ASSERT_TRUE(h.RunUntil([&] { return server.RequestCount() >= 2; }));
  ASSERT_TRUE(h.RunUntilRequestsAnswered());
  EXPECT_FALSE(fs::exists(CacheFile(server.Url("/cut.png"))));

  // The same path now succeeds. The same holder asks again for a URL that failed, which must start
  // a new download and not repeat the failure.
  server.Script("/later.png", ScriptedReply::Text(200, png));
  ASSERT_TRUE(Fetch(holder, url));
  EXPECT_EQ(calls, 0);  // the holder's second request replaced its callback
}

TEST_F(RemConTest, AnUndecodableCachedFileStaysAndIsTriedAgainWithoutADownload) {
  MakeCache();
  const std::string url = server.Url("/broken.png");
  // Version 0 satisfies a request that names no version, so the cache goes to this file and not to
  // the server.
  SeedCache(url, "not a picture", "0");
  int calls = 0;
  Holder& holder = NewHolder();
  RemTexture::Get(holder, url, [&](const TexturePtr&) { ++calls; });
  // The cached file is read through a request of its own, started from the queue a frame or more
  // later: wait for it to start, then to be answered.
  ASSERT_TRUE(h.RunUntil([] { return engine::WebRequestService::Current().InFlight() > 0; }));
  ASSERT_TRUE(h.RunUntilRequestsAnswered());
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(fs::exists(CacheFile(url)));
  // Replaces the file behind the cache's back; the next request can succeed only by reading the
  // disk again.
  SeedCache(url, png, "0");
  ASSERT_TRUE(Fetch(holder, url));
  // Neither the failed decoding nor the second try asked the server for anything.
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(RemConTest, HostileUrlsStayInsideTheCacheFolder) {
  MakeCache();
  const std::string url = server.Url("/../../../escape/..%2f..%2fx.png");
  // The script uses the path with its plain dot segments resolved, as the request sends it; the
  // percent-encoded ones stay as they are.
  server.Script("/escape/..%2f..%2fx.png", ScriptedReply::Text(200, png));
  Holder& holder = NewHolder();
  RemTexture::Get(holder, url, [](const TexturePtr&) {});
  ASSERT_TRUE(h.RunUntil([&] { return server.RequestCount() >= 1; }));
  ASSERT_TRUE(h.RunUntilRequestsAnswered());
  for (const auto& entry : fs::recursive_directory_iterator(h.cacheFolder())) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    // The argument is a set of characters, not a pattern: digits, the minus sign, the dot and the
    // letters of "ver". A piece of the URL such as "x.png" would fail here.
    EXPECT_EQ(name.find_first_not_of("-0123456789.ver"), std::string::npos) << entry.path();
  }
  EXPECT_FALSE(fs::exists(h.cacheFolder().parent_path() / "escape"));
}

TEST_F(RemConTest, AnOwnerDestroyedBeforeTheLoadGetsNoCallback) {
  MakeCache();
  server.Script("/d.png", ScriptedReply::Text(200, png));
  const std::string url = server.Url("/d.png");
  Holder& gone = NewHolder("gone");
  int goneCalls = 0;
  RemTexture::Get(gone, url, [&](const TexturePtr&) { ++goneCalls; });
  // Destroyed before any frame has run, so the reference is queued with an owner that no longer
  // exists.
  engine::DestroyImmediate(gone.sceneObject());
  Holder& stays = NewHolder("stays");
  // A second owner makes the load happen, so the first callback would have had its chance to run.
  ASSERT_TRUE(Fetch(stays, url));
  EXPECT_EQ(goneCalls, 0);
}

TEST_F(RemConTest, RawImageRemShowsThePictureAndItsIndicatorWhileLoading) {
  MakeCache();
  server.Script("/a.png", ScriptedReply::Text(200, png));
  server.Script("/b.png", ScriptedReply::Text(200, engine::Texture(7, 1).EncodeToPNG()));
  engine::SceneObject& object = h.scene().CreateObject("image");
  engine::SceneObject& spinner = object.CreateChild("spinner");
  // Hidden at the start, so that being active later can only be the image component's doing.
  spinner.SetActive(false);
  auto& image = object.AddComponent<KRRemConLib::RawImageRem>();
  image._loadIndicator = engine::Ref<engine::SceneObject>(spinner);

  image.GetTexture(server.Url("/a.png"));
  // Checked without running a frame: the indicator has to appear inside GetTexture.
  EXPECT_TRUE(spinner.activeSelf());
  ASSERT_TRUE(h.RunUntil([&] { return image.texture != nullptr; }));
  EXPECT_FALSE(spinner.activeSelf());
  std::weak_ptr<engine::Texture> first = image.texture;

  image.GetTexture(server.Url("/b.png"));
  // The old picture is taken away at once, so it isn't shown while the next one loads.
  EXPECT_EQ(image.texture, nullptr);
  EXPECT_TRUE(first.expired());  // its last holder moved on
  ASSERT_TRUE(h.RunUntil([&] { return image.texture != nullptr; }));
  EXPECT_EQ(image.texture->width(), 7);

  image.GetTexture(server.Url("/missing.png"));
  // The first two pictures took one request each, so the third is the one for the missing picture.
  h.RunUntil([&] { return server.RequestCount() >= 3; });
  ASSERT_TRUE(h.RunUntilRequestsAnswered());
  EXPECT_TRUE(spinner.activeSelf());  // a failure keeps the indicator
  EXPECT_EQ(image.texture, nullptr);
}

TEST_F(RemConTest, AParallelLimitKeepsTheOthersQueued) {
  MakeCache<OneAtATime>();
  ScriptedReply slow = ScriptedReply::Text(200, png);
  // Each reply is held back for a while, so requests running side by side would overlap at the
  // server and raise its peak above 1.
  slow.delay = std::chrono::milliseconds(50);
  int done = 0;
  for (const char* path : {"/1.png", "/2.png", "/3.png"}) {
    server.Script(path, slow);
    // Every URL gets its own holder, since a single one would give up the earlier URL when it
    // asked for the next.
    OneAtATime::Get(NewHolder(), server.Url(path), [&](const TexturePtr&) { ++done; });
  }
  ASSERT_TRUE(h.RunUntil([&] { return done == 3; }));
  EXPECT_EQ(server.PeakConcurrentRequests(), 1);
}

TEST(RemConFiles, FileUrlsEscapeWhatAUrlCannotCarry) {
  // The percent sign is escaped too: "d%e" becomes "d%25e", so decoding gives the original name
  // back. Slashes stay, as they separate the folders.
  EXPECT_EQ(KRRemConLib::files::FileUrl("/tmp/a b/c#d%e/123"), "file:///tmp/a%20b/c%23d%25e/123");
  EXPECT_EQ(KRRemConLib::files::FileUrl("/x/-1_2.~"), "file:///x/-1_2.~");

  testing_support::EngineHarness h;
  Holder& host = h.scene().CreateObject("host").AddComponent<Holder>();
  // The folder name holds a space and a "#", which would cut off the path if left as it is, since
  // a URL's fragment starts there.
  const fs::path file = h.cacheFolder() / "with space #1" / "picture";
  WriteFile(file, engine::Texture(3, 5).EncodeToPNG());
  TexturePtr got;
  host.StartRoutine(KRCommonLib::RequestLib::DownloadingToTexture(KRRemConLib::files::FileUrl(file),
                                                                  [&](TexturePtr t) { got = std::move(t); }));
  ASSERT_TRUE(h.RunUntil([&] { return got != nullptr; }));
  // The file was written 5 high, so this shows that the escaped URL led back to the same file.
  EXPECT_EQ(got->height(), 5);
}

}  // namespace
