/*
 * Shows one video at a time and turns its buttons into events, downloads and favourite changes.
 * SetVideo fills in the texts and pictures, and Update then polls FileController and the
 * favourites each frame while the panel is shown, so the button handlers change state and leave
 * the redraw to Update. The quality switch picks the HD or SD address through ChosenUrl, which the
 * download bar, the download and the play check share. Start binds the buttons and clears
 * CurrentVideo, so SetVideo has to come after it.
 */
#include "phone/detail/video_viewer_ui.h"

#include "backend/user/user_controller.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "foundation/constants.h"
#include "foundation/file_controller.h"
#include "foundation/internet_controller.h"
#include "phone/detail/video_options_ui.h"
#include "phone/framework/widgets.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Utils::FileController;

namespace {
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
}

bool ActivityNeedAndHasInternet() {
  auto* probe = KestrionCommons::Utils::InternetController::Instance();
  return probe == nullptr || probe->ActivityNeedAndHasInternet(true);
}

// Each string is the name the visitor gets, so a respelling makes it a different field.
// DownloadMessage and downloadMessage differ only in the first letter: one is a string, the other
// the label Update writes to.
void VideoViewerUIComponents::Fields(engine::FieldVisitor& v) {
  v.Field("syncActive", syncActive);
  v.Field("syncInactive", syncInactive);
  v.Field("DownloadingPanel", DownloadingPanel);
  v.Field("AlreadyDownloadedPanel", AlreadyDownloadedPanel);
  v.Field("Play360Btn", Play360Btn);
  v.Field("PlayVRBtn", PlayVRBtn);
  v.Field("videoThumbnail", videoThumbnail);
  v.Field("authorThumbnail", authorThumbnail);
  v.Field("videoDescription", videoDescription);
  v.Field("videoTitle", videoTitle);
  v.Field("viewsCount", viewsCount);
  v.Field("QualityToggle", QualityToggle);
  v.Field("Quality", Quality);
  v.Field("BackButton", BackButton);
  v.Field("BackFromPlayerButton", BackFromPlayerButton);
  v.Field("Panel", Panel);
  v.Field("favStar", favStar);
  v.Field("DownloadButton", DownloadButton);
  v.Field("downloadBar", downloadBar);
  v.Field("Options", Options);
  v.Field("DownloadMessage", DownloadMessage);
  v.Field("MessageDownloading", MessageDownloading);
  v.Field("MessageAlreadyDownloaded", MessageAlreadyDownloaded);
  v.Field("downloadingMessage", downloadingMessage);
  v.Field("alreadyDownloadedMessage", alreadyDownloadedMessage);
  v.Field("downloadMessage", downloadMessage);
  v.Field("DefaultAuthorThubmnail", DefaultAuthorThubmnail);
}

void VideoViewerUI::Awake() {
  if (instance && instance.Get() != this) {
    engine::Log::Info("Error: attemp to create another instance of " + name());
    return;
  }
  instance = engine::Ref<VideoViewerUI>(this);
}

void VideoViewerUI::OnDestroy() {
  // A duplicate that Awake turned away also comes through here, and it must not clear the
  // reference to the page in use.
  if (instance.Get() == this) instance.Reset();
}

void VideoViewerUI::Start() {
  if (auto* panel = UI.AlreadyDownloadedPanel.Get()) {
    if (auto* button = panel->GetComponent<engine::Button>()) {
      button->onClick.AddListener(*this, [this] { OnDownloadedButtonClick(); });
    }
  }
  OnClick(UI.favStar, *this, [this] { OnFavClick(); });
  OnClick(UI.BackButton, *this, [this] { OnBackClick(); });
  OnClick(UI.Play360Btn, *this, [this] { OnPlay360Click(); });
  OnClick(UI.PlayVRBtn, *this, [this] { OnPlayVRClick(); });
  OnClick(UI.Options, *this, [this] {
    if (auto* sheet = VideoOptionsUI::Instance()) sheet->SelectVideo(CurrentVideo);
  });
  OnClick(UI.DownloadButton, *this, [this] { Download(); });
  StarsRating::OnSetRating.AddListener(*this, [](std::int32_t index) {
    engine::Log::Info("Set rating:" + std::to_string(index));
  });
  if (auto* sync = UI.syncActive.Get()) {
    // The new value is ignored, as SyncRoutine reads the toggle itself at the end of the frame.
    sync->onValueChanged.AddListener(*this, [this](bool) { StartRoutine(SyncRoutine()); });
  }
  CurrentVideo.reset();
  if (auto* files = FileController::Instance.Get()) {
    files->OnNotifyDownloadSpeed.AddListener(this, &VideoViewerUI::OnReceivedDownloadSpeed);
  }
}

