/*
 * Starts a server on the demo seed folder and checks that the seeded data hangs together:
 * collection shapes, media ids, the demo account, the sheet and the stored files. The first two
 * tests need only the seed folder. The last one also runs a script that makes the media files,
 * then follows the media records and URLs in the database to the storage replies they lead to.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "test_fixture.h"

namespace localbackend::testing {
namespace {

const std::string kContent = "flamelink/environments/production/content/";
const std::string kBucket = "orvovr-demo.appspot.com";

// Turns an object path into a single URL segment, as needed after "/o/": "a/b" becomes "a%2fb".
// Characters other than the slash are copied unchanged.
std::string Escape(const std::string& object_path) {
  std::string out;
  for (char c : object_path) out += c == '/' ? std::string("%2f") : std::string(1, c);
  return out;
}

class DemoSeedTest : public ServerTest {
 protected:
  // Call this first in a test, since the server does not run before it. The generated media folder
  // is added as a second seed folder, after the demo one.
  void StartDemo(bool with_media) {
    Options options = DefaultOptions();
    options.seed_dirs = {ORVOVR_DEMO_SEED_DIR};
    if (with_media) {
      const auto media = folder_ / "media";
      const std::string command = std::string("sh ") + ORVOVR_DEMO_MEDIA_SCRIPT + " " + media.string() + " > /dev/null";
      // A script that fails ends this method before the server is started.
      ASSERT_EQ(std::system(command.c_str()), 0);
      options.seed_dirs.push_back(media);
    }
    StartServer(options);
  }
  // A path ending in a slash gives "x/.json", which names the same node as "x.json".
  Json Read(const std::string& path) { return Body(Client().Get(("/db/" + path + ".json").c_str())); }
};

TEST_F(DemoSeedTest, CollectionsHaveTheShapesTheLoadChainReads) {
  StartDemo(false);
  EXPECT_TRUE(Read(kContent + "Countries/").is_array());
  // These two are read at the language level, so the records must come directly below it. An
  // "en-US" key inside would mean one level too many.
  for (const char* bare : {"authors/en-US/", "mapcategories/en-US/"}) {
    const Json map = Read(kContent + bare);
    ASSERT_TRUE(map.is_object()) << bare;
    EXPECT_FALSE(map.contains("en-US")) << bare;
  }
  // These are read one level higher, where the language must be the single key around the records.
  for (const char* wrapped : {"tags/", "questionaires/", "experiences/", "images360/", "videos360/", "categories/"}) {
    const Json wrapper = Read(kContent + wrapped);
    ASSERT_TRUE(wrapper.is_object()) << wrapped;
    EXPECT_EQ(wrapper.size(), 1u) << wrapped;
    EXPECT_TRUE(wrapper["en-US"].is_object()) << wrapped;
  }
  const Json media = Read("flamelink/media/files");
  ASSERT_TRUE(media.is_object());

  // Every media id a record names is in the media index, and pictures describe two sizes.
  std::vector<std::string> ids;
  // Media fields hold lists of ids, so the ids in a list are gathered one by one. A record without
  // one of the keys is passed over.
  auto collect = [&](const Json& records, std::initializer_list<const char*> keys) {
    for (const auto& [id, record] : records.items()) {
      for (const char* key : keys) {
        if (record.contains(key)) {
          for (const auto& media_id : record[key]) ids.push_back(media_id.get<std::string>());
        }
      }
    }
  };
  collect(Read(kContent + "videos360/en-US"), {"hdVideo", "sdVideo", "thumbnail"});
  collect(Read(kContent + "images360/en-US"), {"360Image", "360ImageMono", "thumbnail"});
  collect(Read(kContent + "categories/en-US"), {"thumbnail", "mapmarker"});
  collect(Read(kContent + "authors/en-US"), {"logo"});
  // Without this, an empty list would let the loop below pass with nothing checked.
  ASSERT_FALSE(ids.empty());
  for (const auto& id : ids) {
    ASSERT_TRUE(media.contains(id)) << id;
    // The default makes a missing file name fail in the same way as an empty one.
    EXPECT_FALSE(media[id].value("file", "").empty()) << id;
  }
  for (const char* picture : {"m-pano", "m-reef-thumb", "m-marker"}) {
    EXPECT_EQ(media[picture]["sizes"][1]["path"], "667_9999_100") << picture;
  }
  // The views counter of a video is a whole number as text, which the counter increments.
  EXPECT_EQ(Read(kContent + "videos360/en-US/v-reef/views"), "41");
}

TEST_F(DemoSeedTest, DemoAccountAndSheetServe) {
  StartDemo(false);
  auto sign_in = Client().Post(("/identitytoolkit/v3/relyingparty/verifyPassword" + Key()).c_str(),
                               R"({"email":"demo@orvovr.local","password":"orvovr-demo","returnSecureToken":"true"})",
                               "application/json");
  ASSERT_EQ(sign_in->status, 200);
  EXPECT_EQ(Body(sign_in)["localId"], "demoUser0000000000000000000");
  auto sheet = Client().Get(("/v4/spreadsheets/orvovr-demo-questions/values/sheet1" + Key()).c_str());
  ASSERT_EQ(sheet->status, 200);
  EXPECT_EQ(Body(sheet)["values"][1][0], "q1");
}

TEST_F(DemoSeedTest, MadeMediaAreWhereTheStorageUrlsPoint) {
  // The shell's "command -v" exits with a non-zero status when the program is not on the path. The
  // test is then skipped, not failed.
  if (std::system("command -v ffmpeg > /dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg is not installed";
  StartDemo(true);
  const Json media = Read("flamelink/media/files");
  for (const auto& [id, record] : media.items()) {
    SCOPED_TRACE(id);
    const std::string file = record["file"];
    // Without "alt=media" the reply is the object's description in JSON. The sized picture below
    // is asked for with it.
    const Json full = Body(Client().Get(("/v0/b/" + kBucket + "/o/" + Escape("flamelink/media/" + file)).c_str()));
    EXPECT_EQ(full["contentType"], record["contentType"]);
    // Sizes are text here, and the default "0" makes a missing size fail like an empty file.
    EXPECT_NE(full.value("size", "0"), "0");
    if (record.contains("sizes")) {
      // The size's path is a folder name, for example flamelink/media/sized/667_9999_100/ followed
      // by the file name.
      const std::string sized = "flamelink/media/sized/" + record["sizes"][1]["path"].get<std::string>() + "/" + file;
      EXPECT_EQ(Client().Get(("/v0/b/" + kBucket + "/o/" + Escape(sized) + "?alt=media").c_str())->status, 200);
    }
  }
  const Json reef = Read(kContent + "videos360/en-US/v-reef");
  for (const char* url_key : {"subtitles", "hlsUrl"}) {
    const std::string url = reef[url_key];
    // A search that starts at position 0 and must match there is a prefix test. The cut on the
    // next line relies on it.
    ASSERT_EQ(url.rfind(server_->BaseUrl(), 0), 0u) << url;
    const std::string path = url.substr(server_->BaseUrl().size() - 1);  // from the base URL's "/"
    auto reply = Client().Get(path.c_str());
    ASSERT_EQ(reply->status, 200) << url;
    if (std::string(url_key) == "hlsUrl") {
      // Segments resolve relative to the playlist's own URL, i.e. beside it under /o/.
      std::istringstream playlist(reply->body);
      std::string line;
      int segments = 0;
      while (std::getline(playlist, line)) {
        // In an HLS playlist, lines starting with "#" are tags or comments, and the other
        // non-empty lines name segments.
        if (line.empty() || line[0] == '#') continue;
        EXPECT_EQ(Client().Get(("/v0/b/" + kBucket + "/o/" + line).c_str())->status, 200) << line;
        ++segments;
      }
      // A playlist without segments would otherwise pass, as the loop would have requested
      // nothing.
      EXPECT_GT(segments, 0);
    }
  }
}

}  // namespace
}  // namespace localbackend::testing
