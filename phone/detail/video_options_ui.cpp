/*
 * Drives the options sheet of a video, whose HD and SD files are downloaded, deleted and tracked
 * separately. SelectVideo keeps the id, and the actions fetch the video by it from the hub when
 * they run. While the sheet is open, Update polls favourites and both files and sets the buttons,
 * so the download handler changes no button itself. The static favourites functions work through
 * UserController and announce changes with OnVideoListUpdated.
 */
#include "phone/detail/video_options_ui.h"

#include "backend/user/user_controller.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/services/share.h"
#include "foundation/constants.h"
#include "foundation/file_controller.h"
#include "phone/bars/top_bar_ui.h"
#include "phone/detail/share_text.h"
#include "phone/detail/video_viewer_ui.h"
#include "foundation/image_manager.h"
#include "phone/framework/widgets.h"
#include "phone/hub/video_player_ui_manager.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Utils::FileController;

// One download and one delete button per quality, passed on by the sheet as the single field "UI".
void OptionsUI::Fields(engine::FieldVisitor& v) {
  v.Field("AddToFav", AddToFav);
  v.Field("DeleteFromFav", DeleteFromFav);
  v.Field("DeleteHd", DeleteHd);
  v.Field("DeleteSd", DeleteSd);
  v.Field("DownloadHD", DownloadHD);
  v.Field("DownloadSD", DownloadSD);
  v.Field("Back", Back);
  v.Field("Play", Play);
  v.Field("Share", Share);
  v.Field("MainCanvas", MainCanvas);
  v.Field("Title", Title);
  v.Field("Thumb", Thumb);
  v.Field("DefaultAuthorLogo", DefaultAuthorLogo);
}

void VideoOptionsUI::Start() {
  Show(false);
  // Also closes the sheet when a favourite is added without a user, because AddVideoToFavourites
  // raises this event then.
  TopBarUI::OnProfileClickEvent.AddListener(*this, [this] { Show(false); });
  OnClick(UI.AddToFav, *this, [this] { OnAddToFavorite(); });
  OnClick(UI.DeleteFromFav, *this, [this] { OnDeleteFromFav(); });
  OnClick(UI.DeleteHd, *this, [this] { OnDeleteHD(); });
  OnClick(UI.DeleteSd, *this, [this] { OnDeleteSD(); });
  // Both download buttons share one handler; the flag picks the URL, true for HD.
  OnClick(UI.DownloadHD, *this, [this] { Download(true); });
  OnClick(UI.DownloadSD, *this, [this] { Download(false); });
  OnClick(UI.Back, *this, [this] { OnBack(); });
  OnClick(UI.Play, *this, [this] { OnPlay(); });
  OnClick(UI.Share, *this, [this] { OnShare(); });
  Show(false);
}

// Null when there is no hub. The lookup runs on each call, so a result should not be kept across
// frames.
std::shared_ptr<Video> VideoOptionsUI::CurrentVideo() const {
  auto* hub = VideoPlayerUIManager::Instance();
  return hub ? hub->GetVideoById(currentVideoId) : nullptr;
}

void VideoOptionsUI::Show(bool show) { SetShown(UI.MainCanvas, show); }

void VideoOptionsUI::SelectVideo(const std::shared_ptr<Video>& v) {
  if (!v) {
    engine::Log::Warning("CANT OPEN NULL VIDEO ");
    return;
  }
  engine::Log::Info("OPEN: " + v->title.value_or(""));
  // Set before Show(true), so the first Update with the sheet open already looks up the new video.
  currentVideoId = v->id.value_or("");
  auto* files = FileController::Instance.Get();
  // Takes the optional URL as it is: a quality without a URL counts as not stored.
  const auto stored = [files](const std::optional<std::string>& url) {
    return files != nullptr && url && files->HasFileInPrefs(*url);
  };
  SetInteractable(UI.DeleteSd, stored(v->SDUrl()));
  SetInteractable(UI.DeleteHd, stored(v->HDUrl()));
  Show(true);
  SetText(UI.Title, v->title.value_or(""));
  LoadPicture(v->ThumbnailUrl(), UI.Thumb);
  const std::string logo = v->AuthorLogo();
  if (!logo.empty()) {
    if (auto* cache = KestrionCommons::Utils::ImageManager::Instance()) {
      // The logo has no image on this sheet, so both callbacks are empty and the result is not
      // used here.
      cache->GetImageFromUrl(logo, [](std::shared_ptr<engine::Sprite>) {}, [](std::string) {});
    }
  }
}