bool VideoViewerUI::IsHd() const {
  const auto* quality = UI.Quality.Get();
  return quality != nullptr && quality->IsOn;
}

void VideoViewerUI::SetVideo(const std::shared_ptr<Video>& video) {
  // The defaults go in first, so the last video's pictures do not linger while the new ones load
  // or when there is no author logo.
  SetSprite(UI.videoThumbnail, DefaultSprite);
  SetSprite(UI.authorThumbnail, UI.DefaultAuthorThubmnail);
  if (!video) {
    engine::Log::Warning("WARNING: VIDEO IS NULL!");
    return;
  }
  SetShown(UI.PlayVRBtn, !video->twodvideo);
  const std::string logo = video->AuthorLogo();
  if (!logo.empty()) LoadPicture(logo, UI.authorThumbnail);
  CurrentVideo = video;
  SetText(UI.videoDescription, video->description.value_or(""));
  SetText(UI.videoTitle, video->title.value_or(""));
  SetText(UI.viewsCount, video->views.value_or("") + " Views");
  LoadPicture(video->ThumbnailUrl(), UI.videoThumbnail, {},
              [](std::string error) { engine::Log::Info("Failed downloading img :" + error); });
  const std::string length = video->duration.value_or("");
  SetText(duration, length.empty() ? "00:00" : length);
  auto* users = UserController::Instance();
  // An absent controller or id counts as not synced, and the two toggles below get opposite
  // values.
  const bool synced = users != nullptr && video->id && users->IsVideoSynced(*video->id);
  if (auto* t = UI.syncActive.Get()) t->SetIsOn(synced);
  if (auto* t = UI.syncInactive.Get()) t->SetIsOn(!synced);
}

// Empty means no video or no file in the chosen quality; Update, Download and CanPlayChosen test
// for that before they ask FileController.
std::string VideoViewerUI::ChosenUrl() const {
  if (!CurrentVideo) return {};
  return (IsHd() ? CurrentVideo->HDUrl() : CurrentVideo->SDUrl()).value_or("");
}

void VideoViewerUI::Update() {
  // Set before the early return, so IsShowing is right even when no video is set.
  IsShowing = IsShown(UI.Panel);
  if (!IsShowing || !CurrentVideo) return;
  auto* files = FileController::Instance.Get();
  const bool hd = IsHd();
  const std::string url = ChosenUrl();
  const bool downloading = files != nullptr && !url.empty() && files->IsDownloadingFile(url);
  // HD and SD are looked up by their own address, so having one stored does not mark the other; a
  // missing address counts as not stored.
  const auto stored = [files](const std::optional<std::string>& u) {
    return files != nullptr && u && files->HasFileInPrefs(*u);
  };
  const bool chosenStored = hd ? stored(CurrentVideo->HDUrl()) : stored(CurrentVideo->SDUrl());
  if (auto* heart = UI.favStar.Get()) {
    if (auto* picture = heart->targetGraphic.Get()) {
      // Repainted each frame, so a favourite changed from the options sheet shows here without an
      // event.
      picture->color = VideoOptionsUI::IsVideoInFavorites(CurrentVideo) ? selectedColor : kGrey;
    }
  }
  SetText(UI.viewsCount, CurrentVideo->views.value_or("") + " Views");
  if (auto* bar = UI.downloadBar.Get()) bar->url = url;
  if (downloading) {
    // With the default text and HD chosen this reads "Downloading High Quality video " followed by
    // the last speed received.
    SetText(UI.downloadingMessage,
            UI.MessageDownloading + (hd ? " High Quality video " : " Low Quality video ") + downloadSpeed);
    SetShown(UI.DownloadingPanel, true);
    SetShown(UI.downloadingMessage, true);
    SetShown(UI.DownloadButton, false);
    // Returning here keeps the lines below from hiding the progress panel and bringing the
    // download button back in the same frame.
    return;
  }
  SetShown(UI.DownloadingPanel, false);
  SetShown(UI.DownloadButton, true);
  SetShown(UI.AlreadyDownloadedPanel, chosenStored);
  if (chosenStored) {
    SetText(UI.alreadyDownloadedMessage, (hd ? "High Quality " : "Low Quality ") + UI.MessageAlreadyDownloaded);
  }
  SetText(UI.downloadMessage, GetFileSizeDownload(hd));
}

