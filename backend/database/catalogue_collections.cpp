/*
 * Holds the one table that tells the load code, for each collection, its database path, the
 * preference key of its copy, its words for the log, its fallback after a failed read and the
 * client member it fills. CollectionOf looks a row up by its CollectionId, and the row's fill
 * function parses a text, fresh or stored, into that member. The fill functions differ in the
 * shape they expect: records under one wrapper key, or content at the root. They end in Fill,
 * which decides between the three results.
 */
#include "backend/database/catalogue_collections.h"

#include <array>

#include "backend/database/record_stream.h"
#include "foundation/constants.h"

namespace KestrionCommons::Firebase::Database::detail {
namespace {

using Utils::Constants;
using Client = FirebaseDatabaseOrvovr;

// The member is replaced only when a value was parsed, so other results leave the earlier records
// in place. The error is written only for Unparseable; a parse with neither error nor value counts
// as Nothing.
FillResult Fill(auto& member, auto parsed, std::string& error) {
  if (parsed.failed()) {
    error = parsed.error;
    return FillResult::Unparseable;
  }
  if (!parsed.value) return FillResult::Nothing;
  member = std::move(*parsed.value);
  return FillResult::Filled;
}

// A collection read above its locale: the records are the members of the object under the
// wrapper's one key.
template <class Wrapper, class R>
FillResult FromWrapper(RecordMap<R>& member, std::optional<RecordMap<R>> Wrapper::*field, const std::string& text,
                       std::string& error) {
  // Looked up once per wrapper type from the first member of its schema, so a wrapper needs at
  // least one member and the records' key must be the first.
  static const std::string locale = Json::Schema<Wrapper>::Get().members().front().key;
  // Gives the address of the map inside the wrapper, or null when the optional field is not set.
  const auto pick = [field](Wrapper& whole) { return (whole.*field) ? &*(whole.*field) : nullptr; };
  return Fill(member, detail::ReadRecords<Wrapper, R>(text, {locale}, pick), error);
}

// A collection read at its locale: the records are the members of the root object.
template <class R>
FillResult FromBare(RecordMap<R>& member, const std::string& text, std::string& error) {
  const auto pick = [](RecordMap<R>& whole) { return &whole; };
  return Fill(member, detail::ReadRecords<RecordMap<R>, R>(text, {}, pick), error);
}

// Taken for members that are not a RecordMap; for those that are, the overload above is more
// specialised and wins.
template <class T>
FillResult FromBare(T& member, const std::string& text, std::string& error) {
  return Fill(member, Json::Deserialize<T>(text), error);
}

std::string Content(const std::string& sector) { return Client::ORVOVR_CONTENT_DB + sector + Client::JSON_END; }

// Rows stand in the order of CollectionId, since the id is the index: kTags is 3 and finds the
// fourth row, tags. A new collection needs its row and its id at the same position.
const std::array<Collection, kCollectionCount>& Table() {
  // Built on the first call and kept, so the references handed out by CollectionOf stay valid.
  static const std::array<Collection, kCollectionCount> table{{
      {Content(Client::COUNTRIES_SECTOR), Constants::LOCAL_KEY_COUNTRIES, "countries", "countries",
       Fallback::FailureThenStored,
       [](Client& c, const std::string& t, std::string& e) { return FromBare(c.countriesList, t, e); }},
      {Content(Client::AUTHORS_SECTOR), Constants::LOCAL_KEY_AUTHORS, "authors", "authors", Fallback::FailureThenStored,
       [](Client& c, const std::string& t, std::string& e) { return FromBare(c.authorCollection, t, e); }},
      {Content(Client::MAPCATEGORY_SECTOR), Constants::LOCAL_KEY_MAPCATEGORY, "MapCategory", nullptr,
       Fallback::FailureThenStored,
       [](Client& c, const std::string& t, std::string& e) { return FromBare(c.mapcategoryCollection, t, e); }},
      {Content(Client::TAGS_SECTOR), Constants::LOCAL_KEY_TAGS, "tags", "tags", Fallback::StoredThenSuccess,
       [](Client& c, const std::string& t, std::string& e) {
         return FromWrapper(c.tagsCollection, &Model::TagsResponse::Tags, t, e);
       }},
      {Content(Client::QUESTIONAIRES_SECTOR), Constants::LOCAL_KEY_QUESTIONAIRES, "questionaires", "questionaires",
       Fallback::StoredThenSuccess,
       [](Client& c, const std::string& t, std::string& e) {
         return FromWrapper(c.questionairesCollection, &Model::QuestionairesResponse::Questionaires, t, e);
       }},
      {Client::ORVOVR_MEDIA_DB + Client::JSON_END, Constants::LOCAL_KEY_MEDIA, "media", "media",
       Fallback::StoredThenSuccess,
       [](Client& c, const std::string& t, std::string& e) { return FromBare(c.mediaCollection, t, e); }},
      {Content(Client::EXPERIENCES_SECTOR), Constants::LOCAL_KEY_EXPERIENCES, "experiences", "experience",
       Fallback::StoredThenSuccess,
       [](Client& c, const std::string& t, std::string& e) {
         return FromWrapper(c.experiencesCollection, &Model::ExperiencesResponse::Experiences, t, e);
       }},
      {Content(Client::IMAGES_SECTOR), Constants::LOCAL_KEY_IMAGES, "images", "images", Fallback::StoredSilently,
       [](Client& c, const std::string& t, std::string& e) {
         // The only row with StoredSilently: after a failed read the stored copy fills the member,
         // but the caller's success callback does not run.
         return FromWrapper(c.imagesCollection, &Model::ImagesResponse::Images, t, e);
       }},
      {Content(Client::MESH3D_SECTOR), Constants::LOCAL_KEY_MESH3D, "mesh3d", "mesh3D", Fallback::StoredThenSuccess,
       [](Client& c, const std::string& t, std::string& e) {
         return FromWrapper(c.mesh3dCollection, &Model::Mesh3DResponse::Mesh3D, t, e);
       }},
      {Content(Client::TRACKERIMAGE_SECTOR), Constants::LOCAL_KEY_TRACKERIMAGE, "tracker image", "tracker image",
       Fallback::StoredThenSuccess,
       [](Client& c, const std::string& t, std::string& e) {
         return FromWrapper(c.trackerImageCollection, &Model::TrackerImageResponse::TrackerImages, t, e);
       }},
      {Content(Client::VIDEO_SECTOR), Constants::LOCAL_KEY_VIDEOS, "videos", "videos", Fallback::StoredThenSuccess,
       [](Client& c, const std::string& t, std::string& e) {
         return FromWrapper(c.videosCollection, &Model::VideosResponse::Videos, t, e);
       }},
      {Content(Client::CATEGORY_SECTOR), Constants::LOCAL_KEY_CATEGORIES, "categories", "categories",
       Fallback::StoredThenSuccess,
       [](Client& c, const std::string& t, std::string& e) {
         return FromWrapper(c.categoryCollection, &Model::CategoriesResponse::Categories, t, e);
       }},
  }};
  return table;
}

}  // namespace

// The index is not checked, so kCollectionCount must not be passed.
const Collection& CollectionOf(CollectionId id) { return Table()[static_cast<std::size_t>(id)]; }

}  // namespace KestrionCommons::Firebase::Database::detail
