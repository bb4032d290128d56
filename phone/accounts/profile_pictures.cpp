// The profile page's pictures: shown from the user's media ids, replaced through a photo, the crop
// dialog and an upload, or removed.
#include <filesystem>

#include "backend/database/firebase_database_orvovr.h"
#include "backend/database/storage_urls.h"
#include "backend/storage/storage_upload_pictures.h"
#include "backend/user/user_controller.h"
#include "engine/core/log.h"
#include "engine/services/file_io.h"
#include "phone/accounts/image_crop.h"
#include "phone/accounts/profile_ui.h"
#include "phone/bars/top_bar_ui.h"
#include "phone/framework/widgets.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;

namespace {

// A picture is drawn untinted; without one the image shows its placeholder colour again.
void ShowPicture(const engine::Ref<engine::Image>& image, std::shared_ptr<engine::Sprite> picture,
                 engine::Color placeholder) {
  auto* shown = image.Get();
  if (shown == nullptr) return;
  shown->color = picture ? engine::Color::white() : placeholder;
  shown->sprite = std::move(picture);
}

}  // namespace

void ProfileUI::Update() {
  if (!OnProfilepictureEdit && !OnCoverpictureEdit) return;
  if (auto* camera = accesscamera.Get(); camera != nullptr && camera->gotfilepath) {
    camera->gotfilepath = false;
    TakePicturePath(camera->filepath);
  }
  if (auto* picker = gallery.Get(); picker != nullptr && picker->filepathreceived) {
    picker->filepathreceived = false;
    TakePicturePath(picker->filepath);
  }
}

void ProfileUI::TakePicturePath(const std::string& path) {
  std::string error;
  const auto bytes = engine::file_io::ReadWholeFile(std::filesystem::path(path), error);
  auto picture = std::make_shared<engine::Texture>(1, 1);
  if (!bytes || !picture->LoadImage(*bytes, &error)) {
    ShowPictureError("This file is not a picture that can be used: " + std::filesystem::path(path).filename().string());
    return;
  }
  auto* crop = ImageCrop::instance.Get();
  if (crop == nullptr) {
    ShowPictureError("Pictures cannot be cropped here");
    return;
  }
  SetText(pictureErrorText, "");
  const bool profile = OnProfilepictureEdit;
  // The choice is made: the options give way to the crop and the upload.
  SetShown(ProfilePictureOptionsContainer, false);
  const bool started = profile ? crop->Crop(picture, true, 1, 1) : crop->Crop(picture, false, 2.5f, 1);
  if (!started) return;
  if (listenedCrop_.Get() != crop) {
    crop->CropCancelled.AddListener(*this, [this] { cropCancelled_ = true; });
    listenedCrop_ = engine::Ref<ImageCrop>(crop);
  }
  cropCancelled_ = false;
  // One picture change at a time: a newer choice replaces a routine still waiting for its crop.
  StopRoutine(pictureRoutine_);
  pictureRoutine_ = StartRoutine(ApplyPicture(profile));
}

engine::Routine ProfileUI::ApplyPicture(bool profile) {
  // A cancelled dialog ends the wait, so the next crop is uploaded once. The predicate holds nothing
  // but `this`: what a temporary in a co_await expression holds is not reliably released once.
  co_await engine::Until([this] {
    return cropCancelled_ || !listenedCrop_ || listenedCrop_->croppedPicture != nullptr;
  });
  if (cropCancelled_ || !listenedCrop_) co_return;

  std::shared_ptr<engine::Sprite> picture = listenedCrop_->croppedPicture;
  auto* storage = OrvoVRFirebaseStorage::instance.Get();
  const std::string id = storage ? storage->newGuid() : OrvoVRFirebaseStorage::RandomGuid();
  (profile ? OnProfilepictureEdit : OnCoverpictureEdit) = false;
  SetShown(Profilepicloading, true);
  SetShown(ChangeProfileOrBackgroundPic, false);
  co_await engine::Seconds(2);

  storage = OrvoVRFirebaseStorage::instance.Get();
  if (storage == nullptr) {
    PictureFailed("no picture uploader in this scene");
  } else {
    // The callbacks are named before the upload starts: temporaries inside a co_await expression
    // would not outlive it.
    engine::Ref<ProfileUI> self(this);
    OrvoVRFirebaseStorage::TextCallback onSuccess = [self, profile, picture](const std::string& reply) {
      engine::Log::Info("Imaged added to database : " + reply);
      if (auto* me = self.Get()) me->PictureUploaded(profile, picture);
    };
    OrvoVRFirebaseStorage::TextCallback onFailure = [self](const std::string& reply) {
      if (auto* me = self.Get()) me->PictureFailed(reply);
    };
    engine::Routine upload = storage->UploadProfileBackgroundImage(
        picture->texture(), id + (profile ? "_profilepic" : "_backgroundpic"), id, onSuccess, onFailure);
    co_await upload;
  }
  if (auto* crop = listenedCrop_.Get()) crop->croppedPicture = nullptr;
}

