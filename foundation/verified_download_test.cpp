/*
 * Runs real transfers through FileController and ContentDownloader against a scripted local HTTP
 * server, and checks what ends up on disk. Each case scripts a media reply and a metadata reply
 * for one path, fetches it, and compares the callback, the stored file, the preference entry and
 * the temporary folder with the expected outcome. The remaining tests cover the clean-up of
 * leftovers at start and the mapping from media URL to metadata URL.
 */
#include "foundation/verified_download.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "foundation/content_downloader.h"
#include "foundation/file_controller.h"
#include "testing/engine_harness.h"
#include "testing/test_http_server.h"

namespace {

namespace fs = std::filesystem;
using KestrionCommons::Utils::ContentDownloader;
using KestrionCommons::Utils::FileController;
using testing_support::ScriptedReply;

// The cases below rely on the length of 40, which the metadata repeats as text, and on the digest
// in kBodyMd5; changing the body means changing both.
const std::string kBody = "0123456789abcdefghijklmnopqrstuvwxyzABCD";  // 40 bytes
const std::string kBodyMd5 = "3eAPGgyu1E59dMfDJsRXqA==";               // of kBody

class CompleteDownloadsTest : public ::testing::Test {
 protected:
  // Called by the tests instead of running in SetUp, so that a test can first put files into the
  // data folder and then let the components start on them.
  void Build() {
    auto& object = harness.scene().CreateObject("store");
    object.AddComponent<ContentDownloader>();
    store = &object.AddComponent<FileController>();
  }
  // The answer of the store: "ok" or "error".
  std::string Fetch(const std::string& url) {
    // Empty means still pending: both callbacks set a non-empty text, and RunUntil drives the
    // engine until one of them has run.
    std::string answer;
    store->GetFileFromUrl(
        url, [&] { answer = "ok"; }, [&](std::string) { answer = "error"; }, ".mp4", true);
    EXPECT_TRUE(harness.RunUntil([&] { return !answer.empty(); }));
    return answer;
  }
  // The stored name is the cache key of the full URL, query included, plus the extension that
  // Fetch passes.
  fs::path Stored(const std::string& url) const {
    return harness.dataFolder() / "files" / (std::to_string(FileController::GetFileCacheKey(url)) + ".mp4");
  }
  // The size is quoted because ParseStorageMetadata reads it only from a string, and the name is
  // there because a reply without one is not taken as metadata.
  static std::string Metadata(const std::string& size, const std::string& md5) {
    return R"({"name":"flamelink/media/v.mp4","bucket":"b","size":")" + size + R"(","md5Hash":")" + md5 + R"("})";
  }

  // Members are destroyed in reverse order, so the harness and its objects go before the server
  // they talk to.
  testing_support::TestHttpServer server;
  testing_support::EngineHarness harness;
  FileController* store = nullptr;
};

// A reply that ends cleanly but early is stored only when nothing says the object is larger.
TEST_F(CompleteDownloadsTest, AReplyIsStoredOnlyWhenItIsTheWholeObject) {
  Build();
  struct Case {
    std::string name;
    ScriptedReply media;
    std::optional<std::string> metadata;  // nothing: the metadata read fails
    std::string answer;
  };
  // Each failing case breaks one thing: 25 or 41 bytes against 40 fail on size, 40 times 'x'
  // passes the size and fails on the MD5, and the dropped connection ends after 10 bytes. In the
  // last case the same 25 bytes are accepted, since no metadata contradicts them.
  const std::vector<Case> cases = {
      {"whole, size and MD5 agree", ScriptedReply::Text(200, kBody), Metadata("40", kBodyMd5), "ok"},
      {"chunked, cut short of the stored size", ScriptedReply::EndsEarly(kBody, 25), Metadata("40", kBodyMd5), "error"},
      {"chunked and whole", ScriptedReply::EndsEarly(kBody, 40), Metadata("40", kBodyMd5), "ok"},
      {"right size, other bytes", ScriptedReply::Text(200, std::string(40, 'x')), Metadata("40", kBodyMd5), "error"},
      {"longer than the object", ScriptedReply::Text(200, kBody + "!"), Metadata("40", kBodyMd5), "error"},
      {"length announced, connection dropped", ScriptedReply::DropAfter(kBody, 10), Metadata("40", kBodyMd5), "error"},
      {"no metadata to compare with", ScriptedReply::EndsEarly(kBody, 25), std::nullopt, "ok"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One script serves both requests, because the metadata address is the media URL without its
    // query; only alt=media tells them apart.
    server.Script("/v0/b/b/o/v.mp4", [&c](const testing_support::RecordedRequest& request) {
      if (request.query.find("alt=media") != std::string::npos) return c.media;
      return c.metadata ? ScriptedReply::Text(200, *c.metadata) : ScriptedReply::Text(500, "");
    });
    const std::string url = server.Url("/v0/b/b/o/v.mp4?alt=media");
    EXPECT_EQ(Fetch(url), c.answer);
    // All cases use the same path, so an error that follows an ok also requires that no file or
    // preference from the earlier case remains.
    EXPECT_EQ(fs::exists(Stored(url)), c.answer == "ok");
    EXPECT_EQ(store->HasFileInPrefs(url), c.answer == "ok");
    // Checked for both outcomes: a stored transfer has left the temporary folder, and a failed one
    // is removed from it.
    EXPECT_TRUE(fs::is_empty(harness.dataFolder() / "files" / "temp"));
  }
}

TEST_F(CompleteDownloadsTest, ATemporaryFileLeftByAKillIsRemovedAtStart) {
  const fs::path temp = harness.dataFolder() / "files" / "temp";
  fs::create_directories(temp);
  // Both files must exist before Build, as the clean-up happens at start. The second one shows
  // that the folder is not simply emptied.
  std::ofstream(temp / "12345.mp4.tmp") << "half a video";
  std::ofstream(temp / "kept.txt") << "not a transfer's";
  Build();
  EXPECT_FALSE(fs::exists(temp / "12345.mp4.tmp"));
  EXPECT_TRUE(fs::exists(temp / "kept.txt"));
}

TEST(StorageMetadataUrl, OnlyStorageMediaUrlsHaveOne) {
  // The query goes as a whole, token included, while the encoded slash %2f stays as it is.
  EXPECT_EQ(KestrionCommons::Utils::StorageMetadataUrl("http://h/v0/b/b/o/a%2fb.mp4?alt=media&token=t"),
            "http://h/v0/b/b/o/a%2fb.mp4");
  EXPECT_EQ(KestrionCommons::Utils::StorageMetadataUrl("http://h/v0/b/b/o/a.mp4"), "");
  EXPECT_EQ(KestrionCommons::Utils::StorageMetadataUrl("http://h/video.mp4?alt=media"), "");
  EXPECT_EQ(KestrionCommons::Utils::StorageMetadataUrl("http://h/v0/b/b/o/a.mp4?alt=mediax"), "");
}

}  // namespace
