/*
 * Drives the options sheet of a 360 picture and holds the favourites operations that the detail
 * page shares. SelectImage keeps just the id, and each action looks the picture up again through
 * the hub, so it works on the catalogue's current entry. Update turns catalogue, favourites and
 * file state into button states each frame while the sheet is open. The favourites functions are
 * static: they go through UserController and announce the new map with OnImageListUpdated.
 */
#include "phone/detail/image_options_ui.h"

#include "backend/user/user_controller.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/services/share.h"
#include "foundation/file_controller.h"
#include "foundation/image_manager.h"
#include "phone/bars/top_bar_ui.h"
#include "phone/detail/environment_detail_ui.h"
#include "phone/detail/share_text.h"
#include "phone/framework/widgets.h"
#include "phone/hub/video_player_ui_manager.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Utils::FileController;

// The button references are grouped in this struct, and the sheet passes it on as the single field
// "UI".
void OptionsImageUI::Fields(engine::FieldVisitor& v) {
  v.Field("AddToFav", AddToFav);
  v.Field("DeleteFromFav", DeleteFromFav);
  v.Field("DeleteImage", DeleteImage);
  v.Field("DownloadImage", DownloadImage);
  v.Field("Back", Back);
  v.Field("Play", Play);
  v.Field("Share", Share);
  v.Field("MainCanvas", MainCanvas);
  v.Field("Title", Title);
  v.Field("Thumb", Thumb);
  v.Field("DefaultAuthorLogo", DefaultAuthorLogo);
}

void ImageOptionsUI::Start() {
  Show(false);
  // AddImageToFavourites raises this same event when there is no user, so the sheet also closes in
  // that case.
  TopBarUI::OnProfileClickEvent.AddListener(*this, [this] { Show(false); });
  OnClick(UI.AddToFav, *this, [this] { OnAddToFavorite(); });
  OnClick(UI.DeleteFromFav, *this, [this] { OnDeleteFromFav(); });
  OnClick(UI.DeleteImage, *this, [this] {
    // The file ending depends on the picture's format, so the picture is fetched at click time to
    // read its flag.
    if (auto image = ImageOrLog()) OnDeleteImage(image->isjpg);
  });
  OnClick(UI.DownloadImage, *this, [this] {
    if (auto image = ImageOrLog()) Download(image->isjpg);
  });
  OnClick(UI.Back, *this, [this] { OnBack(); });
  OnClick(UI.Play, *this, [this] { OnPlay(); });
  OnClick(UI.Share, *this, [this] { OnShare(); });
  Show(false);
}

std::shared_ptr<Image360> ImageOptionsUI::CurrentImage() const {
  // Null without a hub, which callers treat like a picture that left the catalogue.
  auto* hub = VideoPlayerUIManager::Instance();
  return hub ? hub->GetImageById(currentImageId) : nullptr;
}

std::shared_ptr<Image360> ImageOptionsUI::ImageOrLog() const {
  auto image = CurrentImage();
  if (!image) engine::Log::Warning("The image " + currentImageId + " is no longer in the catalogue");
  return image;
}

void ImageOptionsUI::Show(bool show) { SetShown(UI.MainCanvas, show); }

void ImageOptionsUI::SelectImage(const std::shared_ptr<Image360>& v) {
  if (!v) {
    engine::Log::Warning("CANT OPEN NULL VIDEO ");
    return;
  }
  engine::Log::Info("OPEN: " + v->title.value_or(""));
  // The id is kept instead of the pointer, so a catalogue reload cannot leave the sheet on an
  // outdated object.
  currentImageId = v->id.value_or("");
  auto* files = FileController::Instance.Get();
  const auto url = v->ImageUrl();
  SetInteractable(UI.DeleteImage, files && url && files->HasFileInPrefs(*url));
  Show(true);
  SetText(UI.Title, v->title.value_or(""));
  LoadPicture(v->ThumbnailUrl(), UI.Thumb);
  const std::string logo = v->AuthorLogo();
  if (!logo.empty()) {
    if (auto* cache = KestrionCommons::Utils::ImageManager::Instance()) {
      // Both callbacks are empty: the sheet has no image for the logo, so nothing here waits for
      // the result.
      cache->GetImageFromUrl(logo, [](std::shared_ptr<engine::Sprite>) {}, [](std::string) {});
    }
  }
}

