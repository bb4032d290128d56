/*
 * Fills the saved page with videos or 360 images, narrowed to favourites or to files on the phone.
 * Toggles, favourite updates and file changes lead to Initialize or InitializeImage, which choose
 * the entries, bind them to the tile list and settle which hint is seen. The two share currentType
 * and the hint panels, while videotab and imagetab tell the favourites and offline toggles which
 * kind to load. A tapped tile leaves the page through a static event.
 */
#include "phone/saved/saved_videos_ui.h"

#include <set>

#include "backend/user/user_controller.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "foundation/file_controller.h"
#include "phone/detail/video_options_ui.h"
#include "phone/detail/video_viewer_ui.h"
#include "phone/framework/widgets.h"
#include "phone/galleries/video_button.h"
#include "phone/hub/video_player_ui_manager.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Utils::FileController;

namespace {

// A file still being downloaded counts as well, so its entry is listed before the download ends. A
// missing controller, a missing address or an empty one gives false.
bool StoredOrDownloading(const std::optional<std::string>& url) {
  auto* files = FileController::Instance.Get();
  return files && url && !url->empty() && (files->HasFileInPrefs(*url) || files->IsDownloadingFile(*url));
}

List<Video> AllVideos() {
  auto* hub = VideoPlayerUIManager::Instance();
  return hub ? hub->GetAllVideos() : List<Video>{};
}

bool IsOn(const engine::Ref<engine::Toggle>& toggle) { return toggle && toggle->isOn(); }

// Binds a toggle's change to a handler that acts only when the toggle turned on.
void OnTurnedOn(const engine::Ref<engine::Toggle>& toggle, SavedVideosUI& page,
                void (SavedVideosUI::*handler)(engine::Toggle&)) {
  if (auto* t = toggle.Get()) {
    // Changes to off are ignored. When one toggle goes off as another comes on, the list is loaded
    // once, for the one turned on.
    t->onValueChanged.AddListener(page, [&page, t, handler](bool on) {
      if (on) (page.*handler)(*t);
    });
  }
}

}  // namespace

void SavedVideosUI::Awake() {
  Instance = engine::Ref<SavedVideosUI>(this);
  VideoButton::OnCanceled.AddListener(*this, [this] {
    // Rebuilds only while the panel is shown, keeping the current choice of favourites or offline.
    if (IsShown(SavedVideosPanel)) Initialize(AllVideos(), currentType);
  });
}

void SavedVideosUI::Start() {
  // Videos are the starting kind. With both tab flags false, the favourites and offline handlers
  // would load nothing until a kind toggle was pressed.
  videotab = true;
  // The map that comes with the event is not used, because Initialize asks the hub for the
  // favourites again.
  VideoOptionsUI::OnVideoListUpdated.AddListener(*this, [this](const FavouriteMap&) {
    Initialize(AllVideos(), currentType);
  });
  if (auto* files = FileController::Instance.Get()) {
    files->OnAnyFileChangedEvent.AddListener(*this, [this] {
      auto* viewer = VideoViewerUI::Instance();
      // File changes do not rebuild the list while the viewer is showing. A viewer that does not
      // exist counts as not showing.
      if (viewer == nullptr || !viewer->IsShowing) Initialize(AllVideos(), currentType);
    });
  }
  OnTurnedOn(favouritesButton, *this, &SavedVideosUI::OnFavouritesPressed);
  OnTurnedOn(offlineButton, *this, &SavedVideosUI::OnOfflinePressed);
  OnTurnedOn(videoToggle, *this, &SavedVideosUI::videoTogglePressed);
  OnTurnedOn(ImageToggle, *this, &SavedVideosUI::ImageTogglePressed);
  OnClick(LoginButton, *this, [] { LoginButtonPressed.Invoke(); });
  OnClick(SignUpButton, *this, [] { SignUpButtonPressed.Invoke(); });
  OnClick(NoOfflineButton, *this, [] { GalleryButtonPressed.Invoke(); });
  OnClick(NoFavsButton, *this, [] { GalleryButtonPressed.Invoke(); });
}

void SavedVideosUI::OnFavouritesPressed(engine::Toggle&) {
  auto* hub = VideoPlayerUIManager::Instance();
  if (hub == nullptr) return;
  if (videotab) {
    // No favourites list from the hub is treated as an empty one, which leads to a hint instead of
    // tiles.
    Initialize(hub->GetFavoriteVideos().value_or(List<Video>{}), SavedVideosType::Favourites);
  } else if (imagetab) {
    InitializeImage(hub->GetFavoriteImages().value_or(List<Image360>{}), SavedVideosType::Favourites);
  }
}