void VideoOptionsUI::Update() {
  if (!IsShown(UI.MainCanvas)) return;
  const auto video = CurrentVideo();
  // A video that is gone can be neither marked nor loaded: both favourite buttons are hidden and
  // both downloads disabled.
  if (!video) {
    SetShown(UI.AddToFav, false);
    SetShown(UI.DeleteFromFav, false);
    SetInteractable(UI.DownloadHD, false);
    SetInteractable(UI.DownloadSD, false);
    return;
  }
  const bool favourite = IsVideoInFavorites(video);
  // Opposite values, so the sheet offers either adding or removing.
  SetShown(UI.AddToFav, !favourite);
  SetShown(UI.DeleteFromFav, favourite);
  const std::string hd = video->HDUrl().value_or("");
  const std::string sd = video->SDUrl().value_or("");
  // Each quality has its own bar, told apart by URL, so both can show progress at once.
  if (auto* bar = downloadBarSD.Get()) bar->url = sd;
  if (auto* bar = downloadBarHD.Get()) bar->url = hd;
  auto* files = FileController::Instance.Get();
  // The empty check covers qualities whose missing URL was turned into "" above.
  const auto downloading = [files](const std::string& url) { return files && !url.empty() && files->IsDownloadingFile(url); };
  const auto stored = [files](const std::string& url) { return files && !url.empty() && files->HasFileInPrefs(url); };
  // A quality without a file cannot be downloaded.
  SetInteractable(UI.DownloadHD, !hd.empty() && !downloading(hd));
  // Judged apart from HD: while HD is loading, SD can still be started.
  SetInteractable(UI.DownloadSD, !sd.empty() && !downloading(sd));
  SetShown(UI.DeleteHd, stored(hd));
  // Download and delete swap places per quality. With HD stored and SD not, the sheet shows delete
  // for HD and download for SD.
  SetShown(UI.DownloadHD, !stored(hd));
  SetShown(UI.DeleteSd, stored(sd));
  SetShown(UI.DownloadSD, !stored(sd));
}

// A missing controller, user or favourites map reads as false.
bool VideoOptionsUI::IsVideoInFavorites(const std::string& id) {
  auto* users = UserController::Instance();
  const auto user = users ? users->currentUser : nullptr;
  return user && user->FavoriteVideos && user->FavoriteVideos->Contains(id);
}

void VideoOptionsUI::AddVideoToFavourites(const std::string& id) {
  auto* users = UserController::Instance();
  const auto user = users ? users->GetUser() : nullptr;
  if (!user) {
    engine::Log::Info("cant add to fav if user is null");
    // Without a user nothing is added; the profile event is raised instead, as if the profile had
    // been tapped.
    TopBarUI::OnProfileClickEvent.Invoke();
    return;
  }
  // Leaves early for a known favourite, so listeners get no event when nothing changed.
  if (IsVideoInFavorites(id)) return;
  users->AddFavoriteVideo(id);
  // Reads the map after the add call and falls back to an empty one if the user has none.
  OnVideoListUpdated.Invoke(user->FavoriteVideos.value_or(FavouriteMap{}));
}

void VideoOptionsUI::RemoveVideoWithId(const std::string& id) {
  // Must stay ahead of the accesses below: once it passes, controller, user and map are known to
  // exist, and they are used without further checks.
  if (!IsVideoInFavorites(id)) {
    engine::Log::Info("This video wasnt in favourites");
    return;
  }
  auto* users = UserController::Instance();
  auto user = users->currentUser;
  user->FavoriteVideos->Erase(id);
  // Listeners get the map with the entry already erased, and before UpdateUser is called.
  OnVideoListUpdated.Invoke(*user->FavoriteVideos);
  users->UpdateUser();
}

void VideoOptionsUI::Download(bool isHd) {
  const auto video = CurrentVideo();
  auto* files = FileController::Instance.Get();
  if (!video || files == nullptr) return;
  const auto url = isHd ? video->HDUrl() : video->SDUrl();
  // There is no fallback to the other quality: an HD request without an HD URL ends here.
  if (!url || url->empty()) return;
  // Both qualities use the same ending, so the URL is what tells their files apart.
  files->GetFileFromUrl(*url, [] {}, [](std::string) {}, KestrionCommons::Utils::Constants::VIDEO_EXTENSION, false);
}

void VideoOptionsUI::OnDeleteHD() {
  const auto video = CurrentVideo();
  auto* files = FileController::Instance.Get();
  // Deletes by the HD URL with the ending used for the download; the SD file has its own URL and
  // stays.
  if (video && files && video->HDUrl()) files->DeleteFile(*video->HDUrl(), KestrionCommons::Utils::Constants::VIDEO_EXTENSION);
}

void VideoOptionsUI::OnDeleteSD() {
  const auto video = CurrentVideo();
  auto* files = FileController::Instance.Get();
  if (video && files && video->SDUrl()) files->DeleteFile(*video->SDUrl(), KestrionCommons::Utils::Constants::VIDEO_EXTENSION);
}

void VideoOptionsUI::OnPlay() {
  auto* hub = VideoPlayerUIManager::Instance();
  if (hub != nullptr) {
    // The page is looked up by type first and shown only if the hub has one.
    if (auto* page = hub->GetByType(PanelType::VideoViewer)) hub->ShowPanel(page);
  }
  if (auto* viewer = VideoViewerUI::Instance()) viewer->SetVideo(CurrentVideo());
  // Closes the sheet even when hub or viewer is missing, as those steps are skipped one by one.
  Show(false);
}

void VideoOptionsUI::OnShare() {
  const auto video = CurrentVideo();
  if (!video) return;
  // For id "v-1" this is webPlayerBase followed by "player?video=v-1".
  const std::string link = VideoShareLink(webPlayerBase, video->id.value_or(""));
  engine::Log::Info(link);
  engine::Share::Current().ShareText(VideoShareText(video->title.value_or(""), engine::Application::productName(), link));
}

// currentVideoId is left out, since it belongs to the running sheet and comes from SelectVideo.
void VideoOptionsUI::Fields(engine::FieldVisitor& v) {
  v.Field("UI", UI);
  v.Field("downloadBarSD", downloadBarSD);
  v.Field("downloadBarHD", downloadBarHD);
  v.Field("website", website);
  v.Field("webPlayerBase", webPlayerBase);
}

}  // namespace OrvoMobilePlayer::UI
