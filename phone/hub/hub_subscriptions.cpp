// The hub's answers to the events of every phone screen, subscribed when its scene starts. A screen
// whose publisher is not in the scene is skipped with a log line.
#include "backend/database/firebase_database_orvovr.h"
#include "backend/user/user_controller.h"
#include "engine/core/log.h"
#include "phone/accounts/login_ui.h"
#include "phone/accounts/profile_ui.h"
#include "phone/bars/bottom_bar_ui.h"
#include "phone/bars/top_bar_ui.h"
#include "phone/browse/search_ui.h"
#include "phone/browse/sort_ui.h"
#include "phone/detail/environment_detail_ui.h"
#include "phone/detail/video_viewer_ui.h"
#include "phone/galleries/categories_ui.h"
#include "phone/galleries/featured_videos_ui.h"
#include "phone/galleries/item_galleries.h"
#include "phone/hub/video_player_ui_manager.h"
#include "phone/map/map_gallery_ui.h"
#include "phone/player/ui_player_environment_controller.h"
#include "phone/saved/saved_videos_ui.h"
#include "phone/sync/sync_host_ui.h"
#include "phone/upload/upload_content.h"
#include "phone/upload/uploaded_files_ui.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;

namespace {

// Logs and returns, so a missing publisher costs only its own events and Subscribe carries on with
// the next one. The text passed in becomes the middle of the sentence. Wrapping the first literal
// in std::string makes the + signs join text, since two plain character pointers cannot be added.
void Missing(const char* publisher) { engine::Log::Info(std::string("The hub skips ") + publisher + ": not in the scene"); }

}  // namespace

// Login and sign-up share one page, so the page type alone cannot tell them apart. The page is
// shown first, and then the matching click is replayed on LoginUI to pick the form. Without a
// LoginUI the page still opens, in whatever form it was left.
void VideoPlayerUIManager::OnUserLogin() {
  ShowPanel(PanelType::login);
  if (auto* login = LoginUI::Instance()) login->OnLoginClick();
}

void VideoPlayerUIManager::OnUserSignUp() {
  ShowPanel(PanelType::login);
  if (auto* login = LoginUI::Instance()) login->OnRegisterClick();
}