void SavedVideosUI::OnOfflinePressed(engine::Toggle&) {
  auto* hub = VideoPlayerUIManager::Instance();
  if (hub == nullptr) return;
  if (videotab) {
    Initialize(hub->GetAllVideos(), SavedVideosType::Offline);
  } else if (imagetab) {
    InitializeImage(hub->GetAllImages360(), SavedVideosType::Offline);
  }
}

void SavedVideosUI::videoTogglePressed(engine::Toggle&) {
  // The flags are set before the hub is checked, so the chosen kind is remembered even if nothing
  // can be loaded yet.
  videotab = true;
  imagetab = false;
  auto* hub = VideoPlayerUIManager::Instance();
  if (hub == nullptr) return;
  // Keeps the current sub-list when the kind changes. Offline is asked first, and with neither
  // toggle on the old content stays.
  if (IsOn(offlineButton)) {
    Initialize(hub->GetAllVideos(), SavedVideosType::Offline);
  } else if (IsOn(favouritesButton)) {
    Initialize(hub->GetFavoriteVideos().value_or(List<Video>{}), SavedVideosType::Favourites);
  }
}

void SavedVideosUI::ImageTogglePressed(engine::Toggle&) {
  videotab = false;
  imagetab = true;
  auto* hub = VideoPlayerUIManager::Instance();
  if (hub == nullptr) return;
  if (IsOn(offlineButton)) {
    InitializeImage(hub->GetAllImages360(), SavedVideosType::Offline);
  } else if (IsOn(favouritesButton)) {
    InitializeImage(hub->GetFavoriteImages().value_or(List<Image360>{}), SavedVideosType::Favourites);
  }
}

void SavedVideosUI::HideHints() {
  SetShown(NoOfflinePanel, false);
  SetShown(NoFavVideosPanel, false);
  SetShown(NoUserPanel, false);
}

// Swaps the hint for an empty list for the sign-in hint when nobody is signed in; a missing user
// controller counts as nobody. It has to run after the other hints are set, since it hides them
// again.
void SavedVideosUI::ShowNoUserWhenEmpty(bool empty) {
  auto* users = UserController::Instance();
  if (!empty || (users != nullptr && users->currentUser)) return;
  SetShown(NoUserPanel, true);
  SetShown(NoFavVideosPanel, false);
  SetShown(NoOfflinePanel, false);
}

// Rebuilds the video list. For favourites the entries are read from the hub and the argument is
// only cached; for offline the argument is the list that gets filtered.
void SavedVideosUI::Initialize(const List<Video>& videos, SavedVideosType type) {
  HideHints();
  // One kind is listed at a time.
  SetShown(VideoContent, true);
  SetShown(ImageContent, false);
  cachedVideos = videos;
  currentType = type;
  List<Video> items;
  auto* users = UserController::Instance();
  auto* hub = VideoPlayerUIManager::Instance();
  if (type == SavedVideosType::Favourites) {
    // Without a signed-in user the list stays empty, whatever the hub holds.
    if (users != nullptr && users->GetUser() && hub != nullptr) items = hub->GetFavoriteVideos().value_or(List<Video>{});
    if (items.empty()) SetShown(NoFavVideosPanel, true);
  } else {
    // Ids already listed, so that a video occurring twice in the input gets one tile.
    std::set<std::string> taken;
    for (const auto& video : videos) {
      // Either size is enough. A video with both HD and SD stored passes this test once and is
      // added once.
      if (!StoredOrDownloading(video->HDUrl()) && !StoredOrDownloading(video->SDUrl())) continue;
      if (taken.insert(video->id.value_or("")).second) items.push_back(video);
    }
    if (items.empty()) SetShown(NoOfflinePanel, true);
  }
  if (auto* list = VideoContent.Get()) {
    // The list object outlives each rebuild, so old listeners go first. Without this, a tap after
    // three rebuilds would be reported three times.
    list->OnContentClicked.RemoveAllListeners();
    list->Initialize(GetModels(items));
    list->OnContentClicked.AddListener(*this, [this](std::shared_ptr<Model> model) {
      auto video = As<Video>(model);
      if (!video) engine::Log::Info("NULL VID!");
      onMovieButtonSelect(video);
    });
  }
  // Comes last because it may replace the hint chosen above.
  ShowNoUserWhenEmpty(items.empty());
}

