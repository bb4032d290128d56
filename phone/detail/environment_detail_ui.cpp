/*
 * Runs the detail page of one 360 picture. SetEnvironment fills in the texts and pictures and
 * stores the selection; while the page shows, Update asks FileController each frame whether the
 * file is loading or stored and switches the panels to match, so Download just starts the
 * transfer. The play buttons pass CanPlay, raise a static event with the picture and hide the
 * page. Favourites are kept through ImageOptionsUI and read back for the heart's colour.
 * SetEnvironment has to come after Start, which clears the selection.
 */
#include "phone/detail/environment_detail_ui.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "foundation/constants.h"
#include "foundation/file_controller.h"
#include "phone/detail/image_options_ui.h"
#include "phone/detail/video_viewer_ui.h"
#include "phone/framework/widgets.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Utils::FileController;

namespace {
// The heart's colour while the picture is not a favourite; selectedColor is its counterpart.
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
}

// The picture's isjpg flag decides, not the ending of its URL. ImageOptionsUI picks its endings
// from the same flag with its own literals, so a change here has to be matched there.
const char* ImageExtension(const Image360& image) {
  return image.isjpg ? KestrionCommons::Utils::Constants::IMAGE_JPG_EXTENSION
                     : KestrionCommons::Utils::Constants::IMAGE_PNG_EXTENSION;
}

// The first page to wake keeps the instance; a second one logs and leaves it alone.
void EnvironmentDetailUI::Awake() {
  if (instance && instance.Get() != this) {
    engine::Log::Info("Error: attemp to create another instance of " + name());
    return;
  }
  instance = engine::Ref<EnvironmentDetailUI>(this);
}

void EnvironmentDetailUI::OnDestroy() {
  // A duplicate that goes away must not clear the registration of the page that holds it.
  if (instance.Get() == this) instance.Reset();
}

void EnvironmentDetailUI::Start() {
  // The panel is a plain scene object, so its button is looked up on it and may be absent.
  if (auto* panel = AlreadyDownloadedPanel.Get()) {
    if (auto* button = panel->GetComponent<engine::Button>()) {
      button->onClick.AddListener(*this, [this] { OnDownloadedButtonClick(); });
    }
  }
  OnClick(BackButton, *this, [this] { OnBackClick(); });
  OnClick(favStar, *this, [this] { OnFavClick(); });
  OnClick(play360Button, *this, [this] { OnPlay360(); });
  OnClick(playVRButton, *this, [this] { OnPlayVR(); });
  OnClick(Options, *this, [this] {
    // Sheet and selection are read at click time, so the sheet opens on the picture shown then;
    // SelectImage turns a null one away.
    if (auto* sheet = ImageOptionsUI::Instance()) sheet->SelectImage(selected);
  });
  OnClick(DownloadButton, *this, [this] { Download(); });
  selected.reset();
  // The speed listener is added here once, so FileController has to exist by now for speeds to
  // reach the page.
  if (auto* files = FileController::Instance.Get()) {
    files->OnNotifyDownloadSpeed.AddListener(this, &EnvironmentDetailUI::OnReceivedDownloadSpeed);
  }
}

void EnvironmentDetailUI::SetEnvironment(const std::shared_ptr<Image360>& image) {
  // Defaults go in first, so the last picture's images do not stay under the new texts. An author
  // without a logo keeps the default, as LoadPicture is then skipped.
  SetSprite(thumbnail, defaultThubmnail);
  SetSprite(author, defaultAuthorThubmnail);
  if (!image) {
    engine::Log::Warning("WARNING: IMAGE IS NULL!");
    return;
  }
  selected = image;
  SetText(title, image->title.value_or(""));
  SetText(description, image->description.value_or(""));
  LoadPicture(image->ThumbnailUrl(), thumbnail);
  const std::string logo = image->AuthorLogo();
  if (!logo.empty()) LoadPicture(logo, author);
}

void EnvironmentDetailUI::ShowUI(bool show) { SetShown(MainUIPanel, show); }

void EnvironmentDetailUI::Update() {
  // Follows Panel, while ShowUI switches MainUIPanel.
  IsShowing = IsShown(Panel);
  if (!IsShowing || !selected) return;
  auto* files = FileController::Instance.Get();
  // A missing URL becomes an empty string, which makes both flags below false, as does a missing
  // FileController.
  const std::string url = selected->ImageUrl().value_or("");
  const bool downloading = files && !url.empty() && files->IsDownloadingFile(url);
  const bool stored = files && !url.empty() && files->HasFileInPrefs(url);
  if (auto* heart = favStar.Get()) {
    if (auto* picture = heart->targetGraphic.Get()) {
      // Asked anew each frame, so a change made in the options sheet shows here without an event.
      picture->color = ImageOptionsUI::IsImageInFavorites(selected) ? selectedColor : kGrey;
    }
  }
  SetText(viewsCount, selected->views.value_or("") + " Views");
  if (auto* bar = downloadBar.Get()) bar->url = url;
  if (downloading) {
    // With the default message and a speed text of "2 MB/s" this reads "Downloading Image 2 MB/s".
    SetText(downloadingMessage, MessageDownloading + " Image " + downloadSpeed);
    SetShown(DownloadingPanel, true);
    SetShown(downloadingMessage, true);
    SetShown(DownloadButton, false);
    // Leaves before the idle branch below, which would show the download button again during the
    // transfer.
    return;
  }
  SetShown(DownloadingPanel, false);
  SetShown(DownloadButton, true);
  SetShown(AlreadyDownloadedPanel, stored);
  if (stored) SetText(alreadyDownloadedMessage, MessageAlreadyDownloaded);
  SetText(downloadMessage, "Download");
}

