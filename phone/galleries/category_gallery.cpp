/*
 * Keeps the category tiles of two galleries in step with the catalogue. The client's
 * CategoriesReceived event and InitPage both lead to OnCategoriesReceived, which calls the virtual
 * UpdateCategories only if Differs finds a change. The incoming list is just the trigger: the
 * subclasses fetch their own filtered list and store it in `categories`, which the next comparison
 * uses. The video gallery also fills its featured strip whenever videos arrive.
 */
#include "phone/galleries/category_gallery.h"

#include <map>
#include <tuple>

#include "backend/database/firebase_database_orvovr.h"
#include "backend/library/content_library.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "phone/browse/sort_ui.h"
#include "phone/galleries/featured_videos_ui.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
using OrvoVRPlayer::Library::OrvoPlayerLibrary;

void CategoryGalleryBase::Start() {
  if (auto* client = FirebaseDatabaseOrvovr::Instance()) {
    client->CategoriesReceived.AddListener(*this, [this](const List<Category>& list) { OnCategoriesReceived(list); });
  }
}

// Matches categories by id, so the same ones in another order count as unchanged. Before the first
// update `categories` is unset and the answer is true.
bool CategoryGalleryBase::Differs(const List<Category>& incoming) const {
  if (!categories || categories->size() != incoming.size()) return true;
  using Key = std::tuple<decltype(Category::title), decltype(Category::thumbnail)>;
  std::map<std::optional<std::string>, Key> shown;
  for (const auto& c : *categories) shown[c->id] = {c->title, c->thumbnail};
  for (const auto& c : incoming) {
    const auto found = shown.find(c->id);
    // If id "a" was shown with the title "Sea" and now comes as "Ocean", the sizes match and the
    // id is found, but the keys differ, so the tiles are rebuilt.
    if (found == shown.end() || found->second != Key{c->title, c->thumbnail}) return true;
  }
  return false;
}

void CategoryGalleryBase::OnCategoriesReceived(const List<Category>& incoming) {
  if (Differs(incoming)) UpdateCategories(incoming);
}

void CategoryGalleryBase::Fields(engine::FieldVisitor& v) {
  MobilePaginatorPage::Fields(v);
  v.Field("categoriesUI", categoriesUI);
}

void CategoryVideosGallery::Start() {
  // The base call subscribes to the categories; without it only the videos would be followed.
  CategoryGalleryBase::Start();
  if (auto* client = FirebaseDatabaseOrvovr::Instance()) {
    client->VideosReceived.AddListener(*this, [this](const List<Video>& videos) { OnVideosReceived(videos); });
  }
}

void CategoryVideosGallery::InitPage(const List<Category>& incoming) {
  OnCategoriesReceived(incoming);
  engine::Log::Info("Category video gallery initiated");
  auto* client = FirebaseDatabaseOrvovr::Instance();
  if (client == nullptr) return;
  // Videos received before Start subscribed raise no event here, so those the client already holds
  // are shown directly.
  const auto videos = client->Videos();
  if (!videos.empty()) OnVideosReceived(videos);
}

void CategoryVideosGallery::UpdateCategories(const List<Category>&) {
  auto* client = FirebaseDatabaseOrvovr::Instance();
  // Without a client the list is set to empty and not left unset, which keeps the dereference
  // below valid.
  categories = client ? client->CategoriesWithVideos() : List<Category>{};
  if (auto* list = categoriesUI.Get()) list->Initialize(GetModels(*categories));
}

void CategoryVideosGallery::OnVideosReceived(const List<Video>& videos) {
  if (auto* strip = FeaturedVideos.Get()) strip->Initialize(GetFeaturedVideos(videos));
}

List<Video> CategoryVideosGallery::GetFeaturedVideos(const List<Video>& videos) const {
  List<Video> featured;
  auto* client = FirebaseDatabaseOrvovr::Instance();
  if (client == nullptr) return featured;
  // The featured category is looked up once: finding it walks the whole catalogue.
  const auto category = client->Featured();
  if (!category) return featured;
  // Filtering after the sort keeps the strip in the order SortUI gives.
  for (const auto& video : SortType(videos)) {
    if (FirebaseDatabaseOrvovr::HasCategory(*video, *category)) featured.push_back(video);
  }
  return featured;
}

List<Video> CategoryVideosGallery::SortType(const List<Video>& videos) { return SortUI::SortType(videos); }

void CategoryVideosGallery::Fields(engine::FieldVisitor& v) {
  CategoryGalleryBase::Fields(v);
  v.Field("FeaturedVideos", FeaturedVideos);
}

void CategoryEnvironmentGallery::InitPage(const List<Category>& incoming) {
  OnCategoriesReceived(incoming);
  auto* client = FirebaseDatabaseOrvovr::Instance();
  // Once there are 360 images the tiles are filled even if Differs saw no change, since the list
  // shown is the library's own and not the incoming one.
  if (client == nullptr || client->Images360().empty()) return;
  if (auto* list = categoriesUI.Get()) list->Initialize(GetModels(OrvoPlayerLibrary::GetCategoriesWithEnvironments()));
}

void CategoryEnvironmentGallery::UpdateCategories(const List<Category>&) {
  categories = OrvoPlayerLibrary::GetCategoriesWithEnvironments();
  if (auto* list = categoriesUI.Get()) list->Initialize(GetModels(*categories));
}

}  // namespace OrvoMobilePlayer::UI
