/*
 * Shows one video in a tile and follows its downloads by polling. Awake binds the tap; Initialize
 * stores the video, fills texts and pictures and keeps the download addresses; Update then asks
 * the file store about those addresses each frame to switch the panel and move the bar. Until
 * Initialize has accepted a video, Update and the cancel click do nothing.
 */
#include "phone/galleries/video_button.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "foundation/file_controller.h"
#include "foundation/text_format.h"
#include "phone/detail/video_options_ui.h"
#include "phone/detail/video_viewer_ui.h"
#include "phone/framework/widgets.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Utils::FileController;

void VideoButton::Awake() {
  if (!button) button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
  OnClick(button, *this, [this] {
    engine::Log::Info("Onclicked " + (CurrentModel ? CurrentModel->id.value_or("") : std::string()));
    OnClicked.Invoke(CurrentModel);
  });
}

void VideoButton::Initialize(std::shared_ptr<Model> model) {
  CurrentModel = model;
  // Initialize can be called again on the same tile; the flag keeps one cancel click from running
  // OnCancelClick several times.
  if (!cancelBound_) {
    OnClick(CancelDl, *this, [this] { OnCancelClick(); });
    cancelBound_ = true;
  }
  auto video = As<Video>(model);
  if (!video) {
    engine::Log::Info("Null video");
    return;
  }
  const std::string logo = video->AuthorLogo();
  // Without a logo address the viewer's default sprite is used; otherwise the logo is loaded at
  // the end of this method.
  if (logo.empty()) {
    if (auto* viewer = VideoViewerUI::Instance()) SetSprite(AuthorLogo, viewer->DefaultSprite);
  }
  currentVideo_ = video;
  const auto* panel = DownloadingPanel.Get();
  // Read from the panel itself, because Update acts only on a difference: a panel left visible in
  // the scene is then hidden by the first Update that finds no download.
  downloadingShown_ = panel != nullptr && panel->activeSelf();
  // An empty string stands for a missing address, and Update does not ask the file store about it.
  hdUrl_ = video->HDUrl().value_or("");
  sdUrl_ = video->SDUrl().value_or("");
  SetText(Description, video->description.value_or(""));
  const std::string duration = video->duration.value_or("");
  SetText(Duration, duration.empty() ? "00:00" : duration);
  SetText(Title, video->title.value_or(""));
  OnClick(OptionsBtn, *this, [this] { OnOptionsClick(currentVideo_); });
  auto loading = LoadingIcon;
  LoadPicture(video->ThumbnailUrl(), Thumbnail, [loading] { SetShown(loading, false); });
  if (!logo.empty()) LoadPicture(logo, AuthorLogo);
}

void VideoButton::OnOptionsClick(const std::shared_ptr<Video>& video) {
  if (auto* sheet = VideoOptionsUI::Instance()) sheet->SelectVideo(video);
}

void VideoButton::Update() {
  auto* files = FileController::Instance.Get();
  if (!currentVideo_ || files == nullptr) return;
  const std::string& hd = hdUrl_;
  const std::string& sd = sdUrl_;
  const bool downloading = (!hd.empty() && files->IsDownloadingFile(hd)) || (!sd.empty() && files->IsDownloadingFile(sd));
  if (downloading != downloadingShown_) {
    SetShown(DownloadingPanel, downloading);
    downloadingShown_ = downloading;
  }
  const float h = hd.empty() ? 0 : files->GetProgressForUrl(hd);
  const float s = sd.empty() ? 0 : files->GetProgressForUrl(sd);
  if (h > 0) ShowProgress(h);
  // The further of the two downloads wins: with 0.2 and 0.5 the bar is set to 0.2 and then to 0.5,
  // with 0.5 and 0.2 this call is skipped. When both are 0 the last progress stays as it was.
  if (s > 0 && h < s) ShowProgress(s);
}

std::string VideoButton::ProgressText(float fraction) {
  // A float times 100 is exact in double, so only true halves are rounded as halves: 0.375 becomes
  // 37.5 and reads "38%".
  const auto percent = static_cast<long long>(orvo::text::RoundHalfEven(static_cast<double>(fraction) * 100.0));
  return std::to_string(percent) + "%";
}

void VideoButton::ShowProgress(float fraction) {
  SetText(progressTxt, ProgressText(fraction));
  // The fraction is used as the horizontal scale, so 0.25 draws the bar at a quarter of its full
  // width.
  if (auto* bar = progressBar.Get()) bar->SetLocalScale({fraction, 1});
}

void VideoButton::OnCancelClick() {
  auto* files = FileController::Instance.Get();
  if (!currentVideo_) return;
  if (files != nullptr) {
    // Both addresses are cancelled, since either one may be what the panel is showing. OnCanceled
    // follows even without a file store.
    if (auto hd = currentVideo_->HDUrl()) files->CancelDownloadByUrl(*hd);
    if (auto sd = currentVideo_->SDUrl()) files->CancelDownloadByUrl(*sd);
  }
  OnCanceled.Invoke();
}

void VideoButton::Destroy() {
  CustomButton::Destroy();
  SetSprite(Thumbnail, nullptr);
  // With the video cleared, an Update or cancel click that still comes before the object is gone
  // returns early.
  currentVideo_.reset();
  engine::Destroy(sceneObject());
}

void VideoButton::Fields(engine::FieldVisitor& v) {
  v.Field("button", button);
  v.Field("Thumbnail", Thumbnail);
  v.Field("Duration", Duration);
  v.Field("Title", Title);
  v.Field("Description", Description);
  v.Field("OptionsBtn", OptionsBtn);
  v.Field("DownloadingPanel", DownloadingPanel);
  v.Field("progressBar", progressBar);
  v.Field("progressTxt", progressTxt);
  v.Field("CancelDl", CancelDl);
  v.Field("AuthorLogo", AuthorLogo);
  v.Field("LoadingIcon", LoadingIcon);
}

}  // namespace OrvoMobilePlayer::UI