// The image counterpart of Initialize, with the same order of steps: clear hints, choose entries,
// bind the list, then settle the sign-in hint.
void SavedVideosUI::InitializeImage(const List<Image360>& images, SavedVideosType type) {
  HideHints();
  SetShown(VideoContent, false);
  SetShown(ImageContent, true);
  cachedImages = images;
  currentType = type;
  List<Image360> items;
  auto* users = UserController::Instance();
  auto* hub = VideoPlayerUIManager::Instance();
  if (type == SavedVideosType::Favourites) {
    if (users != nullptr && users->GetUser() && hub != nullptr) items = hub->GetFavoriteImages().value_or(List<Image360>{});
    if (items.empty()) SetShown(NoFavVideosPanel, true);
  } else {
    std::set<std::string> taken;
    for (const auto& image : images) {
      // An image has a single address to check, where a video has two.
      if (!StoredOrDownloading(image->ImageUrl())) continue;
      if (taken.insert(image->id.value_or("")).second) items.push_back(image);
    }
    if (items.empty()) SetShown(NoOfflinePanel, true);
  }
  if (auto* list = ImageContent.Get()) {
    list->OnContentClicked.RemoveAllListeners();
    list->Initialize(GetModels(items));
    // Tiles are resized after the list is initialised, when those for the new items exist. Each
    // becomes 580 by 290, twice as wide as high; a tile without a rect transform is left alone.
    for (auto* tile : list->GetContent()) {
      if (auto* rect = tile->GetSceneObject().GetComponent<engine::RectTransform>()) rect->SetSizeDelta({580, 290});
    }
    list->OnContentClicked.AddListener(*this, [this](std::shared_ptr<Model> model) {
      onImageButtonSelect(As<Image360>(model));
    });
  }
  ShowNoUserWhenEmpty(items.empty());
}

// Puts the kind back to videos when hiding as well as when showing, so the page does not reopen on
// images.
void SavedVideosUI::Show(bool show) {
  if (auto* t = videoToggle.Get()) t->SetIsOn(true);
  if (auto* t = ImageToggle.Get()) t->SetIsOn(false);
  SetShown(SavedVideosPanel, show);
}

// Moves only the outline, left for offline and right for favourites. It neither changes
// currentType nor reloads the list.
void SavedVideosUI::SetSubType(SavedVideosType type) {
  SetShown(OutlineLeft, type == SavedVideosType::Offline);
  SetShown(OutlineRight, type == SavedVideosType::Favourites);
}

bool SavedVideosUI::IsShowing() const { return IsShown(SavedVideosPanel); }

// Visits the references to scene objects only. Running state such as currentType, the tab flags
// and the caches is not passed to the visitor.
void SavedVideosUI::Fields(engine::FieldVisitor& v) {
  v.Field("OutlineLeft", OutlineLeft);
  v.Field("OutlineRight", OutlineRight);
  v.Field("NoFavVideosPanel", NoFavVideosPanel);
  v.Field("NoUserPanel", NoUserPanel);
  v.Field("NoOfflinePanel", NoOfflinePanel);
  v.Field("VideoContent", VideoContent);
  v.Field("ImageContent", ImageContent);
  v.Field("offlineButton", offlineButton);
  v.Field("favouritesButton", favouritesButton);
  v.Field("videoToggle", videoToggle);
  v.Field("ImageToggle", ImageToggle);
  v.Field("SavedVideosPanel", SavedVideosPanel);
  v.Field("SignUpButton", SignUpButton);
  v.Field("LoginButton", LoginButton);
  v.Field("NoOfflineButton", NoOfflineButton);
  v.Field("NoFavsButton", NoFavsButton);
}

// Acts only while the video toggle is on, so that incoming video favourites do not replace images
// being shown. Initialize caches the list passed here but reads the favourites from the hub.
void MobileSavedVideosPage::InitPage(const List<Video>& videos) {
  auto* page = savedVideosUI.Get();
  if (page && page->videoToggle && page->videoToggle->isOn()) page->Initialize(videos, SavedVideosUI::SavedVideosType::Favourites);
}

// The same guard for images: with the image toggle off or missing, the list is dropped.
void MobileSavedVideosPage::InitPage(const List<Image360>& images) {
  auto* page = savedVideosUI.Get();
  if (page && page->ImageToggle && page->ImageToggle->isOn()) {
    page->InitializeImage(images, SavedVideosUI::SavedVideosType::Favourites);
  }
}

void MobileSavedVideosPage::Fields(engine::FieldVisitor& v) {
  // The base page's fields are visited as well, as this override would otherwise leave them out.
  MobilePaginatorPage::Fields(v);
  v.Field("savedVideosUI", savedVideosUI);
}

}  // namespace OrvoMobilePlayer::UI