// Start calls this once, before the sign-in page is opened at the end of the frame, so the
// listeners are in place by the first page switch. Static events belong to a class and are
// subscribed without a check. Events that belong to an object need that object, so these are
// reached through a pointer that is tested first.
void VideoPlayerUIManager::Subscribe() {
  // Several publishers share these three lambdas, so a video, image or scenario opens the same
  // detail page whichever list it was picked from. A change to one of the handlers therefore
  // reaches the galleries, the search and the saved page at once.
  auto onVideo = [this](const std::shared_ptr<Video>& video) { OnVideoSelected(video); };
  auto onImage = [this](const std::shared_ptr<Image360>& image) { OnEnvironmentSelected(image); };
  auto onScenario = [this](const std::shared_ptr<Experience>& experience) { OnScenarioSelected(experience); };

  SyncHostUI::SyncHostStateChanged.AddListener(*this, [] {});
  SyncHostUI::SyncHostOpenVideoDetail.AddListener(*this, onVideo);
  SyncHostUI::AboutPressed.AddListener(*this, [this] {
    engine::Log::Info("about");
    ShowPanel(PanelType::Contact);
  });
  // These two listeners only hand the picked item to its detail page and switch no page. The page
  // switch for a saved item comes from the static events of SavedVideosUI further down, which go
  // through onVideo and onImage.
  if (auto* saved = SavedVideos.Get()) {
    saved->OnVideoSelectedEvent.AddListener(*this, [](const std::shared_ptr<Video>& video) {
      if (auto* viewer = VideoViewerUI::Instance()) viewer->SetVideo(video);
    });
    saved->OnImageSelectedEvent.AddListener(*this, [](const std::shared_ptr<Image360>& image) {
      if (auto* detail = EnvironmentDetailUI::Instance()) detail->SetEnvironment(image);
    });
  } else {
    Missing("the saved page's own events");
  }
  if (auto* viewer = VideoViewer.Get()) {
    viewer->OnSyncVideoPressed.AddListener(this, &VideoPlayerUIManager::OnSyncVideoPressed);
  } else {
    Missing("the video detail page");
  }
  SubscribePlayFlow();
  ProfileUI::OnSignupProfilePressed.AddListener(this, &VideoPlayerUIManager::OnUserSignUp);
  ProfileUI::OnLoginProfilePressed.AddListener(this, &VideoPlayerUIManager::OnUserLogin);
  TopBarUI::OnBackClickEvent.AddListener(*this, [this] { PageBack(); });
  TopBarUI::OnProfileClickEvent.AddListener(*this, [this] { ShowPanel(PanelType::Profile); });
  TopBarUI::OnAboutClickEvent.AddListener(*this, [this] { ShowPanel(PanelType::Contact); });
  TopBarUI::OnRefreshDatabase.AddListener(*this, [] {
    if (auto* client = FirebaseDatabaseOrvovr::Instance()) client->TryUpdateDatabaseLocal();
  });
  BottomBarUI::OnBottomPressed.AddListener(this, &VideoPlayerUIManager::OnBottomPressed);
  // The signed-in user that comes with the event is ignored, because the handler reads what it
  // needs from the catalogue. Neither listener clears the page stack itself; among the hub's
  // handlers only OnBottomPressed does that.
  if (auto* users = UserController::Instance()) {
    users->OnUserSignIn.AddListener(*this, [this](const std::shared_ptr<UserController::User>&) { OnUserSignIn(); });
    users->OnLogoutEvent.AddListener(*this, [this] { ShowPanel(PanelType::login); });
  } else {
    Missing("the user state");
  }
  CategoriesVideosUI::OnCategoryVideoSelected.AddListener(this, &VideoPlayerUIManager::OnCategoryVideoSelected);
  CategoriesEnvironmentsUI::OnCategoryEnvironmentSelected.AddListener(
      this, &VideoPlayerUIManager::OnCategoryEnvironmentSelected);
  VideosUI::OnVideoSelectedEvent.AddListener(*this, onVideo);
  FeaturedVideosUI::OnVideoSelectedEvent.AddListener(*this, onVideo);
  UIPlayerEnvironmentController::OnGotoVideoGallery.AddListener(*this, onVideo);
  SavedVideosUI::OnVideoSavedSelect.AddListener(*this, onVideo);
  SavedVideosUI::OnImageSavedSelect.AddListener(*this, onImage);
  ProfileUI::gotoUploadedfileGallery.AddListener(*this, [this] { ShowPanel(PanelType::UploadedGallery); });
  // The form is reset before its page appears, so the entries of an earlier item are not what the
  // new page opens with. Without a form the page is shown all the same.
  ProfileUI::gotoUploadcontentdetail.AddListener(*this, [this] {
    if (auto* form = UploadContent::Instance()) form->NewItem();
    ShowPanel(PanelType::UploadedFileDetail);
  });
  // Here the order is the reverse of the new-item case: the page is shown first, and then the form
  // fills itself from the image in a routine, which can spread its work over later frames.
  UploadedFilesUI::OnImageSavedSelect.AddListener(*this, [this](const std::shared_ptr<Image360>& image) {
    ShowPanel(PanelType::UploadedFileDetail);
    if (auto* form = UploadContent::Instance()) form->StartRoutine(form->InitializeImagedata(image));
  });
  SavedVideosUI::GalleryButtonPressed.AddListener(this, &VideoPlayerUIManager::OnGallerySavedVideosPressed);
  SavedVideosUI::LoginButtonPressed.AddListener(this, &VideoPlayerUIManager::OnUserLogin);
  SavedVideosUI::SignUpButtonPressed.AddListener(this, &VideoPlayerUIManager::OnUserSignUp);
  SearchUI::OnVideoSearchedPressed.AddListener(*this, onVideo);
  SearchUI::OnEnvironmentSearchedPressed.AddListener(*this, onImage);
  SearchUI::OnSearchPerformed.AddListener(*this, [this] { ShowPanel(PanelType::SearchPanel); });
  LoginUI::OnSkipEvent.AddListener(this, &VideoPlayerUIManager::OnSkipEvent);
  // Selecting a marker hides the bottom bar through MarkerSelected below. Going on from the marker
  // to its detail page must therefore bring the bar back, or the user would land there without it.
  MapGalleryUI::GoMarkerVideoSelected.AddListener(*this, [this](const std::shared_ptr<Video>& video) {
    OnVideoSelected(video);
    if (auto* bar = bottomBar.Get()) bar->Show(true);
  });
  MapGalleryUI::GoMarkerEnvironmentSelected.AddListener(*this, [this](const std::shared_ptr<Image360>& image) {
    OnEnvironmentSelected(image);
    if (auto* bar = bottomBar.Get()) bar->Show(true);
  });
  // The flag is inverted: a selected marker hides the bar, and dropping the selection shows it
  // again.
  MapGalleryUI::MarkerSelected.AddListener(*this, [this](bool selected) {
    if (auto* bar = bottomBar.Get()) bar->Show(!selected);
  });
  // The two outcomes end on different pages. A new upload reloads the uploaded files and goes to
  // the profile. An update also asks the database client to refresh its local data, then returns
  // to the gallery of uploaded files. In both, the reload is requested before the page is shown.
  if (auto* upload = UploadContent::instance.Get()) {
    upload->uploadsuccessful.AddListener(*this, [this] {
      if (auto* gallery = UploadedFilesUI::Instance.Get()) gallery->getuploadeddata();
      ShowPanel(PanelType::Profile);
    });
    upload->updatesuccessful.AddListener(*this, [this] {
      if (auto* client = FirebaseDatabaseOrvovr::Instance()) client->TryUpdateDatabaseLocal();
      if (auto* gallery = UploadedFilesUI::Instance.Get()) gallery->getuploadeddata();
      ShowPanel(PanelType::UploadedGallery);
    });
  } else {
    Missing("the upload form");
  }
  if (auto* client = FirebaseDatabaseOrvovr::Instance()) {
    // Each event replaces the whole list, so Collections is empty until the first one arrives.
    // GetLibrary returns a reference to this same list, so its callers see the new contents after
    // the next event.
    client->CategoriesReceived.AddListener(*this, [this](const List<Category>& list) { Collections = list; });
  } else {
    Missing("the backend client");
  }
  if (auto* sort = SortUI::instance.Get()) {
    sort->OnBack.AddListener(this, &VideoPlayerUIManager::OnBackPressed);
  } else {
    Missing("the sort sheet");
  }
  if (auto* viewer = VideoViewerUI::Instance()) {
    viewer->OnDownloadedButtonClicked.AddListener(this, &VideoPlayerUIManager::OnVideoDownloadedButtonPressed);
  }
  // A press on the download button leads to the saved page with its offline and image toggles
  // switched on. The viewer's button above does the same with the video toggle.
  if (auto* detail = EnvironmentDetailUI::Instance()) {
    detail->OnDownloadedButtonClicked.AddListener(this, &VideoPlayerUIManager::OnImageDownloadedButtonPressed);
  } else {
    Missing("the 360-image detail page");
  }
  EnvironmentsGallery::EnvironmentSelected.AddListener(*this, onImage);
  ScenarioGallery::ScenarioSelected.AddListener(*this, onScenario);
  // The sort sheet is looked up at each press and not captured, so a press while no sheet exists
  // does nothing.
  TopBarUI::OpenSortPage.AddListener(*this, [] {
    if (auto* sort = SortUI::instance.Get()) sort->OpenAnimation();
  });
  SearchUI::OnExperienceSearchedPressed.AddListener(*this, onScenario);
}

}  // namespace OrvoMobilePlayer::UI
