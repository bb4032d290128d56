/*
 * Keeps the catalogue in memory over a stored copy in the preferences. A collection accessor fills
 * its empty member from the copy at the first read, and the list methods build new lists of shared
 * records from those collections, some of them filtered. Data from a reply wins, because a member
 * that already has content is never loaded again. A few lists read their member directly and stay
 * empty until something else fills it. GetVideo uses neither memory nor copy and asks the database
 * for one record.
 */
#include "backend/database/catalogue_collections.h"
#include "backend/database/firebase_database_orvovr.h"
#include "engine/core/log.h"
#include "engine/services/preferences.h"

namespace KestrionCommons::Firebase::Database {
namespace {

using detail::CollectionId;
using detail::CollectionOf;
using detail::FillResult;

// Loads the stored copy into an empty member; a copy that does not parse is deleted.
template <class Member>
Member& LazyLoad(FirebaseDatabaseOrvovr& client, Member& member, CollectionId id) {
  // Content that is already there is newer than the copy or equal to it, so it must not be
  // overwritten. An empty member is tried again at each call for as long as a copy exists.
  if (!member.empty()) return member;
  const auto& collection = CollectionOf(id);
  if (!client.IsInLocalStorage(collection.key)) return member;
  std::string error;
  // The fill writes into the client's own member for this id, not into the parameter, so each
  // caller must pass the member that belongs to the id. Other results than Unparseable leave the
  // copy in place.
  if (collection.fill(client, client.GetLocal(collection.key), error) == FillResult::Unparseable) {
    engine::Log::Info(std::string("Could not deserialize local saved ") + collection.lazyWord + ". Error: " + error);
    // Once the key is gone, the check above returns early, so a broken copy is parsed and logged
    // only once.
    client.DeleteLocal(collection.key);
  }
  return member;
}

// Keeps the order of the map and shares its records, so a change made through the list is seen in
// the collection. Every record is dereferenced, so the map must not hold null pointers.
template <class R, class Keep>
RecordList<R> Filtered(const RecordMap<R>& map, Keep keep) {
  RecordList<R> list;
  for (const auto& [id, record] : map) {
    if (keep(*record)) list.push_back(record);
  }
  return list;
}

}  // namespace

void FirebaseDatabaseOrvovr::SaveLocal(const std::string& key, const std::string& data) {
  // A reply without data leaves the earlier copy untouched. "null" is the database's answer for a
  // path that holds nothing.
  if (data.empty() || data == "null") return;
  // No Save() here: a flush per collection costs more than the whole parse; the load chain saves
  // once its last read has finished (catalogue_load.cpp).
  engine::Preferences::SetString(key, data);
}

std::string FirebaseDatabaseOrvovr::GetLocal(const std::string& key) { return engine::Preferences::GetString(key); }

bool FirebaseDatabaseOrvovr::IsInLocalStorage(const std::string& key) { return engine::Preferences::HasKey(key); }

// An empty key is ignored without a log line; any other key is logged as deleted, even if nothing
// was stored under it.
void FirebaseDatabaseOrvovr::DeleteLocal(const std::string& key) {
  if (key.empty()) return;
  engine::Preferences::DeleteKey(key);
  engine::Log::Info("Deleted key " + key);
}

// Like the accessors below, returns the live collection and not a copy, and may read and parse the
// stored text on the way. The member itself shows only what has been loaded so far.
RecordMap<Model::Author>& FirebaseDatabaseOrvovr::AuthorsCollection() {
  return LazyLoad(*this, authorCollection, detail::kAuthors);
}
RecordMap<Model::Questionaire>& FirebaseDatabaseOrvovr::QuestionairesCollection() {
  return LazyLoad(*this, questionairesCollection, detail::kQuestionaires);
}
RecordMap<Model::Category>& FirebaseDatabaseOrvovr::CategoriesCollection() {
  return LazyLoad(*this, categoryCollection, detail::kCategories);
}
RecordMap<Model::Tag>& FirebaseDatabaseOrvovr::TagsCollection() { return LazyLoad(*this, tagsCollection, detail::kTags); }
RecordMap<Model::Image360>& FirebaseDatabaseOrvovr::ImagesCollection() {
  return LazyLoad(*this, imagesCollection, detail::kImages);
}
RecordMap<Model::Video>& FirebaseDatabaseOrvovr::VideosCollection() {
  return LazyLoad(*this, videosCollection, detail::kVideos);
}
RecordMap<Model::Mesh3D>& FirebaseDatabaseOrvovr::Mesh3dCollection() {
  return LazyLoad(*this, mesh3dCollection, detail::kMeshes);
}
RecordMap<Model::TrackerImage>& FirebaseDatabaseOrvovr::TrakerImageCollection() {
  return LazyLoad(*this, trackerImageCollection, detail::kTrackerImages);
}
RecordMap<Model::Media>& FirebaseDatabaseOrvovr::MediaCollection() {
  return LazyLoad(*this, mediaCollection, detail::kMedia);
}
RecordMap<Model::Experience>& FirebaseDatabaseOrvovr::ExperiencesCollection() {
  return LazyLoad(*this, experiencesCollection, detail::kExperiences);
}
// The countries are a list and not a map; the same lazy load works because it asks the member only
// whether it is empty.
RecordList<Model::Country>& FirebaseDatabaseOrvovr::Countries() {
  return LazyLoad(*this, countriesList, detail::kCountries);
}

RecordList<Model::Video> FirebaseDatabaseOrvovr::Videos() { return GetList(VideosCollection()); }

RecordList<Model::Image360> FirebaseDatabaseOrvovr::Images360() {
  return Filtered(ImagesCollection(), [](const Model::Image360& image) { return image.approved; });
}

RecordList<Model::Experience> FirebaseDatabaseOrvovr::Experiences() {
  return Filtered(ExperiencesCollection(), [](const Model::Experience& item) { return item.AppCompatible; });
}

RecordList<Model::Mesh3D> FirebaseDatabaseOrvovr::Mesh3D() { return GetList(Mesh3dCollection()); }
// Reads the member without a lazy load, so it is empty until a reply or a call of
// TrakerImageCollection has filled it.
RecordList<Model::TrackerImage> FirebaseDatabaseOrvovr::TrackerImage() { return GetList(trackerImageCollection); }
RecordList<Model::Category> FirebaseDatabaseOrvovr::Categories() { return GetList(CategoriesCollection()); }

RecordList<Model::Category> FirebaseDatabaseOrvovr::CategoriesWithVideos() {
  // The list is built once, before the filter runs, and not again for each category.
  const auto videos = Videos();
  return Filtered(CategoriesCollection(), [&](const Model::Category& category) {
    for (const auto& video : videos) {
      if (HasCategory(*video, category)) return true;
    }
    return false;
  });
}

RecordList<Model::Category> FirebaseDatabaseOrvovr::CategoriesWithImages() {
  // Only approved images count here, so a category used by nothing but unapproved ones is left
  // out.
  const auto images = Images360();
  return Filtered(CategoriesCollection(), [&](const Model::Category& category) {
    for (const auto& image : images) {
      if (HasCategory(*image, category)) return true;
    }
    return false;
  });
}

RecordList<Model::Tag> FirebaseDatabaseOrvovr::TagsNoFilter() { return GetList(TagsCollection()); }

// Keeps the tags that a video or an approved image uses. TagsNoFilter gives all of them.
RecordList<Model::Tag> FirebaseDatabaseOrvovr::Tags() {
  const auto videos = Videos();
  const auto images = Images360();
  return Filtered(TagsCollection(), [&](const Model::Tag& tag) {
    for (const auto& video : videos) {
      if (AudioVisualHasTag(*video, tag)) return true;
    }
    for (const auto& image : images) {
      if (AudioVisualHasTag(*image, tag)) return true;
    }
    return false;
  });
}

RecordList<Model::Questionaire> FirebaseDatabaseOrvovr::Questionaires() { return GetList(QuestionairesCollection()); }
// Map categories and authors are read without a lazy load, as the tracker images are. For authors,
// AuthorsCollection is the way to bring in the stored copy.
RecordList<Model::MapCategory> FirebaseDatabaseOrvovr::mapCategories() { return GetList(mapcategoryCollection); }
RecordList<Model::Author> FirebaseDatabaseOrvovr::authors() { return GetList(authorCollection); }
RecordList<Model::Media> FirebaseDatabaseOrvovr::MediaFiles() { return GetList(MediaCollection()); }

// The title must match exactly, capital letter included, and the category must have a video. With
// several matches the first in the collection's order wins; without one the result is null.
std::shared_ptr<Model::Category> FirebaseDatabaseOrvovr::Featured() {
  for (const auto& category : CategoriesWithVideos()) {
    if (category->title == "Featured") return category;
  }
  return nullptr;
}

// Judges by the first listed record alone: if it has an order value, the list counts as sorted. An
// empty list gives false, as it does in the two checks below.
bool FirebaseDatabaseOrvovr::WereCategoriesSorted() {
  const auto list = CategoriesWithVideos();
  return !list.empty() && list.front()->order.has_value();
}

bool FirebaseDatabaseOrvovr::WereTagsSorted() {
  const auto list = Tags();
  return !list.empty() && list.front()->order.has_value();
}

bool FirebaseDatabaseOrvovr::WereImages360Sorted() {
  const auto list = Images360();
  return !list.empty() && list.front()->order.has_value();
}

// Matches the whole name or the code, case included: "NL" and "Netherlands" find the same country,
// "nl" finds none.
std::shared_ptr<Model::Country> FirebaseDatabaseOrvovr::GetCountry(const std::string& val) {
  for (const auto& country : Countries()) {
    if (country && (country->Name == val || country->Code == val)) return country;
  }
  return nullptr;
}

bool FirebaseDatabaseOrvovr::IsVideoFeatured(const Model::Video& video) {
  // Goes through all categories and videos again at each call, so ask for the featured category
  // once when checking many videos.
  const auto featured = Featured();
  return featured && HasCategory(video, *featured);
}

bool FirebaseDatabaseOrvovr::AudioVisualHasTag(const Model::AudioVisual& item, const Model::Tag& tag) {
  for (const auto& entry : item.Tags()) {
    // A tag without an id matches nothing, not even an entry that has no tag either.
    if (tag.id && entry.tag == tag.id) return true;
  }
  return false;
}

void FirebaseDatabaseOrvovr::GetVideo(std::string id, std::function<void(std::shared_ptr<Model::Video>)> onSuccess,
                                      OnText onFailure) {
  // Every ending reaches a callback, so a caller waiting for the video never waits for ever.
  GetFromDatabase(
      ORVOVR_CONTENT_DB + VIDEO_SECTOR + "en-US/" + id + JSON_END,
      [onSuccess, onFailure, id](const FirebaseResponse& reply) {
        auto parsed = Json::Deserialize<std::shared_ptr<Model::Video>>(reply.response);
        // Two checks, because "null" is valid JSON: it parses without an error but gives an empty
        // pointer. An unknown id ends here, and the caller gets "No video" with that id.
        if (parsed.value && *parsed.value) {
          if (onSuccess) onSuccess(*parsed.value);
        } else if (onFailure) {
          onFailure("No video " + id);
        }
      },
      [onFailure](const std::string& failure) {
        engine::Log::Info("Error receiving " + ORVOVR_CONTENT_DB + VIDEO_SECTOR + JSON_END + " " + failure);
        if (onFailure) onFailure(failure);
      });
}

}  // namespace KestrionCommons::Firebase::Database
