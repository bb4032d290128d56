/*
 * Runs the detail panel for one video at a time: Init selects the video and fills the labels, and
 * the buttons wired in Start act on that selection. Download state is polled from the downloader
 * in Update, while the downloader's events supply the progress and speed shown meanwhile. Whether
 * HD or SD is meant comes from the shared static MagicToggle::IsOn, so playing, downloading,
 * deleting and the labels follow one choice. The controllers it calls may each be absent, so their
 * instances are tested before use.
 */
#include "headset/detail/ui_video_detail.h"

#include "backend/library/content_library.h"
#include "backend/user/user_controller.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "foundation/internet_controller.h"
#include "playback/ui_kit/popup_manager.h"
#include "playback/video_downloader.h"

namespace OrvoVRPlayer::UI {

using KestrionCommons::Controllers::UserController;

namespace {

// With no internet controller in the scene the device counts as online, so downloads and streams
// are not blocked.
bool Online() {
  auto* probe = KestrionCommons::Utils::InternetController::Instance();
  return probe == nullptr || probe->ActivityNeedAndHasInternet(true);
}

// Asks about one quality only: a stored SD copy does not count when isHd is true. A video without
// an id, or a missing downloader, counts as not stored.
bool Stored(const VideoPtr& video, bool isHd) {
  auto* downloads = VideoDownloader::Instance();
  return video && video->id && downloads && downloads->IsVideoDownloaded(*video->id, isHd);
}

void SetLabel(const engine::Ref<engine::TextGraphic>& label, const std::string& text) {
  if (auto* l = label.Get()) l->SetText(text);
}

}  // namespace

void UIVideoDetail::Start() {
  UITab::Start();
  if (auto* b = playBtn.Get()) b->onClick.AddListener(*this, [this] { OnPlay(); });
  if (auto* d = downloadButton.Get()) {
    // A button reference already set on the download widget is kept; otherwise the Button on the
    // widget's own object is used.
    d->btn = d->btn.Get() ? d->btn : engine::Ref<engine::Button>(d->GetComponent<engine::Button>());
    if (auto* b = d->Button()) b->onClick.AddListener(*this, [this] { DownloadVideo(); });
  }
  if (auto* b = FavButton.Get()) b->onClick.AddListener(*this, [this] { ToggleFav(); });
  // The selection and the quality are read at the click, not when the listener is added.
  if (auto* b = deleteBtn.Get()) b->onClick.AddListener(*this, [this] { DeleteVideo(SelectedVideo, MagicToggle::IsOn); });
  if (auto* downloads = VideoDownloader::Instance()) {
    downloads->OnDownloadEnded.AddListener(this, &UIVideoDetail::OnVideoDownloaded);
    downloads->OnNotifyProgress.AddListener(this, &UIVideoDetail::OnProgressReceived);
    downloads->OnNotifyDownloadSpeed.AddListener(this, &UIVideoDetail::OnDownloadSpeedReceived);
  }
  if (auto* q = qualityToggle.Get()) q->OnToggle.AddListener(this, &UIVideoDetail::OnToggle);
  if (auto* popups = PopupManager::Instance()) {
    // Dimmed, and out of the pointer's reach, while a popup is open.
    popups->OpenPopup.AddListener(*this, [this] {
      if (auto* g = UIVideoCanvasGroup.Get()) g->alpha = 0.3f;
      for (const auto& enabler : UIVideoVrCanvasesEnablers) {
        if (auto* e = enabler.Get()) e->SetEnabled(false);
      }
    });
    popups->ClosePopup.AddListener(*this, [this] {
      if (auto* g = UIVideoCanvasGroup.Get()) g->alpha = 1.0f;
      for (const auto& enabler : UIVideoVrCanvasesEnablers) {
        if (auto* e = enabler.Get()) e->SetEnabled(true);
      }
    });
  }
  if (auto* loop = loopVideoToggle.Get()) loop->SetIsOn(false);
}

// A null video leaves the current selection and labels as they are. The selection is set before
// OnVideoDetailOpen is raised, so a listener that looks back at this detail finds the new video.
void UIVideoDetail::Init(VideoPtr video) {
  if (!video) return;
  SelectedVideo = video;
  OnVideoDetailOpen.Invoke(video);
  SetLabel(VideoTitle, video->title.value_or(""));
  SetLabel(description, video->description.value_or(""));
  SetLabel(duration, video->Duration().value_or(""));
  if (auto* d = downloadButton.Get()) d->VideoId = video->HDUrl().value_or("");
  PaintHeart();
  SetLabel(viewCount, video->views.value_or("") + " Views");
  UpdateDeleteButtons();
}

// Opens the first video of the category. A null or empty category keeps the previous selection,
// and only the delete and quality buttons are worked out again.
void UIVideoDetail::Init(const CategoryPtr& category) {
  if (category) {
    const auto videos = OrvoVRPlayer::Library::OrvoPlayerLibrary::GetVideosInCategory(*category);
    if (!videos.empty()) Init(videos.front());
  }
  UpdateDeleteButtons();
}

void UIVideoDetail::Show(bool show) {
  if (auto* g = DetailGroup.Get()) g->SetActive(show);
}

// Polling lets a view count that arrives late, a finished download or a changed quality reach the
// labels without an event of its own.
void UIVideoDetail::Update() {
  if (!SelectedVideo) return;
  if (SelectedVideo->views && !SelectedVideo->views->empty()) SetLabel(viewCount, *SelectedVideo->views + " Views");
  CheckVideoDownloaded(SelectedVideo, MagicToggle::IsOn);
}

bool UIVideoDetail::Downloading(const VideoPtr& video) const {
  auto* downloads = VideoDownloader::Instance();
  return video && video->id && downloads && downloads->IsVideoDownloading(*video->id, MagicToggle::IsOn);
}

// Three states: stored gives the local message and "Play"; neither stored nor downloading gives
// the size and "Stream"; downloading gives "Stream" but leaves the button alone.
void UIVideoDetail::CheckVideoDownloaded(const VideoPtr& video, bool isHd) {
  auto* button = downloadButton.Get();
  if (Stored(video, isHd)) {
    if (button) {
      button->SetDownloaded(true);
      button->SetText(locallyAvailableMessage);
    }
    SetLabel(playText, "Play");
    return;
  }
  // While a download runs the button is skipped, or each update would overwrite the speed and
  // progress that the downloader's events put there.
  if (button && !Downloading(video)) {
    button->SetDownloaded(false);
    const auto catalogued = video->id ? OrvoVRPlayer::Library::OrvoPlayerLibrary::GetVideoById(*video->id) : nullptr;
    // A video the library does not find is shown with a size of 0.
    const auto size = catalogued ? (isHd ? catalogued->FilesizeHD() : catalogued->FilesizeSD()) : 0;
    button->SetText(downloadMessage + std::to_string(size) + " MB");
  }
  SetLabel(playText, "Stream");
}

void UIVideoDetail::OnDownloadSpeedReceived(VideoPtr video, const std::string& speed) {
  // Events for other videos are dropped. Two missing ids would compare equal, but Downloading then
  // returns false. It also drops a late event once the download has ended or the other quality is
  // chosen.
  if (!video || !SelectedVideo || video->id != SelectedVideo->id || !Downloading(SelectedVideo)) return;
  if (auto* b = downloadButton.Get()) b->SetText("Downloading " + speed);
}

void UIVideoDetail::OnProgressReceived(VideoPtr video, float progress) {
  if (!video || !SelectedVideo || video->id != SelectedVideo->id || !Downloading(SelectedVideo)) return;
  if (auto* b = downloadButton.Get()) {
    b->SetDownloaded(false);
    b->SetStatus(progress);
  }
}

// The address is not needed: the delete button is worked out from the selected video, whichever
// download has ended.
void UIVideoDetail::OnVideoDownloaded(const std::string& /*url*/) {
  engine::Log::Info("On Video Download");
  UpdateDeleteButtons();
}

void UIVideoDetail::NoInternetPopup() {
  if (auto* popups = PopupManager::Instance()) {
    popups->StartRoutine(popups->AddStandardPopup("No internet", "Please connect to the internet to continue"));
  }
  engine::Log::Info("Show Popup");
}

void UIVideoDetail::DownloadVideo() {
  if (!Online()) {
    NoInternetPopup();
    return;
  }
  if (auto* downloads = VideoDownloader::Instance(); downloads && SelectedVideo) {
    downloads->DownloadVideo(*SelectedVideo, MagicToggle::IsOn);
  }
}

void UIVideoDetail::OnPlay() {
  if (!SelectedVideo) return;
  // The stored copy is asked for first, so a downloaded video plays offline and the internet check
  // is not even made for it.
  if (Stored(SelectedVideo, MagicToggle::IsOn) || Online()) {
    const auto* loop = loopVideoToggle.Get();
    OnPlayVideo.Invoke(SelectedVideo, loop && loop->isOn(), MagicToggle::IsOn, false);
  } else {
    NoInternetPopup();
  }
}

// Hides the delete button first and shows it again only if the chosen quality is stored, so each
// call starts from the same state. It has to run after anything that changes the selection, the
// quality or the stored files.
void UIVideoDetail::UpdateDeleteButtons() {
  if (!SelectedVideo) return;
  auto* del = deleteBtn.Get();
  if (del) del->sceneObject().SetActive(false);
  if (auto* q = qualityToggle.Get()) {
    // Equal addresses, or two missing ones, leave nothing to choose between, so the toggle is
    // hidden.
    if (SelectedVideo->HDUrl() == SelectedVideo->SDUrl()) {
      q->Hide();
    } else {
      q->Show();
    }
  }
  if (del && Stored(SelectedVideo, MagicToggle::IsOn)) {
    del->sceneObject().SetActive(true);
    del->SetInteractable(true);
  }
}

// Red for a favourite, grey otherwise, including when there is no user controller or the video has
// no id.
void UIVideoDetail::PaintHeart() {
  auto* users = UserController::Instance();
  const bool favourite = users && SelectedVideo && SelectedVideo->id && users->IsVideoInFavourites(*SelectedVideo->id);
  if (auto* b = FavButton.Get()) {
    if (auto* image = b->GetComponent<engine::Image>()) {
      image->color = favourite ? engine::Color{1, 0, 0, 1} : engine::Color{0.5f, 0.5f, 0.5f, 1};
    }
  }
}

// Membership is read from the user controller at each tap rather than kept here, and the heart is
// painted from it again afterwards. Only a removal raises VideoFavRemoved.
void UIVideoDetail::ToggleFav() {
  auto* users = UserController::Instance();
  if (!users || !SelectedVideo || !SelectedVideo->id) return;
  if (users->IsVideoInFavourites(*SelectedVideo->id)) {
    users->RemoveFromFavourites(*SelectedVideo->id);
    VideoFavRemoved.Invoke(SelectedVideo);
  } else {
    users->AddFavoriteVideo(*SelectedVideo->id);
  }
  PaintHeart();
}

// Only asks; the deletion happens in ExecuteDelete after a yes. Video and quality are captured
// now, so the answer applies to what was asked about even if the selection or the toggle changes
// meanwhile.
void UIVideoDetail::DeleteVideo(VideoPtr video, bool isHd) {
  auto* popups = PopupManager::Instance();
  if (popups == nullptr || !video) return;
  // The popup can outlive this detail, so its callback holds a reference that it tests instead of
  // a bare this.
  const engine::Ref<UIVideoDetail> self(this);
  popups->StartRoutine(popups->AddYesNoPopup(
      "Delete Video", "Are you sure you want to delete the video?",
      [self, video, isHd] {
        if (auto* live = self.Get()) live->ExecuteDelete(video, isHd);
      },
      {}));
}

void UIVideoDetail::ExecuteDelete(VideoPtr video, bool isHd) {
  if (auto* downloads = VideoDownloader::Instance(); downloads && video && video->id) {
    downloads->ExecuteDelete(*video->id, isHd);
  }
  // Refreshes for the selected video, which need not be the one just deleted.
  UpdateDeleteButtons();
}

void UIVideoDetail::Fields(engine::FieldVisitor& v) {
  UITab::Fields(v);
  v.Field("DetailGroup", DetailGroup);
  v.Field("thumbnail", thumbnail);
  v.Field("viewCount", viewCount);
  v.Field("qualityToggle", qualityToggle);
  v.Field("downloadButton", downloadButton);
  v.Field("downloadMessage", downloadMessage);
  v.Field("description", description);
  v.Field("duration", duration);
  v.Field("VideoTitle", VideoTitle);
  v.Field("FavButton", FavButton);
  v.Field("playBtn", playBtn);
  v.Field("playText", playText);
  v.Field("deleteBtn", deleteBtn);
  v.Field("loopVideoToggle", loopVideoToggle);
  v.Field("locallyAvailableMessage", locallyAvailableMessage);
  v.Field("UIVideoCanvasGroup", UIVideoCanvasGroup);
  v.Field("UIVideoVrCanvasesEnablers", UIVideoVrCanvasesEnablers);
}

}  // namespace OrvoVRPlayer::UI
