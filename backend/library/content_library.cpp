/*
 * Gives the player's screens read access to the media catalogue held by the database backend. Each
 * query asks for the backend anew through MapOf or ListOf, which answer with an empty collection
 * while there is none, so callers need no check of their own. Some lists are put into editor order
 * when the backend reports them as sorted. The category queries filter those lists, and the two
 * look-ups by id return a null pointer when nothing matches.
 */
#include "backend/library/content_library.h"

#include <unordered_set>

#include "engine/core/log.h"
#include "foundation/scene_component_extensions.h"

namespace OrvoVRPlayer::Library {
namespace {

using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
namespace Model = KestrionCommons::Firebase::Model;

// Can be null, so the result is tested before each use and not kept between calls.
FirebaseDatabaseOrvovr* Backend() { return FirebaseDatabaseOrvovr::Instance(); }

// One static map per record type, so the reference handed out without a backend stays valid after
// the call.
template <class R>
const Model::RecordMap<R>& EmptyMap() {
  static const Model::RecordMap<R> empty;
  return empty;
}

// Get must return a reference, which is why the callers' lambdas declare auto& as their result.
// With a plain lambda the map would be copied into a temporary and the returned reference would
// dangle.
template <class R, class Get>
const Model::RecordMap<R>& MapOf(Get get) {
  FirebaseDatabaseOrvovr* backend = Backend();
  return backend != nullptr ? get(*backend) : EmptyMap<R>();
}

// Returns the list by value, so callers may sort or filter it without touching another holder's
// vector; the records themselves are shared.
template <class R, class Get>
std::vector<std::shared_ptr<R>> ListOf(Get get) {
  FirebaseDatabaseOrvovr* backend = Backend();
  return backend != nullptr ? get(*backend) : std::vector<std::shared_ptr<R>>{};
}

// The flag comes from the backend's own check of the collection. When it is false, the list keeps
// the order in which it arrived.
template <class R>
void SortWhen(bool sorted, std::vector<std::shared_ptr<R>>& list) {
  if (sorted) Model::SortByEditorOrder(list);
}

// The items of `items` in the category, each record once, in the order given.
template <class R>
std::vector<std::shared_ptr<R>> InCategory(const std::vector<std::shared_ptr<R>>& items, const Model::Category& category) {
  std::vector<std::shared_ptr<R>> found;
  std::unordered_set<const R*> seen;  // a category of thousands is not searched once per item
  for (const auto& item : items) {
    if (!FirebaseDatabaseOrvovr::HasCategory(*item, category)) continue;
    // Sameness is the record's address, not its id. The insert reports false for an address
    // already seen, so matching items A, B, A give A, B. Raw pointers are enough because the items
    // keep the records alive throughout.
    if (seen.insert(item.get()).second) found.push_back(item);
  }
  return found;
}

}  // namespace

void OrvoPlayerLibrary::Awake() {
  KestrionCommons::Utils::Extensions::SceneComponentExtensions::Singleton(*this, instance, true);
}

const OrvoPlayerLibrary::RecordMap<Model::Author>& OrvoPlayerLibrary::GetAuthorCollection() {
  return MapOf<Author>([](FirebaseDatabaseOrvovr& b) -> auto& { return b.AuthorsCollection(); });
}
const OrvoPlayerLibrary::RecordMap<Model::Video>& OrvoPlayerLibrary::GetVideosCollection() {
  return MapOf<Video>([](FirebaseDatabaseOrvovr& b) -> auto& { return b.VideosCollection(); });
}
const OrvoPlayerLibrary::RecordMap<Model::Image360>& OrvoPlayerLibrary::GetImageCollection() {
  return MapOf<Image360>([](FirebaseDatabaseOrvovr& b) -> auto& { return b.ImagesCollection(); });
}
const OrvoPlayerLibrary::RecordMap<Model::Category>& OrvoPlayerLibrary::GetCategoriesCollection() {
  return MapOf<Category>([](FirebaseDatabaseOrvovr& b) -> auto& { return b.CategoriesCollection(); });
}
const OrvoPlayerLibrary::RecordMap<Model::Questionaire>& OrvoPlayerLibrary::GetQuestionairesCollection() {
  return MapOf<Questionaire>([](FirebaseDatabaseOrvovr& b) -> auto& { return b.QuestionairesCollection(); });
}

// Applies no editor order here; the videos come in the order the backend lists them.
OrvoPlayerLibrary::RecordList<Model::Video> OrvoPlayerLibrary::GetVideos() {
  return ListOf<Video>([](FirebaseDatabaseOrvovr& b) { return b.Videos(); });
}

OrvoPlayerLibrary::RecordList<Model::Image360> OrvoPlayerLibrary::GetImages360() {
  return ListOf<Image360>([](FirebaseDatabaseOrvovr& b) {
    auto list = b.Images360();
    SortWhen(b.WereImages360Sorted(), list);
    return list;
  });
}

// Filters the backend's list directly rather than the result of GetImages360, so the editor-order
// step is not applied.
OrvoPlayerLibrary::RecordList<Model::Image360> OrvoPlayerLibrary::GetStereoscopicImages360() {
  auto list = ListOf<Image360>([](FirebaseDatabaseOrvovr& b) { return b.Images360(); });
  std::erase_if(list, [](const std::shared_ptr<Image360>& image) { return !image->Stereoscopic(); });
  return list;
}

OrvoPlayerLibrary::RecordList<Model::Experience> OrvoPlayerLibrary::GetExperiences() {
  return ListOf<Experience>([](FirebaseDatabaseOrvovr& b) { return b.Experiences(); });
}

OrvoPlayerLibrary::RecordList<Model::Questionaire> OrvoPlayerLibrary::GetQuestionaires() {
  return ListOf<Questionaire>([](FirebaseDatabaseOrvovr& b) { return b.Questionaires(); });
}

OrvoPlayerLibrary::RecordList<Model::Tag> OrvoPlayerLibrary::GetAllTags() {
  return ListOf<Tag>([](FirebaseDatabaseOrvovr& b) {
    auto list = b.Tags();
    SortWhen(b.WereTagsSorted(), list);
    return list;
  });
}

OrvoPlayerLibrary::RecordList<Model::Category> OrvoPlayerLibrary::GetCategoriesWithVideos() {
  return ListOf<Category>([](FirebaseDatabaseOrvovr& b) {
    auto list = b.CategoriesWithVideos();
    SortWhen(b.WereCategoriesSorted(), list);
    return list;
  });
}

// The order check is the one made on the categories with videos.
OrvoPlayerLibrary::RecordList<Model::Category> OrvoPlayerLibrary::GetCategoriesWithEnvironments() {
  return ListOf<Category>([](FirebaseDatabaseOrvovr& b) {
    auto list = b.CategoriesWithImages();
    SortWhen(b.WereCategoriesSorted(), list);
    return list;
  });
}

// The temporary list lives until InCategory returns, and the records in the result hold their own
// shared ownership.
OrvoPlayerLibrary::RecordList<Model::Video> OrvoPlayerLibrary::GetVideosInCategory(const Category& category) {
  return InCategory(GetVideos(), category);
}

// Filtering keeps the relative order, so any sorting done by GetImages360 carries over.
OrvoPlayerLibrary::RecordList<Model::Image360> OrvoPlayerLibrary::GetImagesInCategory(const Category& category) {
  return InCategory(GetImages360(), category);
}

bool OrvoPlayerLibrary::HasTag(const AudioVisual& audioVisual, const Tag& tag) {
  return FirebaseDatabaseOrvovr::AudioVisualHasTag(audioVisual, tag);
}

// Uses the map's hash index, so the cost does not grow with a scan of the catalogue. A miss is
// logged as an error, including when there is no backend and the map is empty.
std::shared_ptr<Model::Video> OrvoPlayerLibrary::GetVideoById(const std::string& id) {
  const auto& videos = GetVideosCollection();
  if (const auto* found = videos.Find(id)) return *found;
  engine::Log::Error("<B>NO VIDEO BY ID:</B>" + id);
  return nullptr;
}

// Compares the id member of each record instead of the map key, building the whole list on every
// call. Unlike the video look-up, a miss is silent.
std::shared_ptr<Model::Image360> OrvoPlayerLibrary::GetImage360ById(const std::string& id) {
  for (const auto& image : GetImages360()) {
    if (image->id == id) return image;
  }
  return nullptr;
}

}  // namespace OrvoVRPlayer::Library