void ImageOptionsUI::Update() {
  if (!IsShown(UI.MainCanvas)) return;
  const auto image = CurrentImage();
  // Without a picture neither favourite button makes sense and there is no URL to load, so the
  // update ends here.
  if (!image) {
    SetShown(UI.AddToFav, false);
    SetShown(UI.DeleteFromFav, false);
    SetInteractable(UI.DownloadImage, false);
    return;
  }
  const bool favourite = IsImageInFavorites(image);
  // The two buttons take opposite values, so exactly one of the pair is switched on.
  SetShown(UI.AddToFav, !favourite);
  SetShown(UI.DeleteFromFav, favourite);
  const std::string url = image->ImageUrl().value_or("");
  // The bar looks up progress by URL; an empty one stands for a picture without a file.
  if (auto* bar = downloadBar.Get()) bar->url = url;
  auto* files = FileController::Instance.Get();
  const bool downloading = files && !url.empty() && files->IsDownloadingFile(url);
  const bool stored = files && !url.empty() && files->HasFileInPrefs(url);
  // Needs a URL and no running transfer, so a second tap cannot request the same file again.
  SetInteractable(UI.DownloadImage, !url.empty() && !downloading);
  SetShown(UI.DeleteImage, stored);
  // Takes the opposite value of the delete button: a stored file offers delete, a missing one
  // download.
  SetShown(UI.DownloadImage, !stored);
}

// False without a controller, a user or a favourites map, so callers need no checks of their own.
bool ImageOptionsUI::IsImageInFavorites(const std::string& id) {
  auto* users = UserController::Instance();
  const auto user = users ? users->currentUser : nullptr;
  return user && user->FavoriteImages && user->FavoriteImages->Contains(id);
}

void ImageOptionsUI::AddImageToFavourites(const std::string& id) {
  auto* users = UserController::Instance();
  const auto user = users ? users->GetUser() : nullptr;
  if (!user) {
    engine::Log::Info("cant add to fav if user is null");
    // Raises the event of a tap on the profile, handing the missing user over to whoever listens
    // there.
    TopBarUI::OnProfileClickEvent.Invoke();
    return;
  }
  // A picture already in the map is neither added twice nor announced.
  if (IsImageInFavorites(id)) return;
  users->AddFavoriteImage(id);
  // The map is read after the add call; a user without one yields an empty map rather than a
  // failed access.
  OnImageListUpdated.Invoke(user->FavoriteImages.value_or(FavouriteMap{}));
}

void ImageOptionsUI::RemoveImageWithId(const std::string& id) {
  // This check also proves that controller, user and map exist, which the unchecked accesses below
  // rely on. Keep it first.
  if (!IsImageInFavorites(id)) {
    engine::Log::Info("This Image wasnt in favourites");
    return;
  }
  auto* users = UserController::Instance();
  auto user = users->currentUser;
  user->FavoriteImages->Erase(id);
  OnImageListUpdated.Invoke(*user->FavoriteImages);
  // Comes after the erase, so the user is passed on without the entry.
  users->UpdateUser();
}

void ImageOptionsUI::Download(bool isJPG) {
  const auto image = ImageOrLog();
  auto* files = FileController::Instance.Get();
  if (!image || files == nullptr || !image->ImageUrl()) return;
  // Both callbacks are empty because Update polls the transfer and the stored state anyway.
  files->GetFileFromUrl(*image->ImageUrl(), [] {}, [](std::string) {}, isJPG ? ".jpg" : ".png", false);
}

void ImageOptionsUI::OnDeleteImage(bool isJPG) {
  const auto image = ImageOrLog();
  auto* files = FileController::Instance.Get();
  // Picks the ending by the same rule as Download; the two have to agree for one picture.
  if (image && files && image->ImageUrl()) files->DeleteFile(*image->ImageUrl(), isJPG ? ".jpg" : ".png");
}

void ImageOptionsUI::OnPlay() {
  const auto image = ImageOrLog();
  if (!image) return;
  // Opens the detail page instead of starting playback; the choice between 360 and VR is made
  // there.
  if (auto* hub = VideoPlayerUIManager::Instance()) hub->ShowPanel(PanelType::EnvironmentDetail);
  if (auto* detail = EnvironmentDetailUI::Instance()) detail->SetEnvironment(image);
  Show(false);
}

void ImageOptionsUI::OnShare() {
  const auto image = ImageOrLog();
  if (!image) return;
  // For id "i-1" this is webPlayerBase followed by "display?image=i-1".
  const std::string link = ImageShareLink(webPlayerBase, image->id.value_or(""));
  engine::Log::Info(link);
  engine::Share::Current().ShareText(ImageShareText(image->title.value_or(""), engine::Application::productName(), link));
}

// currentImageId is left out, as SelectImage sets it at run time.
void ImageOptionsUI::Fields(engine::FieldVisitor& v) {
  v.Field("UI", UI);
  v.Field("downloadBar", downloadBar);
  v.Field("website", website);
  v.Field("webPlayerBase", webPlayerBase);
}

}  // namespace OrvoMobilePlayer::UI
