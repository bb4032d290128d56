/*
 * Fills the uploads gallery with the signed-in user's images and sends a tapped tile out through
 * OnImageSavedSelect. Start, getuploadeddata, the image toggle and the page object all lead to
 * InitializeImage, which reads the uploads again and rebuilds the tiles each time. The video
 * toggle changes the tab flags and leaves the tiles alone.
 */
#include "phone/upload/uploaded_files_ui.h"

#include "backend/user/user_controller.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/ui/rect_transform.h"
#include "phone/framework/widgets.h"
#include "phone/galleries/picture_tiles.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Controllers::UserController;

namespace {

// A missing controller and a missing list both give an empty list, so callers have just one case
// to handle.
List<Image360> Uploads() {
  auto* users = UserController::Instance();
  return users != nullptr ? users->getuploadedimages().value_or(List<Image360>{}) : List<Image360>{};
}

}  // namespace

void UploadedFilesUI::Start() {
  OnClick(BackButton, *this, [this] { OnBack.Invoke(); });
  if (auto* t = ImageToggle.Get()) t->onValueChanged.AddListener(*this, [this](bool on) { ImageTogglePressed(on); });
  if (auto* t = videoToggle.Get()) t->onValueChanged.AddListener(*this, [this](bool on) { videoTogglePressed(on); });
  imagetab = true;
  InitializeImage(Uploads(), UploadedFileType::Images);
}

bool UploadedFilesUI::IsShowing() const { return IsShown(UploadedPanel); }

void UploadedFilesUI::getuploadeddata() { InitializeImage(Uploads(), UploadedFileType::Images); }

void UploadedFilesUI::InitializeImage(const List<Image360>&, UploadedFileType type) {
  // Hidden first, because an earlier fill may have left the notice on.
  SetShown(NoFavVideosPanel, false);
  currentType = type;
  auto* users = UserController::Instance();
  const bool signedIn = users != nullptr && users->currentUser != nullptr;
  // The user's own uploads, whatever list was passed.
  const List<Image360> items = signedIn ? Uploads() : List<Image360>{};
  if (items.empty()) SetShown(NoFavVideosPanel, true);
  if (auto* list = ImageContent.Get()) {
    // The gallery is refilled many times. Without this, each fill would add one more listener, and
    // after the second fill a single tap would be reported twice.
    list->OnContentClicked.RemoveAllListeners();
    // The tiles are made here, so the draft marks and sizes below must be set after it, and again
    // on each fill.
    list->Initialize(GetModels(items));
    engine::Log::Info("Number of uploads" + std::to_string(items.size()));
    for (auto* tile : list->GetContent()) {
      auto& object = tile->GetSceneObject();
      if (auto* button = object.GetComponent<MobileEnvironmentButton>()) {
        auto image = As<Image360>(tile->GetModel());
        // A model that is not an Image360 gives null here and is shown as no draft.
        button->showdraft(image && image->draft);
      }
      if (auto* rect = object.GetComponent<engine::RectTransform>()) rect->SetSizeDelta({580, 290});
    }
    list->OnContentClicked.AddListener(*this, [this](std::shared_ptr<Model> model) {
      onImageButtonSelect(As<Image360>(model));
    });
  }
  // Takes back the notice set above when nobody is signed in; it stays visible just for a
  // signed-in user without uploads.
  if (items.empty() && !signedIn) SetShown(NoFavVideosPanel, false);
}

void UploadedFilesUI::ImageTogglePressed(bool on) {
  // A toggle reports going off as well as on. Acting on the second alone means that a switch
  // between the tabs is handled once.
  if (!on) return;
  engine::Log::Info("Get all uploaded images");
  videotab = false;
  imagetab = true;
  InitializeImage(Uploads(), UploadedFileType::Images);
}

void UploadedFilesUI::videoTogglePressed(bool on) {
  if (!on) return;
  engine::Log::Info("Get all uploaded videos");
  videotab = true;
  imagetab = false;
}

void UploadedFilesUI::Show(bool show) {
  if (auto* t = videoToggle.Get()) t->SetIsOn(true);
  if (auto* t = ImageToggle.Get()) t->SetIsOn(false);
  SetShown(UploadedPanel, show);
}

// Lights exactly one of the two outlines: left for videos, right for images.
void UploadedFilesUI::SetSubType(UploadedFileType type) {
  SetShown(OutlineLeft, type == UploadedFileType::Videos);
  SetShown(OutlineRight, type == UploadedFileType::Images);
}

// The strings are the names under which the visitor sees the references, so renaming a member does
// not require changing its string.
void UploadedFilesUI::Fields(engine::FieldVisitor& v) {
  v.Field("BackButton", BackButton);
  v.Field("OutlineLeft", OutlineLeft);
  v.Field("OutlineRight", OutlineRight);
  v.Field("NoFavVideosPanel", NoFavVideosPanel);
  v.Field("UploadedPanel", UploadedPanel);
  v.Field("ImageContent", ImageContent);
  v.Field("videoToggle", videoToggle);
  v.Field("ImageToggle", ImageToggle);
}

// Refills the gallery just while the image tab is on; a missing gallery or toggle makes the call
// do nothing. The list passed on does not decide what is shown, as InitializeImage reads the
// uploads itself.
void MobileUploadedFilesPage::InitPage(const List<Image360>& images) {
  auto* ui = uploadedfileUI.Get();
  if (ui != nullptr && ui->ImageToggle && ui->ImageToggle->isOn()) ui->InitializeImage(images, UploadedFileType::Images);
}

void MobileUploadedFilesPage::Fields(engine::FieldVisitor& v) {
  // The base class has references of its own, which would be left out without this call.
  MobilePaginatorPage::Fields(v);
  v.Field("uploadedfileUI", uploadedfileUI);
}

}  // namespace OrvoMobilePlayer::UI