// A quality is unavailable when the video has no file for it; a file under a megabyte still downloads.
std::string VideoViewerUI::GetFileSizeDownload(bool isHd) const {
  if (!CurrentVideo) return {};
  const auto url = isHd ? CurrentVideo->HDUrl() : CurrentVideo->SDUrl();
  if (!url || url->empty()) return isHd ? "HD Unavailable" : "SD Unavailable";
  const int size = isHd ? CurrentVideo->FilesizeHD() : CurrentVideo->FilesizeSD();
  // A size of 0 gives "Download : 0 MB", not the unavailable text, since only the address decides
  // that.
  return "Download : " + std::to_string(size) + " MB";
}

void VideoViewerUI::Download() {
  if (!ActivityNeedAndHasInternet()) return;
  const std::string url = ChosenUrl();
  auto* files = FileController::Instance.Get();
  if (url.empty() || files == nullptr) return;
  // The success callback is empty because Update polls FileController and picks up the finished
  // file by itself.
  files->GetFileFromUrl(
      url, [] {}, [](std::string message) { engine::Log::Info("Fail download  " + message); },
      KestrionCommons::Utils::Constants::VIDEO_EXTENSION, false);
}

bool VideoViewerUI::CanPlayChosen() const {
  auto* files = FileController::Instance.Get();
  const std::string url = ChosenUrl();
  // A stored file is tried first, so it plays offline and the connection check, which can raise
  // the missing-connection event, is not run.
  if (files != nullptr && !url.empty() && files->HasFileInPrefs(url)) return true;
  return ActivityNeedAndHasInternet();
}

void VideoViewerUI::OnPlay360Click() {
  if (CurrentVideo && CanPlayChosen()) OnPlay360.Invoke(CurrentVideo, IsHd());
}

void VideoViewerUI::OnPlayVRClick() {
  if (CurrentVideo && CanPlayChosen()) OnPlayVR.Invoke(CurrentVideo, IsHd());
}

void VideoViewerUI::OnFavClick() {
  if (VideoOptionsUI::IsVideoInFavorites(CurrentVideo)) {
    VideoOptionsUI::RemoveVideo(CurrentVideo);
  } else {
    VideoOptionsUI::AddVideoToFavourites(CurrentVideo);
  }
}

// Reports for other videos' files are dropped; either quality of this one is kept, as both share
// downloadSpeed.
void VideoViewerUI::OnReceivedDownloadSpeed(const std::string& url, const std::string& speed) {
  if (!CurrentVideo) return;
  if (url == CurrentVideo->HDUrl().value_or("") || url == CurrentVideo->SDUrl().value_or("")) downloadSpeed = speed;
}

engine::Routine VideoViewerUI::SyncRoutine() {
  // Waiting lets the toggles settle: their state and CurrentVideo are both read after the frame's
  // changes, not as they were when the toggle fired.
  co_await engine::EndOfFrame();
  const auto* sync = UI.syncActive.Get();
  OnSyncVideoPressed.Invoke(sync != nullptr && sync->isOn(), CurrentVideo);
}

// The play and sync events, CurrentVideo and downloadSpeed are not visited, so they are not part
// of the page's field data.
void VideoViewerUI::Fields(engine::FieldVisitor& v) {
  v.Field("UI", UI);
  v.Field("OnBack", OnBack);
  v.Field("selectedColor", selectedColor);
  v.Field("DefaultSprite", DefaultSprite);
  v.Field("OnDownloadedButtonClicked", OnDownloadedButtonClicked);
  v.Field("duration", duration);
}

void VideoViewerPage::InitPage(const std::shared_ptr<Video>& video) {
  if (auto* viewer = videoViewerUI.Get()) viewer->SetVideo(video);
}

void VideoViewerPage::Fields(engine::FieldVisitor& v) {
  MobilePaginatorPage::Fields(v);
  v.Field("videoViewerUI", videoViewerUI);
}

}  // namespace OrvoMobilePlayer::UI
