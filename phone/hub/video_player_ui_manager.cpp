/*
 * Shows one page of the phone at a time and supplies its content. Awake claims the shared
 * instance; Start subscribes to the events and opens the sign-in page once the first frame has
 * ended. From then on an event reaches a handler, which finds its page by type in pagesList,
 * switches to it and passes it data through InitPage. Catalogue content comes from
 * OrvoPlayerLibrary and the user's own lists from UserController, which may be absent. Most
 * handlers show a page before filling it, while the bottom bar fills first and, except for the
 * saved page, starts a new page stack.
 */
#include "phone/hub/video_player_ui_manager.h"

#include "backend/database/firebase_database_orvovr.h"
#include "backend/library/content_library.h"
#include "backend/model/author.h"
#include "backend/user/user_controller.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "phone/bars/bottom_bar_ui.h"
#include "phone/detail/video_viewer_ui.h"
#include "phone/framework/widgets.h"
#include "phone/saved/saved_videos_ui.h"
#include "backend/analytics/analytics_vr.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Controllers::UserController;
using OrvoVRPlayer::Library::OrvoPlayerLibrary;

// The first hub wins. A second one destroys its own scene object and returns before it touches the
// shared reference, so code that already uses the first hub is not disturbed.
void VideoPlayerUIManager::Awake() {
  if (instance && instance.Get() != this) {
    engine::Destroy(sceneObject());
    return;
  }
  instance = engine::Ref<VideoPlayerUIManager>(this);
}

void VideoPlayerUIManager::OnDestroy() {
  // A duplicate rejected by Awake is destroyed too. Without this comparison its end would clear
  // the reference to the hub that is still in use.
  if (instance.Get() == this) instance.Reset();
}

void VideoPlayerUIManager::Start() {
  if (auto* users = UserController::Instance()) {
    // The callback is stored in the user controller and may be called after the hub has gone. It
    // therefore captures a Ref that can be tested, not the bare pointer, and answers null once the
    // hub no longer exists.
    engine::Ref<VideoPlayerUIManager> self(this);
    users->getAuthors = [self](const std::string& id) -> std::shared_ptr<Author> {
      return self ? self->GetAuthors(id) : nullptr;
    };
  }
  Subscribe();
  StartRoutine(OpenSignInPage());
}

engine::Routine VideoPlayerUIManager::OpenSignInPage() {
  // Every page and part of the scene has had its scene start (and subscribed to the page changes)
  // before the pages are hidden.
  co_await engine::EndOfFrame();
  ShowPanel(GetByType(PanelType::login));
}

// The first match in list order wins if two pages share a type, and empty references are passed
// over. Null means the scene has no such page.
MobilePaginatorPage* VideoPlayerUIManager::GetByType(PanelType t) const {
  for (const auto& page : pagesList) {
    if (auto* p = page.Get(); p != nullptr && p->pageType == t) return p;
  }
  return nullptr;
}

// The order matters. HidePages also hides the page about to open, so ShowPage has to come after
// it. Listeners of OnPageChanged run last and find the stack and the visible page already updated.
// The page must not be null, as it is used without a check. The wait stands at the end, so the
// whole switch falls within one frame.
engine::Routine VideoPlayerUIManager::ShowPanelRoutine(Ipage* page) {
  HidePages();
  Push(page);
  page->ShowPage();
  OnPageChanged.Invoke(page);
  co_await engine::EndOfFrame();
}

void VideoPlayerUIManager::HidePages() {
  for (const auto& page : pagesList) {
    if (auto* p = page.Get()) p->HidePage();
  }
}

void VideoPlayerUIManager::ShowUI(bool show) { SetShown(MainUIPanel, show); }

// Shared path of the detail pages and Init. A missing page is logged and leaves the current page
// and the stack alone. Otherwise the page is shown first and filled second, so InitPage runs on a
// page that is already open.
template <class T>
void VideoPlayerUIManager::Open(PanelType p, const T& data) {
  MobilePaginatorPage* page = GetByType(p);
  if (page == nullptr) {
    engine::Log::Warning("No page of type " + PanelTypeName(p) + " in the scene");
    return;
  }
  ShowPanel(page);
  page->InitPage(data);
}

