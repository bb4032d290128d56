/*
 * Decides which page the menu shows and fills it from the content library. Start connects the
 * controller to the lobby, sign-in, database, tab bar and gallery events, and the handlers lead to
 * the Create methods. These generally open a page first and then pass it its content, because
 * opening alone does not supply any. The main panel begins hidden, appears on sign-in or when the
 * lobby closes or is skipped, and is hidden again while the profile is open.
 */
#include "headset/menu/ui_controller.h"

#include <algorithm>

#include "backend/database/firebase_database_orvovr.h"
#include "backend/library/content_library.h"
#include "backend/user/user_controller.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "foundation/file_controller.h"
#include "foundation/remote_task_status.h"
#include "headset/lobby/lobby_ui_manager.h"
#include "playback/experience_loader.h"
#include "playback/ui_kit/theme_asset_referencer.h"

namespace OrvoVRPlayer::UI {

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Lobby::LobbyUIManager;
using Library = OrvoVRPlayer::Library::OrvoPlayerLibrary;

void UIController::Start() {
  // Emptied first so that a repeated Start does not list a page twice.
  pagesList.clear();
  for (auto* page : {&categoryVideoGalleryPage, &categoryEnvironmentGalleryPage, &favoritesPage, &savedPage, &videoGroup,
                     &backgroundsGalleryPage, &experienceGalleryPage}) {
    // Unset pages are left out, which is why HidePages can call every entry without a null check.
    if (auto* p = page->Get()) pagesList.push_back(p);
  }
  // The lobby comes first; the panel stays hidden until OnLobbyClosed shows it.
  ShowMainUI(false);
  if (auto* users = UserController::Instance()) users->OnUserSignIn.AddListener(this, &UIController::OnLoginResult);
  auto* lobby = LobbyUIManager::Instance();
  // Connects the Profile tab to the lobby: OnTabSwitch hides the menu and raises ProfilePressed,
  // and the lobby manager takes over from there.
  if (lobby) ProfilePressed.AddListener(lobby, &LobbyUIManager::OnMyProfileSelected);
  KestrionCommons::Utils::RemoteTaskStatus::RemoteTaskStared.AddListener(this, &UIController::OnFirebaseTaskStarted);
  KestrionCommons::Utils::RemoteTaskStatus::RemoteTaskEnded.AddListener(this, &UIController::OnFirebaseTaskEnded);
  if (auto* client = KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr::Instance()) {
    // The gallery may have been filled before the categories arrived, so their arrival builds it
    // again.
    client->CategoriesReceived.AddListener(this, &UIController::OnDataFound);
  }
  if (auto* tabs = uiTabSelector.Get()) tabs->OnTabSwitch.AddListener(this, &UIController::OnTabSwitch);
  // The gallery events connected here are static, so the controller hears a choice without holding
  // the gallery that raised it.
  UIGalleryExperiences::OnCategoryVideoSelected.AddListener(this, &UIController::OnCategoryVideoSelected);
  UIEnvironmentsGallery::OnCategoryEnvironmentSelected.AddListener(this, &UIController::OnCategoryEnvironmentSelected);
  UIVideoGallery::OnVideoSelected.AddListener(this, &UIController::OnVideoSelected);
  UIBackgroundsGallery::Background360Selected.AddListener(this, &UIController::OnBackground360Selected);
  UIBackgroundsGallery::Image360CarouselPlay.AddListener(this, &UIController::OnImage360CarouselPlay);
  TriptychGalleryPage<Model::Experience>::PlayPressed.AddListener(this, &UIController::OnPlayExperiencePressed);
  // The shared theme referencer cannot see the headset's tiles; the menu gives it their announcements,
  // once per referencer however often a menu starts.
  for (auto* referencer : engine::FindObjectsOfType<KestrionCommons::Theming::CommonsAssetReferencer>()) {
    using Referencer = KestrionCommons::Theming::CommonsAssetReferencer;
    // Removing before adding keeps one registration per referencer. Two starts would otherwise
    // have each new tile announced to it twice.
    UITab::ContentInstantiated.RemoveListener(referencer, &Referencer::OnContentInstantiated);
    UITab::ContentInstantiated.AddListener(referencer, &Referencer::OnContentInstantiated);
  }
  if (auto* group = videoGroup.Get()) group->OnBackPressed.AddListener(this, &UIController::OnBackPressed);
  if (lobby) {
    // Both events lead to the same handler. A lobby that raises LobbyClosed and then SkipLobby
    // runs it twice, and the second run just shows the menu and fills the gallery again.
    lobby->LobbyClosed.AddListener(this, &UIController::OnLobbyClosed);
    lobby->SkipLobby.AddListener(this, &UIController::OnLobbyClosed);
  }
}

void UIController::ShowMainUI(bool show) {
  if (auto* panel = MainOrvoVRPanel.Get()) panel->SetActive(show);
}

void UIController::HidePages() {
  for (auto* page : pagesList) page->HidePage();
}

void UIController::Open(OrvoVRPlayerPage* page) { ShowPanel(page); }

// The page is opened before it is filled, the order the other Create methods follow too. Without a
// page nothing is opened and the current one stays.
void UIController::CreateCategoryVideoGallery() {
  auto* page = categoryVideoGalleryPage.Get();
  if (page == nullptr) return;
  Open(page);
  page->InitPage(Library::GetCategoriesWithVideos());
}

void UIController::CreateCategoryEnvironmentGallery() {
  auto* page = categoryEnvironmentGalleryPage.Get();
  if (page == nullptr) return;
  Open(page);
  page->InitPage(Library::GetCategoriesWithEnvironments());
}

// Walks the library and not the favourites, so the result has the library's order and leaves out
// favourites the library does not hold. A video listed twice is taken once: a library of A, B, A
// with favourites A and C gives just A. Without a user the list is empty.
std::vector<VideoPtr> UIController::GetFavoriteVideos() {
  auto* users = UserController::Instance();
  if (!(users && users->GetUser())) {
    engine::Log::Info("no user in getfavoritevideos");
    return {};
  }
  const auto favourites = users->GetFavourites();
  if (favourites.empty()) engine::Log::Info("NO FAV!");
  std::vector<VideoPtr> videos;
  for (const auto& video : Library::GetVideos()) {
    if (video && video->id && favourites.Contains(*video->id) &&
        std::find(videos.begin(), videos.end(), video) == videos.end()) {
      videos.push_back(video);
    }
  }
  return videos;
}

void UIController::CreateFavorites() {
  auto* users = UserController::Instance();
  auto user = users ? users->GetUser() : nullptr;
  // A missing user or dictionary leads to the categories page. An existing but empty dictionary
  // passes this check and opens the video page with an empty list, unlike CreateSaved, which turns
  // back when it finds nothing.
  if (!(user && user->FavoriteVideos)) {
    engine::Log::Info("Cant init null dict for favourites");
    Open(categoryVideoGalleryPage.Get());
    return;
  }
  // The video page expects a category beside its list, so one is made for the occasion; it is not
  // added to the library.
  auto category = std::make_shared<Model::Category>();
  category->title = "Favourites";
  const auto list = GetFavoriteVideos();
  Open(videoGroup.Get());
  if (auto* page = videoGroup.Get()) page->InitPage(list, category);
}

// Collects the videos with at least one quality stored, so one with just its SD file counts.
// Without a file controller the list stays empty and the categories page is opened instead.
void UIController::CreateSaved() {
  auto* files = KestrionCommons::Utils::FileController::Instance.Get();
  std::vector<VideoPtr> saved;
  for (const auto& video : Library::GetVideos()) {
    if (!video || !files) continue;
    const bool stored = files->HasFileInPrefs(video->HDUrl().value_or("")) || files->HasFileInPrefs(video->SDUrl().value_or(""));
    if (stored && video->id) {
      // The id leads back to the library's entry for the video, and a lookup that finds nothing
      // adds nothing. Videos without an id were already passed over above.
      if (auto again = Library::GetVideoById(*video->id)) saved.push_back(again);
    }
  }
  if (saved.empty()) {
    engine::Log::Info("No saved vids, return");
    Open(categoryVideoGalleryPage.Get());
    return;
  }
  auto category = std::make_shared<Model::Category>();
  category->id = "Saved";
  category->title = "Saved";
  Open(videoGroup.Get());
  if (auto* page = videoGroup.Get()) page->InitPage(saved, category);
}

// The user is not examined here: a sign-in event opens the menu just as closing the lobby does.
void UIController::OnLoginResult(std::shared_ptr<KestrionCommons::Firebase::Model::User> /*user*/) { OnLobbyClosed(); }

void UIController::OnLobbyClosed() {
  ShowMainUI(true);
  CreateCategoryVideoGallery();
}

// The received list is ignored; the gallery is filled from the library, which supplies the
// categories that have videos.
void UIController::OnDataFound(const std::vector<CategoryPtr>& /*categories*/) { CreateCategoryVideoGallery(); }

void UIController::OnFirebaseTaskStarted() {
  if (auto* l = loader.Get()) l->SetActive(true);
}

void UIController::OnFirebaseTaskEnded() {
  if (auto* l = loader.Get()) l->SetActive(false);
}

// The choice is remembered even when the page is unset. The category goes to the page as it came,
// and the page finds its videos.
void UIController::OnCategoryVideoSelected(CategoryPtr category) {
  Category = category;
  auto* page = videoGroup.Get();
  if (page == nullptr) return;
  Open(page);
  page->InitPage(category);
}

void UIController::OnCategoryEnvironmentSelected(CategoryPtr category) {
  Category = category;
  CreateBackgroundGallery(category);
}

void UIController::CreateBackgroundGallery(const CategoryPtr& category) {
  auto* page = backgroundsGalleryPage.Get();
  // The null check on the category is needed because it is dereferenced below to look up its
  // images.
  if (page == nullptr || !category) return;
  Open(page);
  page->InitPage(Library::GetImagesInCategory(*category));
}

void UIController::CreateExperiencesGallery() {
  auto* page = experienceGalleryPage.Get();
  if (page == nullptr) return;
  Open(page);
  page->InitPage(Library::GetExperiences());
}

void UIController::OnPlayExperiencePressed(std::shared_ptr<Model::Experience> experience) {
  // The local loader is the experience loader and hides the member of the same name, which is the
  // object shown during remote tasks.
  if (auto* loader = ExperienceLoader::Instance()) loader->OnPlayExperiencePressed(experience);
}

// Fills the page without opening it again, since the video is chosen from the gallery that page
// holds. Opening it here would hide and show it for nothing.
void UIController::OnVideoSelected(VideoPtr video) {
  if (auto* page = videoGroup.Get()) page->InitPage(video);
}

void UIController::OnTabSwitch(TabType tab) {
  engine::Log::Info(std::string("tab switched to ") + TabName(tab));
  switch (tab) {
    case TabType::Saved: CreateSaved(); break;
    case TabType::CategoryVideoGallery: CreateCategoryVideoGallery(); break;
    case TabType::Favorites: CreateFavorites(); break;
    case TabType::Profile:
      // The panel is hidden before the event is raised, so the menu is out of the way when the
      // lobby reacts. OnLobbyClosed brings it back.
      ShowMainUI(false);
      ProfilePressed.Invoke();
      break;
    case TabType::CategoryEnvironmentGallery: CreateCategoryEnvironmentGallery(); break;
    case TabType::ExperienceGallery: CreateExperiencesGallery(); break;
    // No toggle raises these two. They are named instead of caught by a default, so a compiler can
    // still point out a newly added tab type.
    case TabType::VideoGallery:
    case TabType::EnvironmentGallery: break;
  }
}

// Covers the references set from outside. pagesList is left out because Start builds it from these
// page references.
void UIController::Fields(engine::FieldVisitor& v) {
  v.Field("uiTabSelector", uiTabSelector);
  v.Field("MainUITabPanel", MainUITabPanel);
  v.Field("MainOrvoVRPanel", MainOrvoVRPanel);
  v.Field("loader", loader);
  v.Field("categoryVideoGalleryPage", categoryVideoGalleryPage);
  v.Field("categoryEnvironmentGalleryPage", categoryEnvironmentGalleryPage);
  v.Field("favoritesPage", favoritesPage);
  v.Field("savedPage", savedPage);
  v.Field("videoGroup", videoGroup);
  v.Field("backgroundsGalleryPage", backgroundsGalleryPage);
  v.Field("experienceGalleryPage", experienceGalleryPage);
}

}  // namespace OrvoVRPlayer::UI