void ProfileUI::PictureUploaded(bool profile, std::shared_ptr<engine::Sprite> picture) {
  SetShown(Profilepicloading, false);
  SetShown(ChangeProfileOrBackgroundPic, true);
  if (profile) {
    ShowPicture(Profilepic, picture, placeholder_);
    ShowTopBarPicture(picture);
  } else {
    ShowPicture(Backgroundpic, picture, placeholder_);
  }
  if (auto* camera = accesscamera.Get()) camera->filepath.clear();
  if (auto* picker = gallery.Get()) picker->filepath.clear();
  auto* users = UserController::Instance();
  auto user = users ? users->currentUser : nullptr;
  if (user) {
    // The old picture is replaced only now that the new one is stored.
    (profile ? user->ProfilePicture : user->BackgroundPicture) = std::vector<std::string>{};
    const std::string id = currentmedia ? currentmedia->id.value_or("") : std::string();
    if (profile) {
      users->AddProfilePicture(id);
      loadBackgroundPicture();
    } else {
      users->AddBackgroundPicture(id);
      loadProfilePicture();
    }
  }
  if (auto* client = FirebaseDatabaseOrvovr::Instance()) client->TryUpdateDatabaseLocal();
}

void ProfileUI::ShowTopBarPicture(std::shared_ptr<engine::Sprite> picture) {
  if (auto* bar = TopBarUI::Instance()) ShowPicture(bar->Profilepic, std::move(picture), placeholder_);
}

void ProfileUI::ClearPictures() {
  ShowPicture(Profilepic, nullptr, placeholder_);
  ShowTopBarPicture(nullptr);
}

void ProfileUI::PictureFailed(const std::string& reply) {
  engine::Log::Info("Image not added to database " + reply);
  SetShown(Profilepicloading, false);
  SetShown(ChangeProfileOrBackgroundPic, true);
  ShowPictureError("The picture could not be uploaded. Please try again");
}

void ProfileUI::ShowPictureError(const std::string& text) {
  engine::Log::Info("Profile: " + text);
  SetText(pictureErrorText, text);
}

void ProfileUI::uploadedProfileImagedata(const std::shared_ptr<Media>& media) {
  if (media) currentmedia = media;
}

void ProfileUI::loadProfilePicture() { LoadPicture(true); }

void ProfileUI::loadBackgroundPicture() { LoadPicture(false); }

void ProfileUI::LoadPicture(bool profile) {
  auto* users = UserController::Instance();
  if (users == nullptr) return;
  const auto id = profile ? users->checkforProfilePicture() : users->checkforBackgroundPicture();
  if (!id) return;
  std::string& url = profile ? profilepicurl : backgroundpicurl;
  auto* client = FirebaseDatabaseOrvovr::Instance();
  if (client != nullptr && client->GetMedia(id)) {
    // A record with fewer than two sized copies has no picture to show.
    url = KestrionCommons::Firebase::Database::SizedUrl(id).value_or("");
  }
  if (url.empty()) return;
  if (profile) {
    engine::Ref<ProfileUI> self(this);
    UI::LoadPicture(url, Profilepic, [self] {
      auto* me = self.Get();
      if (me != nullptr && me->Profilepic) me->ShowTopBarPicture(me->Profilepic->sprite);
    });
  } else {
    UI::LoadPicture(url, Backgroundpic);
  }
}

void ProfileUI::removeprofilepic() {
  auto* users = UserController::Instance();
  auto user = users ? users->currentUser : nullptr;
  if (!user) return;
  if (OnProfilepictureEdit) {
    user->ProfilePicture = std::vector<std::string>{};
    users->UpdateUser();
    ShowPicture(Profilepic, nullptr, placeholder_);
    ShowTopBarPicture(nullptr);
  } else {
    user->BackgroundPicture = std::vector<std::string>{};
    users->UpdateUser();
    ShowPicture(Backgroundpic, nullptr, placeholder_);
  }
}

}  // namespace OrvoMobilePlayer::UI