void VideoPlayerUIManager::Init(const List<Category>& categories) { Open(PanelType::CategoryVideoGallery, categories); }

// --- Look-ups.

std::shared_ptr<Video> VideoPlayerUIManager::GetVideoById(const std::string& id) const {
  // Find returns a pointer to the stored entry, so an unknown id gives null here and not an
  // exception. The caller receives a shared pointer to the catalogue's own record, not a copy of
  // it. The image and author look-ups work the same way.
  const auto* found = OrvoPlayerLibrary::GetVideosCollection().Find(id);
  return found ? *found : nullptr;
}

std::shared_ptr<Image360> VideoPlayerUIManager::GetImageById(const std::string& id) const {
  const auto* found = OrvoPlayerLibrary::GetImageCollection().Find(id);
  return found ? *found : nullptr;
}

std::shared_ptr<VideoPlayerUIManager::Author> VideoPlayerUIManager::GetAuthors(const std::string& id) const {
  const auto* found = OrvoPlayerLibrary::GetAuthorCollection().Find(id);
  return found ? *found : nullptr;
}

std::vector<std::string> VideoPlayerUIManager::GetAllVideosIds() const {
  std::vector<std::string> ids;
  for (const auto& [id, video] : OrvoPlayerLibrary::GetVideosCollection()) ids.push_back(id);
  return ids;
}

List<Video> VideoPlayerUIManager::GetAllVideos() const { return OrvoPlayerLibrary::GetVideos(); }
// Both image getters return the same unfiltered list, and so do GetAllExperiences and
// GetScenarios.
List<Image360> VideoPlayerUIManager::GetImages360() const { return OrvoPlayerLibrary::GetImages360(); }
List<Image360> VideoPlayerUIManager::GetAllImages360() const { return OrvoPlayerLibrary::GetImages360(); }
List<Experience> VideoPlayerUIManager::GetAllExperiences() const { return OrvoPlayerLibrary::GetExperiences(); }
List<Experience> VideoPlayerUIManager::GetScenarios() const { return OrvoPlayerLibrary::GetExperiences(); }
List<Tag> VideoPlayerUIManager::GetAllTags() const { return OrvoPlayerLibrary::GetAllTags(); }
List<Category> VideoPlayerUIManager::GetCategoriesWithVideos() const { return OrvoPlayerLibrary::GetCategoriesWithVideos(); }
List<Category> VideoPlayerUIManager::GetCategoriesWithImages() const {
  return OrvoPlayerLibrary::GetCategoriesWithEnvironments();
}
bool VideoPlayerUIManager::HasTag(const AudioVisual& item, const Tag& tag) const { return OrvoPlayerLibrary::HasTag(item, tag); }

List<Video> VideoPlayerUIManager::GetAddedToSyncVideos() const {
  auto* users = UserController::Instance();
  // Without a user controller the list is empty, so the sync page can still be filled.
  return users ? users->GetSyncedVideos() : List<Video>{};
}

namespace {

// Videos and images share this code: the member pointer picks the user's map and the lookup turns
// a key into a catalogue item. The result separates two cases, nullopt when nobody is signed in
// and an empty list when the user has no favourites that can be found.
template <class T, class Lookup>
std::optional<List<T>> Favourites(const std::optional<KestrionCommons::Firebase::Json::OrderedMap<std::string>> UserController::User::*map,
                                  Lookup lookup, const char* missing) {
  auto* users = UserController::Instance();
  const auto user = users ? users->GetUser() : nullptr;
  if (!user) {
    engine::Log::Info("no user in getfavoritevideos");
    return std::nullopt;
  }
  const auto& favourites = (*user).*map;
  if (!favourites || favourites->empty()) engine::Log::Info("NO FAV!");
  List<T> found;
  if (!favourites) return found;
  // Only the keys matter; the values are not read. A favourite that is no longer in the catalogue
  // is logged and skipped, so the list can be shorter than the map.
  for (const auto& [key, value] : *favourites) {
    auto item = lookup(key);
    if (!item) {
      engine::Log::Info(missing + key);
      continue;
    }
    // Compares the ids of the items and not the map's keys. If two keys led to records with the
    // same id, the first would be kept and the second dropped.
    const bool listed = std::any_of(found.begin(), found.end(), [&](const auto& f) { return f->id == item->id; });
    if (!listed) found.push_back(item);
  }
  return found;
}

}  // namespace

