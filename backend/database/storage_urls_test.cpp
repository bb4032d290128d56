/*
 * Checks the addresses computed from records, first against literal strings and then by
 * downloading through a local storage service. The fixture keeps one parsed video and the JSON
 * text of the other collections, and leaves the client's collections empty until a test fills
 * them, so results can be compared before and after the data arrives. File sizes are driven by
 * writing engine preferences under the key the client derives from the escaped path. The last test
 * builds its own backend and proves that the escaped names lead to the right files.
 */
#include "backend/database/storage_urls.h"

#include <gtest/gtest.h>

#include <string>

#include <httplib.h>

#include "backend/testing/catalogue_fixture.h"
#include "engine/services/preferences.h"
#include "engine/core/scene_object.h"
#include "foundation/constants.h"
#include "testing/engine_harness.h"

using namespace KestrionCommons::Firebase::Database;
namespace Model = KestrionCommons::Firebase::Model;
namespace Json = KestrionCommons::Firebase::Json;
using KestrionCommons::Utils::Constants;

namespace {

// Ends in a slash because the root is joined to the object path without a separator.
const std::string kRoot = "http://storage.test/v0/b/bucket/o/";

TEST(ObjectPathEscaping, EscapesByteByByte) {
  // The case with the explicit length 6 contains a zero byte, which would otherwise end the string
  // at once. It also walks the borders of the kept range: 0x20 is escaped, 0x7E stays, and 0x80 is
  // escaped again.
  struct Case {
    std::string path;
    std::string escaped;
  } cases[] = {
      {"flamelink/media/sized/667_9999_100/Cow.png", "flamelink%2fmedia%2fsized%2f667_9999_100%2fCow.png"},
      {"my cow \xc3\xa9.png", "my%20cow%20%c3%a9.png"},
      {"1+1 maths.png", "1%2b1%20maths.png"},
      {"@&;:<>=?\"'/\\!#%+$,{}|^[]`", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
      {"a\nb\x7f", "a%0ab%7f"},
      {std::string("\x00\x20\x41\x7e\x80\xff", 6), "%00%20A~%80%ff"},
      {"Az09-_.~*()", "Az09-_.~*()"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeObjectPath(c.path), c.escaped) << c.path;
}

class StorageUrls : public ::testing::Test {
 protected:
  void SetUp() override {
    client = &harness.scene().CreateObject("Backend").AddComponent<FirebaseDatabaseOrvovr>();
    // Set directly, since the client here gets no configuration component to copy the address
    // from.
    FirebaseDatabaseManager::DB_STORAGE_BASE = kRoot;
    const auto catalogue = backend_testing::SmallCatalogue();
    auto read = [&](const std::string& path) { return backend_testing::ValueAt(catalogue, path).dump(); };
    const std::string content = backend_testing::kContentRoot;
    // The response is a temporary that dies with this statement. Copying the shared pointer out of
    // its map keeps the video alive.
    video = *Json::Deserialize<Model::VideosResponse>(read(content + "videos360")).value->Videos->Find("v1");
    media = read(backend_testing::kMediaFiles);
    authors = read(content + "authors/en-US");
    categories = read(content + "categories");
  }
  // Fills the media map in one go, as a separate step, so that a test can first look at a client
  // without media.
  void MediaArrives() {
    client->mediaCollection = *Json::Deserialize<Model::RecordMap<Model::Media>>(media).value;
  }

  testing_support::EngineHarness harness;
  FirebaseDatabaseOrvovr* client = nullptr;
  std::shared_ptr<Model::Video> video;
  std::string media, authors, categories;
};

TEST_F(StorageUrls, AVideosFilesAreFoundThroughTheMediaLibrary) {
  // With an empty media map the ids in the video lead nowhere, so the properties give nothing
  // instead of half an address.
  EXPECT_FALSE(video->HDUrl());
  EXPECT_FALSE(video->ThumbnailUrl());
  MediaArrives();
  EXPECT_EQ(video->MediaFileHD(), "flamelink%2fmedia%2fcows%20hd%20%c3%a9.mp4");
  EXPECT_EQ(video->HDUrl(), kRoot + "flamelink%2fmedia%2fcows%20hd%20%c3%a9.mp4?alt=media");
  EXPECT_EQ(video->SDUrl(), kRoot + "flamelink%2fmedia%2fcows_sd.mp4?alt=media");
  EXPECT_EQ(video->ThumbnailUrl(), kRoot + "flamelink%2fmedia%2fsized%2f667_9999_100%2fCow.png?alt=media");
  EXPECT_EQ(video->ThumbnailgalleryUrl(), std::vector<std::string>{*video->ThumbnailUrl()});

  struct Case {
    std::optional<std::vector<std::string>> ids;
    // An absent list, an empty list, an empty first id and an unknown id all mean no address. In
    // the last case only "m-sd", the first of the two, is looked up.
    bool hasUrl;
  } cases[] = {{std::nullopt, false}, {std::vector<std::string>{}, false}, {std::vector<std::string>{""}, false},
               {std::vector<std::string>{"unknown"}, false}, {std::vector<std::string>{"m-sd", "m-hd"}, true}};
  for (const auto& c : cases) {
    video->hdVideo = c.ids;
    EXPECT_EQ(video->HDUrl().has_value(), c.hasUrl);
    EXPECT_EQ(video->MediaFileHD().has_value(), c.hasUrl);
  }
  video->thumbnail = std::vector<std::string>{"m-thumb", "missing"};
  // The first picture exists, but the missing second one takes away the whole gallery.
  EXPECT_FALSE(video->ThumbnailgalleryUrl());
  video->thumbnail = std::vector<std::string>{"m-thumb", "m-logo"};
  ASSERT_TRUE(video->ThumbnailgalleryUrl());
  EXPECT_EQ(video->ThumbnailgalleryUrl()->size(), 2u);
  EXPECT_FALSE(client->GetMedia(std::nullopt));
  EXPECT_FALSE(client->GetMedia(std::string("nope")));
}

TEST_F(StorageUrls, PicturesBundlesLogosAndMarkers) {
  MediaArrives();
  Model::Image360 image;
  image.imageId = std::vector<std::string>{"m-360"};
  EXPECT_EQ(image.ImageUrl(), kRoot + "flamelink%2fmedia%2fbarn%20360.jpg?alt=media");
  image.imageId = std::vector<std::string>{""};
  EXPECT_FALSE(image.ImageUrl());
  // No mono id was ever set on this image, so the property must cope with an absent list.
  EXPECT_FALSE(image.ImagemonoUrl());

  Model::Mesh3D mesh;
  mesh.assetsBundleIds = std::vector<std::string>{"m-bundle"};
  EXPECT_EQ(mesh.Url(), kRoot + "flamelink%2fmedia%2ffarm.bundle?alt=media");
  // The log line comes from MediaFile(), which Url() calls on its way, and it holds the name
  // before escaping.
  EXPECT_TRUE(harness.Log().Contains("farm.bundle"));
  mesh.assetsBundleIds = std::vector<std::string>{"unknown"};
  EXPECT_FALSE(mesh.Url());

  // Author logos and map pins come from the collections as loaded, without the stored copies.
  EXPECT_EQ(video->AuthorLogo(), "");
  client->authorCollection = *Json::Deserialize<Model::RecordMap<Model::Author>>(authors).value;
  client->categoryCollection = *Json::Deserialize<Model::CategoriesResponse>(categories).value->Categories;
  EXPECT_EQ(video->AuthorLogo(), kRoot + "flamelink%2fmedia%2fsized%2f667_9999_100%2flogo.png?alt=media");
  EXPECT_EQ(video->PinCategory(), kRoot + "flamelink%2fmedia%2fsized%2f667_9999_100%2fpin.png?alt=media");
  EXPECT_EQ(client->GetAuthorFileUrl(std::string("nobody")), "");
  // The category itself is found; it is the empty marker list that leads to the empty string.
  EXPECT_EQ(client->GetMapCategoryFileUrl(std::string("c0")), "");  // a category without marker
  Model::Video bare;
  EXPECT_EQ(bare.AuthorLogo(), "");
  EXPECT_EQ(bare.PinCategory(), "");
  EXPECT_FALSE(bare.ThumbnailUrl());
}

TEST_F(StorageUrls, FileSizesComeFromTheStoredMetadataInWholeMebibytes) {
  MediaArrives();
  // The key must be built from the escaped path, as the client does it; with the plain file name
  // the metadata would not be found.
  const std::string key = std::string(Constants::LOCAL_VIDEOS_META) + *video->MediaFileHD();
  EXPECT_EQ(video->FilesizeHD(), 0);
  // The first two cases sit on either side of 1024 * 1024 = 1048576 bytes. 5767168 is 5.5 times
  // that and is cut to 5, and a size that is no number or is absent counts as 0.
  struct Case {
    std::string stored;
    int32_t mebibytes;
  } cases[] = {{R"({"size":"1048575"})", 0}, {R"({"size":"1048576"})", 1}, {R"({"size":"5767168"})", 5},
               {R"({"size":"many"})", 0},    {R"({"name":"x"})", 0}};
  for (const auto& c : cases) {
    engine::Preferences::SetString(key, c.stored);
    EXPECT_EQ(video->FilesizeHD(), c.mebibytes) << c.stored;
  }
  engine::Preferences::SetString(key, "not json");
  EXPECT_FALSE(video->VideoMetadataHD());
  EXPECT_TRUE(harness.Log().Contains("Error deserializing metadata for key " + key));
  // Reading broken metadata must not delete it, so the key is still there after the failed parse.
  EXPECT_TRUE(engine::Preferences::HasKey(key));
  // Metadata belongs to one file: what was stored for the HD path does not affect the SD size.
  EXPECT_EQ(video->FilesizeSD(), 0);
}

TEST_F(StorageUrls, WrittenRecordsCarryTheirUrls) {
  MediaArrives();
  // The default write mode includes computed properties beside the stored members, so the address
  // and even a size of 0 appear in the text.
  const auto written = Json::Serialize(*video);
  EXPECT_NE(written.find(R"("HDUrl":")" + kRoot + "flamelink%2fmedia%2fcows%20hd%20%c3%a9.mp4?alt=media"), std::string::npos);
  EXPECT_NE(written.find(R"("FilesizeSD":0)"), std::string::npos);
}

// The addresses made for names with spaces and plus signs reach the stored files.
TEST(StorageUrlsAgainstTheStorageService, NamesWithSpacesAndPlusSignsDownload) {
  // The second and third names differ only in plus and space. If the plus were read as a space,
  // the request for "1+1 maths.png" would return "not the plus", so the bodies reveal a mix-up
  // that a status of 200 would hide.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"cows hd \xc3\xa9.mp4", "spaces"}, {"1+1 maths.png", "plus"}, {"1 1 maths.png", "not the plus"}};
  backend_testing::StorageFiles stored;
  Json::Value media = Json::Value::object();
  for (std::size_t i = 0; i < files.size(); ++i) {
    stored.emplace_back("flamelink/media/" + files[i].first, files[i].second);
    // The ids are m0, m1 and m2, built the same way in the download loop so that each index finds
    // its file again.
    media["m" + std::to_string(i)] = {{"id", "m" + std::to_string(i)}, {"file", files[i].first}};
  }
  backend_testing::LocalBackend backend({}, stored);
  ASSERT_TRUE(backend.started());
  testing_support::EngineHarness harness;
  auto* client = &harness.scene().CreateObject("Backend").AddComponent<FirebaseDatabaseOrvovr>();
  FirebaseDatabaseManager::DB_STORAGE_BASE = backend.StorageRoot();
  client->mediaCollection = *Json::Deserialize<Model::RecordMap<Model::Media>>(Json::Dump(media)).value;

  httplib::Client http("127.0.0.1", backend.server().Port());
  // The base address ends in a slash, and one less than its length is the position of that slash.
  // With 22 characters the cut is at index 21, so the rest starts with "/" as the HTTP client
  // needs it.
  const std::size_t pathStart = backend.server().BaseUrl().size() - 1;
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i].first);
    const auto url = FullSizeUrl("m" + std::to_string(i));
    ASSERT_TRUE(url);
    const auto reply = http.Get(url->substr(pathStart));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, files[i].second);
  }
}

}  // namespace