void EnvironmentDetailUI::Download() {
  // The internet check runs first, even with nothing selected.
  if (!ActivityNeedAndHasInternet() || !selected) return;
  auto* files = FileController::Instance.Get();
  const auto url = selected->ImageUrl();
  if (files == nullptr || !url) return;
  files->GetFileFromUrl(
      *url, [] {}, [](std::string message) { engine::Log::Info("Fail download  " + message); },
      ImageExtension(*selected), false);
}

// A stored picture plays without the internet check; any other needs it to pass. Both play buttons
// go through here.
bool EnvironmentDetailUI::CanPlay() const {
  if (!selected) return false;
  auto* files = FileController::Instance.Get();
  const auto url = selected->ImageUrl();
  if (files && url && files->HasFileInPrefs(*url)) return true;
  return ActivityNeedAndHasInternet();
}

void EnvironmentDetailUI::OnPlay360() {
  if (!CanPlay()) return;
  // Listeners get the picture before the page hides itself.
  OnPlayEnvironment360.Invoke(selected);
  ShowUI(false);
}

void EnvironmentDetailUI::OnPlayVR() {
  if (!CanPlay()) return;
  OnPlayEnvironmentVR.Invoke(selected);
  ShowUI(false);
}

void EnvironmentDetailUI::OnFavClick() {
  // A null selection counts as no favourite and then falls through AddImageToFavourites without
  // effect. With no user the add path raises the profile click instead.
  if (ImageOptionsUI::IsImageInFavorites(selected)) {
    ImageOptionsUI::RemoveImage(selected);
  } else {
    ImageOptionsUI::AddImageToFavourites(selected);
  }
}

void EnvironmentDetailUI::OnReceivedDownloadSpeed(const std::string& url, const std::string& speed) {
  // Speeds arrive with the URL they belong to; those of other downloads are dropped, so the text
  // follows this picture alone.
  if (selected && selected->ImageUrl().value_or("") == url) downloadSpeed = speed;
}

// The selection, IsShowing and downloadSpeed are left out, because they are set while the page
// runs.
void EnvironmentDetailUI::Fields(engine::FieldVisitor& v) {
  v.Field("OnBack", OnBack);
  v.Field("selectedColor", selectedColor);
  v.Field("defaultAuthorThubmnail", defaultAuthorThubmnail);
  v.Field("defaultThubmnail", defaultThubmnail);
  v.Field("thumbnail", thumbnail);
  v.Field("author", author);
  v.Field("title", title);
  v.Field("description", description);
  v.Field("play360Button", play360Button);
  v.Field("playVRButton", playVRButton);
  v.Field("favStar", favStar);
  v.Field("DownloadingPanel", DownloadingPanel);
  v.Field("AlreadyDownloadedPanel", AlreadyDownloadedPanel);
  v.Field("DownloadButton", DownloadButton);
  v.Field("downloadBar", downloadBar);
  v.Field("Options", Options);
  v.Field("Panel", Panel);
  v.Field("DownloadMessage", DownloadMessage);
  v.Field("MessageDownloading", MessageDownloading);
  v.Field("MessageAlreadyDownloaded", MessageAlreadyDownloaded);
  v.Field("downloadingMessage", downloadingMessage);
  v.Field("alreadyDownloadedMessage", alreadyDownloadedMessage);
  v.Field("downloadMessage", downloadMessage);
  v.Field("BackButton", BackButton);
  v.Field("viewsCount", viewsCount);
  v.Field("DefaultSprite", DefaultSprite);
  v.Field("OnDownloadedButtonClicked", OnDownloadedButtonClicked);
  v.Field("MainUIPanel", MainUIPanel);
}

void EnvironmentDetailPage::InitPage(const std::shared_ptr<Image360>& image) {
  if (auto* detail = environmentDetail.Get()) detail->SetEnvironment(image);
}

void EnvironmentDetailPage::Fields(engine::FieldVisitor& v) {
  // The base page's own fields go to the visitor first; dropping this call would lose them.
  MobilePaginatorPage::Fields(v);
  v.Field("environmentDetail", environmentDetail);
}

}  // namespace OrvoMobilePlayer::UI