std::optional<List<Video>> VideoPlayerUIManager::GetFavoriteVideos() const {
  return Favourites<Video>(&UserController::User::FavoriteVideos, [this](const std::string& id) { return GetVideoById(id); },
                           "No vid by :");
}

std::optional<List<Image360>> VideoPlayerUIManager::GetFavoriteImages() const {
  return Favourites<Image360>(&UserController::User::FavoriteImages,
                              [this](const std::string& id) { return GetImageById(id); }, "No Img by :");
}

// --- Handlers.

void VideoPlayerUIManager::OnVideoSelected(const std::shared_ptr<Video>& video) { Open(PanelType::VideoViewer, video); }

void VideoPlayerUIManager::OnEnvironmentSelected(const std::shared_ptr<Image360>& image) {
  Open(PanelType::EnvironmentDetail, image);
}

void VideoPlayerUIManager::OnScenarioSelected(const std::shared_ptr<Experience>& experience) {
  Open(PanelType::ScenarioDetail, experience);
}

void VideoPlayerUIManager::OnCategoryVideoSelected(const std::shared_ptr<Category>& category) {
  if (!category) return;
  // Remembered before the page is looked up, so it changes even when the scene has no such page. A
  // null category has already returned and leaves the earlier choice in place.
  currentCategory = category;
  MobilePaginatorPage* page = GetByType(PanelType::VideosInCategoryGallery);
  if (page == nullptr) return;
  ShowPanel(page);
  page->InitPage(OrvoPlayerLibrary::GetVideosInCategory(*category), category);
}

void VideoPlayerUIManager::OnCategoryEnvironmentSelected(const std::shared_ptr<Category>& category) {
  if (!category) return;
  currentCategory = category;
  MobilePaginatorPage* page = GetByType(PanelType::EnvironmentsInCategoryGallery);
  if (page == nullptr) return;
  ShowPanel(page);
  page->InitPage(OrvoPlayerLibrary::GetImagesInCategory(*category), category);
}

// Fills the page of the pressed button with current data and then shows it. The search bar is
// switched on at the start, which also undoes the map's hiding of it. The saved page returns early
// and keeps the stack, so Back leads to where the user was.
void VideoPlayerUIManager::OnBottomPressed(PanelType p) {
  SetShown(SearchBar, true);
  MobilePaginatorPage* page = GetByType(p);
  if (p == PanelType::SavedVideos) {
    if (page != nullptr) {
      // The page is filled once, with favourite videos if SavedVideos is set and with favourite
      // images only if it is not. A guest has no favourites list, and value_or turns that into an
      // empty page. The favourites toggle is switched on to match what was loaded.
      if (auto* saved = SavedVideos.Get()) {
        page->InitPage(GetFavoriteVideos().value_or(List<Video>{}));
        if (auto* t = saved->favouritesButton.Get()) t->SetIsOn(true);
      } else if (auto* images = SavedImages.Get()) {
        page->InitPage(GetFavoriteImages().value_or(List<Image360>{}));
        if (auto* t = images->favouritesButton.Get()) t->SetIsOn(true);
      }
    }
    ShowPanel(page);
    return;
  }
  if (page != nullptr) {
    switch (p) {
      case PanelType::SyncHost: page->InitPage(GetAddedToSyncVideos()); break;
      case PanelType::CategoryVideoGallery: page->InitPage(GetCategoriesWithVideos()); break;
      case PanelType::CategoryEnvironmentGallery: page->InitPage(GetCategoriesWithImages()); break;
      case PanelType::MapGallery: {
        // Videos and images are joined through their common base type, videos first. The list
        // holds pointers to the catalogue's records, so nothing is duplicated.
        List<AudioVisual> items;
        for (const auto& v : GetAllVideos()) items.push_back(v);
        for (const auto& i : GetAllImages360()) items.push_back(i);
        page->InitPage(items);
        SetShown(SearchBar, false);
        break;
      }
      case PanelType::ScenarioGallery: page->InitPage(GetScenarios()); break;
      // Other page types open with whatever content they already hold.
      default: break;
    }
  } else if (p == PanelType::MapGallery) {
    SetShown(SearchBar, false);
  }
  // Must come before ShowPanel, which pushes the page again. With {0, 4} stacked, pressing Videos
  // leaves {4}, so Back cannot return to the sign-in page.
  pageStack.clear();
  ShowPanel(page);
}

