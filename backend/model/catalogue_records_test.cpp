/*
 * Pins down how catalogue records travel between JSON text, C++ members and the stored form. The
 * reading tests feed small texts to the reader and check key matching, conversions, absent values
 * and error paths. The writing tests compare exact texts or key sequences, so a moved or renamed
 * key in a Describe table fails here. The last two tests cover comparing and sorting by editor
 * order, including records that have none.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/json/schema.h"
#include "backend/model/responses.h"

namespace Json = KestrionCommons::Firebase::Json;
using namespace KestrionCommons::Firebase::Model;

namespace {

// A failed read is recorded but does not stop the test, and the result is then null. A JSON null
// also gives a null pointer, though without a failure.
template <class R>
std::shared_ptr<R> Read(const std::string& text) {
  auto parsed = Json::Deserialize<std::shared_ptr<R>>(text);
  EXPECT_FALSE(parsed.failed()) << parsed.error;
  return parsed.value ? *parsed.value : nullptr;
}

// Keys of a written record, in order.
template <class R>
Json::Value Written(const R& record) {
  // The record goes to text and is parsed again, so the checks see what a receiver would see, with
  // the key order kept.
  std::string error;
  auto value = Json::Parse(Json::Serialize(record), error);
  EXPECT_TRUE(value) << error;
  return value ? *value : Json::Value();
}

// Each case pairs a JSON text with a check of the members it should produce; the name of the case
// appears in failure messages. A fatal assertion inside a check leaves only that check, so the
// remaining cases still run.
TEST(CatalogueRecords, VideoFixturesReadAsTheKeyTablesSay) {
  struct Case {
    const char* name;
    const char* json;
    std::function<void(const Video&)> check;
  } cases[] = {
      {"all keys",
       R"({"id":"v1","__meta__":{"CreatedBy":"u1","createDate":"2021-03-04T05:06:07.5Z","createdDate":"2021-03-04T05:06:07Z",
           "lastModifiedBy":"u2","lastModifiedDate":"2022-01-01T00:00:00"},"order":3,"title":"Cows","views":"17",
           "description":"d","author":"a1","mapcategory":"m1","categories":[{"uniqueKey":"k1","category":"c1"}],
           "tags":[{"uniqueKey":"k2","tag":"t1"}],"thumbnail":["th1","th2"],"latitude":52.5,"longitude":-1.25,
           "approved":true,"hdVideo":["hd"],"sdVideo":["sd"],"duration":"3:10","2D":true,"stereoscopic":true,
           "hdStereo":false,"sdStereo":true,"subtitles":"http://s/x.srt","hlsUrl":"http://h/x.m3u8"})",
       [](const Video& v) {
         EXPECT_EQ(v.id, "v1");
         ASSERT_TRUE(v.meta);
         EXPECT_EQ(v.meta->CreatedBy, "u1");
         // The fraction .5 and the Z come back as they were read.
         EXPECT_EQ(Json::DateTimeText(v.meta->createDate), "2021-03-04T05:06:07.5Z");
         // The text had no Z, and none is added: the time is not turned into UTC on the way.
         EXPECT_EQ(Json::DateTimeText(v.meta->lastModifiedDate), "2022-01-01T00:00:00");
         EXPECT_EQ(v.order, 3);
         EXPECT_EQ(v.Title(), "Cows");
         EXPECT_EQ(v.Views(), "17");
         ASSERT_TRUE(v.categories);
         EXPECT_EQ(v.categories->at(0).category, "c1");
         EXPECT_EQ(v.categories->at(0).uniqueKey, "k1");
         EXPECT_EQ(v.Tags().at(0).tag, "t1");
         EXPECT_FLOAT_EQ(v.Latitude(), 52.5f);
         EXPECT_FLOAT_EQ(v.Longitude(), -1.25f);
         EXPECT_TRUE(v.approved);
         EXPECT_TRUE(v.twodvideo);
         EXPECT_TRUE(v.Stereoscopic());
         // The HD and SD flags are read separately from the general stereoscopic flag, which is
         // true in the same record.
         EXPECT_FALSE(v.HDStereo());
         EXPECT_TRUE(v.SDStereo());
         EXPECT_EQ(v.Duration(), "3:10");
         EXPECT_EQ(v.Subtitles(), "http://s/x.srt");
         EXPECT_EQ(v.hlsUrl, "http://h/x.m3u8");
       }},
      {"missing keys keep initial values",
       R"({"title":"Only"})",
       [](const Video& v) {
         EXPECT_FALSE(v.id);
         EXPECT_FALSE(v.meta);
         // Order has no default number. It stays absent, which sorting treats differently from an
         // order of 0.
         EXPECT_FALSE(v.order);
         EXPECT_FALSE(v.views);
         EXPECT_FALSE(v.categories);
         EXPECT_TRUE(v.Tags().empty());
         EXPECT_FALSE(v.tags);  // the computed list leaves the record alone
         // The accessor supplies the 0; the member behind it is absent.
         EXPECT_FLOAT_EQ(v.Latitude(), 0.0f);
         EXPECT_FALSE(v.Stereoscopic());
         EXPECT_FALSE(v.HDStereo());
         EXPECT_FALSE(v.approved);
       }},
      {"nulls make members absent",
       R"({"id":null,"title":null,"order":null,"thumbnail":null,"latitude":null,"stereoscopic":null,"__meta__":null})",
       [](const Video& v) {
         // An explicit null has the same effect on these members as a missing key. This holds for
         // optional members; a plain bool rejects null, as the error cases further down show.
         EXPECT_FALSE(v.id);
         EXPECT_FALSE(v.title);
         EXPECT_FALSE(v.order);
         EXPECT_FALSE(v.thumbnail);
         EXPECT_FALSE(v.latitude);
         EXPECT_FALSE(v.stereoscopic);
         EXPECT_FALSE(v.meta);
       }},
      {"keys differing in letter case",
       R"({"ID":"v2","TITLE":"Loud","Approved":true,"hdvideo":["h"],"2d":true,"HLSURL":"u"})",
       [](const Video& v) {
         // With no exact match, a key is matched without regard to letter case, so "ID" fills id
         // and "2d" fills the member whose key is "2D".
         EXPECT_EQ(v.id, "v2");
         EXPECT_EQ(v.title, "Loud");
         EXPECT_TRUE(v.approved);
         EXPECT_EQ(v.hdVideo, std::vector<std::string>{"h"});
         EXPECT_TRUE(v.twodvideo);
         EXPECT_EQ(v.hlsUrl, "u");
       }},
      {"a key spelled like a computed property fills nothing",
       R"({"title":"stored","Title":"computed","Views":"9","Latitude":4})",
       [](const Video& v) {
         // "Title" matches the computed entry exactly, and that wins over a match on title that
         // ignores case. The later key therefore does not overwrite "stored", and views and
         // latitude stay absent.
         EXPECT_EQ(v.title, "stored");
         EXPECT_FALSE(v.views);
         EXPECT_FALSE(v.latitude);
       }},
      {"numbers as texts and the other way round",
       R"({"views":42,"order":"7","latitude":"12.5","approved":"true","duration":190,"stereoscopic":1})",
       [](const Video& v) {
         // Conversion works in both directions: the number 42 becomes the text "42", the text "7"
         // becomes the number 7, and both "true" and 1 become true.
         EXPECT_EQ(v.views, "42");
         EXPECT_EQ(v.order, 7);
         EXPECT_FLOAT_EQ(v.Latitude(), 12.5f);
         EXPECT_TRUE(v.approved);
         EXPECT_EQ(v.duration, "190");
         EXPECT_TRUE(v.Stereoscopic());
       }},
      {"an empty text is an absent optional number",
       R"({"order":"","latitude":""})",
       [](const Video& v) {
         // An empty text counts as no value for an optional number, not as 0 and not as an error.
         EXPECT_FALSE(v.order);
         EXPECT_FALSE(v.latitude);
       }},
      {"the settable computed property sets its member",
       R"({"Subtitles":"http://s/y.srt"})",
       [](const Video& v) { EXPECT_EQ(v.subtitles, "http://s/y.srt"); }},
      {"unknown keys are ignored",
       R"({"id":"v3","somethingElse":{"deep":[1,2]},"__v":3})",
       [](const Video& v) { EXPECT_EQ(v.id, "v3"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto video = Read<Video>(c.json);
    ASSERT_TRUE(video);
    c.check(*video);
  }
}

TEST(CatalogueRecords, BadValuesFailWithTheirPath) {
  // Each bad text is paired with a part of the message it must cause. The path names the nested
  // key or the index from 0: in the categories list the first entry is good and the 5 after it is
  // reported as categories[1]. A null for "2D" fails because that member is a plain bool with no
  // absent state. A list in place of the record has no key to name, so its message speaks of the
  // object instead.
  struct Case {
    const char* json;
    const char* fragment;
  } cases[] = {
      {R"({"order":"seven"})", "Path 'order'"},
      {R"({"approved":"maybe"})", "Path 'approved'"},
      {R"({"categories":[{"category":"c"},5]})", "Path 'categories[1]'"},
      {R"({"__meta__":{"createDate":"not a date"}})", "Path '__meta__.createDate'"},
      {R"({"twodvideo":false,"2D":null})", "Path '2D'"},
      {R"({"thumbnail":{"0":"a"}})", "Path 'thumbnail'"},
      {R"([1,2])", "into an object"},
  };
  for (const auto& c : cases) {
    auto parsed = Json::Deserialize<std::shared_ptr<Video>>(c.json);
    EXPECT_TRUE(parsed.failed()) << c.json;
    EXPECT_NE(parsed.error.find(c.fragment), std::string::npos) << parsed.error;
  }
  // A JSON null is no failure, yet there is no value either. Callers must check value before using
  // it, even when failed() is false.
  auto none = Json::Deserialize<std::shared_ptr<Video>>("null");
  EXPECT_FALSE(none.failed());
  EXPECT_FALSE(none.value);
}

// One short text for each further record type, aimed at keys whose spelling differs from the
// member name and at values that need conversion or a default.
TEST(CatalogueRecords, OtherRecordsReadTheirOwnKeys) {
  auto image = Read<Image360>(
      R"({"stereo_packing":2,"offsetRotation":"90.5","isjpg":true,"isdraft":true,"360Image":["i"],"360ImageMono":["m"]})");
  EXPECT_EQ(image->StereoPacking, 2);
  EXPECT_FLOAT_EQ(image->offsetRotation, 90.5f);
  EXPECT_TRUE(image->isjpg);
  EXPECT_TRUE(image->Draft());
  EXPECT_EQ(image->imageId, std::vector<std::string>{"i"});
  EXPECT_EQ(image->imagemonoId, std::vector<std::string>{"m"});
  // A stereo_packing of 2 does not make the image stereoscopic; only its own key does, and that is
  // missing here.
  EXPECT_FALSE(image->Stereoscopic());

  auto experience = Read<Experience>(R"({"sceneName":"Farm","scenarioId":"s1","unityUrl":"http://t","appcompatible":true})");
  EXPECT_EQ(experience->SceneName, "Farm");
  EXPECT_EQ(experience->ScenarioId, "s1");
  // The key is "unityUrl" although the member is called url.
  EXPECT_EQ(experience->url, "http://t");
  EXPECT_TRUE(experience->AppCompatible);

  auto mesh = Read<Mesh3D>(
      R"({"title":"FarmBundle","scaleY":2,"assetBundleAndroid":["b"],"infoPanelData":[{"key":"k","uniqueKey":"u","value":"v"}]})");
  EXPECT_EQ(mesh->title, "FarmBundle");
  // A missing scale reads as 1, not 0, so a mesh without the key keeps its size along that axis.
  EXPECT_FLOAT_EQ(mesh->ScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(mesh->ScaleY(), 2.0f);
  EXPECT_EQ(mesh->assetsBundleIds, std::vector<std::string>{"b"});
  EXPECT_EQ(mesh->infoPanelData->at(0).value, "v");

  auto tracker = Read<TrackerImage>(R"({"trackerName":"n","mesh3D":"m","scaleFactorX":"0.5","trackerImage":["t"]})");
  EXPECT_EQ(tracker->mesh3D, "m");
  EXPECT_FLOAT_EQ(tracker->scaleFactorX, 0.5f);

  auto author = Read<Author>(R"({"fileUrl":"f","name":"Ann","logo":["l"]})");
  EXPECT_EQ(author->FileUrl, "f");
  EXPECT_EQ(author->Name, "Ann");
  EXPECT_EQ(author->Logo, std::vector<std::string>{"l"});

  auto media = Read<Media>(
      R"({"contentType":"image/png","file":"Cow.png","folderId":"f","type":"images",
          "sizes":[{"height":240,"width":240,"path":"240","quality":90},{"height":"9999","width":667,"path":"667_9999_100"}]})");
  EXPECT_EQ(media->File, "Cow.png");
  ASSERT_EQ(media->Sizes->size(), 2u);
  EXPECT_EQ(media->Sizes->at(1).Path, "667_9999_100");
  // The second size gives its height as a text, which is converted just as at the top level.
  EXPECT_EQ(media->Sizes->at(1).Height, 9999);
  // The second size has no quality, and the plain integer falls back to 0.
  EXPECT_EQ(media->Sizes->at(1).Quality, 0);

  auto questionaire = Read<Questionaire>(
      R"({"enabled":true,"title":"Q","video":[{"type":true,"video":["v1"]},{"type":false,"video":[]}],
          "questions":[{"title":"Why","options":[{"answer":"Yes"},{"answer":"No"}]}]})");
  EXPECT_TRUE(questionaire->Enabled);
  // Id() takes the first entry of the inner list and is absent when that list is empty, as in the
  // second element.
  EXPECT_EQ(questionaire->Video->at(0).Id(), "v1");
  EXPECT_FALSE(questionaire->Video->at(1).Id());
  EXPECT_EQ(questionaire->Questions->at(0).Options->at(1).Answer, "No");

  auto metadata = Read<VideoMetadata>(R"({"name":"flamelink/media/a.mp4","bucket":"b","size":"1048576","kind":"x"})");
  // The byte count stays a text, as it was sent; code that calculates with it has to convert it.
  EXPECT_EQ(metadata->size, "1048576");
}

// Database ids run to 20 characters, past what a key keeps inline; short ones are kept inline.
TEST(CatalogueRecords, RecordMapsFindListAndStoreKeysOfEveryLength) {
  // The lengths are 0, 1, 15, 16 and 20 characters, which covers the empty key and two neighbours
  // around 16. They must come back in this sequence from both maps.
  const std::vector<std::string> keys = {"", "v", "fifteen-chars-k", "sixteen-chars-ke", "-NcRk1e2f3g4h5i6j7k8"};
  Json::Value reply = Json::Value::object();
  for (const auto& key : keys) reply[key] = {{"id", key}};
  auto map = Json::FromValue<RecordMap<Video>>(reply);
  ASSERT_FALSE(map.failed()) << map.error;
  ASSERT_TRUE(map.value);
  auto stored = Json::FromStored<RecordMap<Video>>(Json::ToStored(*map.value));
  ASSERT_TRUE(stored.value) << stored.error;
  // The same checks run on the map read from the reply and on the one that went through the stored
  // form, so a key lost or cut in either shows up.
  for (const RecordMap<Video>* read : {&*map.value, &*stored.value}) {
    std::vector<std::string> listed;
    for (const auto& [key, video] : *read) listed.push_back(key);
    EXPECT_EQ(listed, keys);
    for (const auto& key : keys) {
      const auto* found = read->Find(key);
      ASSERT_TRUE(found) << key;
      EXPECT_EQ((*found)->id, key);
    }
    // Differs from a present key only in its last character, so a comparison that stopped early
    // would wrongly find it.
    EXPECT_FALSE(read->Find("-NcRk1e2f3g4h5i6j7k9"));
  }
}

TEST(CatalogueRecords, WrappersAndBareMapsKeepTheReplyOrder) {
  // The wrapper reads its records from under "en-US". The keys zz, aa, mm are in no sorted order,
  // so the expected list proves that the reply's own sequence is kept.
  auto videos = Json::Deserialize<VideosResponse>(R"({"en-US":{"zz":{"id":"zz"},"aa":{"id":"aa"},"mm":{"id":"mm"}}})");
  ASSERT_TRUE(videos.value && videos.value->Videos);
  std::vector<std::string> ids;
  for (const auto& [key, video] : *videos.value->Videos) ids.push_back(std::string(key) + "=" + video->id.value_or(""));
  EXPECT_EQ(ids, (std::vector<std::string>{"zz=zz", "aa=aa", "mm=mm"}));

  // A reply with only another language is still read without error, but the collection stays
  // absent. Callers have to check for that separately from a failed read.
  auto other = Json::Deserialize<CategoriesResponse>(R"({"de-DE":{"c":{}}})");
  ASSERT_TRUE(other.value);
  EXPECT_FALSE(other.value->Categories);

  auto authors = Json::Deserialize<RecordMap<Author>>(R"({"a2":{"name":"B"},"a1":{"name":"A"},"gone":null})");
  ASSERT_TRUE(authors.value);
  // Three keys came in and two remain: an entry whose value is null is skipped, so the map holds
  // no null record for it.
  EXPECT_EQ(authors.value->size(), 2u);
  EXPECT_EQ(authors.value->begin()->first, "a2");

  auto countries = Json::Deserialize<std::vector<std::shared_ptr<Country>>>(R"([{"code":"NL","name":"Netherlands"}])");
  ASSERT_TRUE(countries.value);
  EXPECT_EQ(countries.value->at(0)->Code, "NL");

  // This response starts with its map in place, even before any reply has been read.
  EXPECT_TRUE(AuthorCollectionResponse{}.authors);
  // A list where a map is expected is an error, not an empty map.
  EXPECT_TRUE(Json::Deserialize<RecordMap<Author>>(R"(["a"])").failed());
}

TEST(CatalogueRecords, WrittenRecordsCarryComputedPropertiesAndNulls) {
  Tagadd tag;
  tag.id = "t9";
  tag.title = "Birds";
  const auto written = Written(tag);
  // The full text fixes the order of the keys: the stored base members, the base's computed ones,
  // then the tag's own. Absent members are written as null and not left out.
  EXPECT_EQ(Json::Serialize(tag),
            R"({"id":"t9","__meta__":null,"order":null,"Id":"t9","Order":null,"title":"Birds","Tagimage":null})");

  tag.meta = Meta{};
  // Only this date is set. It is in UTC and ends in Z, while the dates never set are written as
  // the first day of year 1 without a Z.
  tag.meta->createdDate = Json::DateTime{Json::DateTime::kUnixEpochTicks, orvo::DateTimeKind::Utc};
  const auto withMeta = Written(tag);
  const auto& meta = withMeta["__meta__"];
  ASSERT_TRUE(meta.is_object());
  EXPECT_EQ(Json::Dump(meta),
            R"({"CreatedBy":null,"createDate":"0001-01-01T00:00:00","createdDate":"1970-01-01T00:00:00Z",)"
            R"("lastModifiedBy":null,"lastModifiedDate":"0001-01-01T00:00:00"})");

  Video video;
  video.title = "T";
  video.order = 4;
  // A float must be written in its own shortest form, "0.1". Widened to a double first, it would
  // show the extra digits of the nearest float.
  video.latitude = 0.1f;
  const auto v = Written(video);
  EXPECT_EQ(v["title"], "T");
  EXPECT_EQ(v["Title"], "T");
  EXPECT_EQ(v["Order"], 4);
  EXPECT_TRUE(v["categories"].is_null());
  // The computed list is written as empty, while the absent categories member above is written as
  // null.
  EXPECT_EQ(Json::Dump(v["Tags"]), "[]");
  EXPECT_EQ(Json::Dump(v["latitude"]), "0.1");
  // A whole number held in a float keeps its decimal part in the text.
  EXPECT_EQ(Json::Dump(v["Longitude"]), "0.0");
  EXPECT_EQ(v["Stereoscopic"], false);
  EXPECT_TRUE(v.contains("Subtitles"));
  EXPECT_TRUE(v.contains("HDUrl"));

  const auto image = Written(Image360{});
  std::vector<std::string> ownKeys;
  // Turns true at the first key that belongs to the image itself, so the inherited keys before it
  // are skipped and the list covers only Image360's own table, stored keys first and computed ones
  // after them.
  bool inOwn = false;
  for (const auto& [key, value] : image.get_ref<const Json::Value::object_t&>()) {
    if (key == "stereo_packing") inOwn = true;
    if (inOwn) ownKeys.push_back(key);
  }
  EXPECT_EQ(ownKeys, (std::vector<std::string>{"stereo_packing", "offsetRotation", "isjpg", "isdraft", "360Image",
                                               "360ImageMono", "stereoscopic", "Draft", "ImageUrl", "ImagemonoUrl",
                                               "Stereoscopic"}));
}

TEST(CatalogueRecords, WritingAndReadingAgainChangesNothing) {
  // The text gathers values that are easy to damage on the way: quotes and a backslash inside a
  // title, an empty description next to a null author, a date with a fraction and a subtitle
  // address of some length.
  const char* fixture =
      R"({"id":"v1","__meta__":{"CreatedBy":"u","createDate":"2021-03-04T05:06:07.5Z"},"order":3,"title":"A \"quoted\" title\\",)"
      R"("views":"17","categories":[{"uniqueKey":"k","category":"c"}],"thumbnail":["t"],"latitude":1.5,"approved":true,)"
      R"("hdVideo":["h"],"stereoscopic":false,"subtitles":"https://cdn.example/subtitles/longer-than-inline.srt",)"
      R"("description":"","author":null})";
  auto first = Read<Video>(fixture);
  const std::string once = Json::Serialize(*first);
  auto second = Read<Video>(once);
  // The fixture itself may differ from the first output, which adds computed keys and nulls. From
  // then on the text has to be stable, so computed keys read back in may not change any member.
  EXPECT_EQ(Json::Serialize(*second), once);
  EXPECT_EQ(second->title, "A \"quoted\" title\\");
  EXPECT_EQ(second->Subtitles(), "https://cdn.example/subtitles/longer-than-inline.srt");
  // An empty text stays a text and a missing one stays null, through both forms.
  EXPECT_TRUE(second->description == "");
  EXPECT_FALSE(second->author);

  auto stored = Json::FromStored<std::shared_ptr<Video>>(Json::ToStored(*first));
  ASSERT_TRUE(stored.value);
  EXPECT_EQ(Json::Serialize(**stored.value), once);
  // The stored form keeps only real members; computed values can be worked out again after
  // loading. The empty text and the null must still stay distinct there.
  EXPECT_FALSE(Json::ToStored(*first).contains("Title"));
  EXPECT_EQ(Json::ToStored(*first)["description"], "");
  EXPECT_TRUE(Json::ToStored(*first)["author"].is_null());
}

// When either order is missing the result is 0, so the record counts as equal to every other. That
// relation is not transitive: 2 and 5 both equal a record without order, yet 2 comes before 5.
// Sorting directly with it would break the rules std::sort relies on.
TEST(CatalogueRecords, CompareToUsesOrdersOnlyWhenBothHaveOne) {
  struct Case {
    std::optional<int32_t> a, b;
    int expected;
  } cases[] = {{2, 5, -1}, {5, 2, 1}, {3, 3, 0}, {std::nullopt, 5, 0}, {5, std::nullopt, 0}, {std::nullopt, std::nullopt, 0}};
  for (const auto& c : cases) {
    Tag a, b;
    a.order = c.a;
    b.order = c.b;
    EXPECT_EQ(a.CompareTo(b), c.expected);
  }
}

TEST(CatalogueRecords, EditorOrderSortIsDefinedWithRecordsWithoutOrder) {
  auto make = [](const char* id, std::optional<int32_t> order) {
    auto tag = std::make_shared<Tag>();
    tag->id = id;
    tag->order = order;
    return tag;
  };
  // a and a2 both have order 1 and keep their input sequence, so the sort has to be stable: c, a,
  // b, a2 becomes a, a2, b, c.
  std::vector<std::shared_ptr<Tag>> ordered{make("c", 3), make("a", 1), make("b", 2), make("a2", 1)};
  SortByEditorOrder(ordered);
  std::vector<std::string> ids;
  for (const auto& tag : ordered) ids.push_back(*tag->id);
  EXPECT_EQ(ids, (std::vector<std::string>{"a", "a2", "b", "c"}));

  // With one record lacking an order the result is the input sequence: x with 5 stays ahead of y
  // with 1.
  std::vector<std::shared_ptr<Tag>> mixed{make("x", 5), make("none", std::nullopt), make("y", 1)};
  SortByEditorOrder(mixed);
  ids.clear();
  for (const auto& tag : mixed) ids.push_back(*tag->id);
  EXPECT_EQ(ids, (std::vector<std::string>{"x", "none", "y"}));
}

}  // namespace