void VideoPlayerUIManager::OnSyncVideoPressed(bool sync, const std::shared_ptr<Video>& video) {
  auto* users = UserController::Instance();
  // The id is optional, so it is tested here before it is dereferenced below. A video without one
  // cannot be synced and the press is ignored.
  if (users == nullptr || !video || !video->id) return;
  if (sync) {
    users->AddSyncedVideo(*video->id);
  } else {
    users->RemoveFromSynced(*video->id);
  }
}

void VideoPlayerUIManager::OnUserSignIn() { Init(GetCategoriesWithVideos()); }

void VideoPlayerUIManager::OnSkipEvent() {
  Init(GetCategoriesWithVideos());
  KestrionCommons::Analytics::VrAnalytics::OnGuestAccess();
}

void VideoPlayerUIManager::OnGallerySavedVideosPressed() {
  auto* saved = SavedVideosUI::Instance.Get();
  // A missing page or toggle counts as videos. Going through OnBottomPressed gives the gallery
  // fresh data and a new stack, as if the bar itself had been pressed.
  const bool images = saved != nullptr && saved->ImageToggle && saved->ImageToggle->isOn();
  OnBottomPressed(images ? PanelType::CategoryEnvironmentGallery : PanelType::CategoryVideoGallery);
}

void VideoPlayerUIManager::OnVideoDownloadedButtonPressed() {
  // Uses ShowPanel and not OnBottomPressed, so the page is not filled with favourites and its
  // favourites toggle is not switched on before the offline one is.
  ShowPanel(PanelType::SavedVideos);
  if (auto* saved = SavedVideosUI::Instance.Get()) {
    if (auto* t = saved->offlineButton.Get()) t->SetIsOn(true);
    if (auto* t = saved->videoToggle.Get()) t->SetIsOn(true);
  }
}

void VideoPlayerUIManager::OnImageDownloadedButtonPressed() {
  ShowPanel(PanelType::SavedVideos);
  if (auto* saved = SavedVideosUI::Instance.Get()) {
    if (auto* t = saved->offlineButton.Get()) t->SetIsOn(true);
    if (auto* t = saved->ImageToggle.Get()) t->SetIsOn(true);
  }
}

void VideoPlayerUIManager::OnBackVideoViewer() {
  engine::Log::Info("OnBackVideoViewer");
  ShowPanel(PanelType::CategoryVideoGallery);
}

// Lists the references to scene objects under their names. Collections and currentCategory are
// left out because events fill them while the app runs.
void VideoPlayerUIManager::Fields(engine::FieldVisitor& v) {
  v.Field("MainUIPanel", MainUIPanel);
  v.Field("SearchBar", SearchBar);
  v.Field("VideoViewer", VideoViewer);
  v.Field("SavedVideos", SavedVideos);
  v.Field("SavedImages", SavedImages);
  v.Field("bottomBar", bottomBar);
  v.Field("pagesList", pagesList);
  v.Operation("OnBackVideoViewer", this, &VideoPlayerUIManager::OnBackVideoViewer);
}

}  // namespace OrvoMobilePlayer::UI
