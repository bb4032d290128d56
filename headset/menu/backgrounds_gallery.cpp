/*
 * Shows the chosen image's details and thumbnail, then fetches its full picture on request and
 * hands the texture to one of two static events, depending on whether it was played or set as the
 * background. Both presses meet in OnSetImage, which refuses them while loading is set or nothing
 * is selected, and needs a connection only when the picture is not cached. GetImage360Texture
 * raises that flag and the tile's loader, and its success and failure callbacks lower them. The
 * callbacks check their references again, because the gallery or the tile may be gone when the
 * reply comes.
 */
#include "headset/menu/backgrounds_gallery.h"

#include "backend/analytics/analytics_vr.h"
#include "engine/data/fields.h"
#include "foundation/image_manager.h"
#include "foundation/internet_controller.h"

namespace OrvoVRPlayer::UI {

using KestrionCommons::Utils::ImageManager;
using KestrionCommons::Utils::InternetController;

void UIBackgroundsGallery::Start() {
  UITriptychGallery::Start();
  if (auto* b = setBackgroundButton.Get()) b->onClick.AddListener(*this, [this] { OnSetBackgroundPressed(); });
}

bool UIBackgroundsGallery::IsConnected() {
  auto* probe = InternetController::Instance();
  // A missing controller counts as offline here, whereas InitSelected lets the fetch go ahead
  // without one.
  if (probe && probe->ActivityNeedAndHasInternet(true)) return true;
  ShowNoInternet("Show Popup");
  return false;
}

void UIBackgroundsGallery::InitSelected(ItemPtr image) {
  if (!image) return;
  ShowDetail(*image);
  auto* images = ImageManager::Instance();
  if (images == nullptr) return;
  const std::string url = image->ThumbnailUrl().value_or("");
  auto* probe = InternetController::Instance();
  // The details stay up even when this stops, since only an uncached thumbnail needs the network.
  if (!(images->IsFileCached(url) || probe == nullptr || probe->ActivityNeedAndHasInternet(true))) {
    ShowNoInternet("Show Popup");
    return;
  }
  engine::Ref<UIBackgroundsGallery> self(this);
  images->GetImageFromUrl(
      url,
      [self, image](ImageManager::SpritePtr sprite) {
        auto* live = self.Get();
        // A picture that arrives after another image was chosen is not this detail's any more.
        if (live == nullptr || live->currentSelected != image) return;
        if (auto* thumb = live->thumbnail.Get()) thumb->overrideSprite = sprite;
      },
      [](std::string) {});
}

void UIBackgroundsGallery::OnPlayPressed() {
  UITriptychGallery::OnPlayPressed();
  OnSetImage(false);
}

void UIBackgroundsGallery::OnSetImage(bool isBackground) {
  if (!currentSelected || loading) return;
  auto* images = ImageManager::Instance();
  const bool cached = images && images->IsFileCached(currentSelected->ImageUrl().value_or(""));
  if (!cached && !IsConnected()) return;
  GetImage360Texture(currentSelected, GetButtonInContent(currentSelected), isBackground);
}

void UIBackgroundsGallery::GetImage360Texture(ItemPtr image, UIButton* button, bool isBackground) {
  auto* images = ImageManager::Instance();
  if (images == nullptr || !image) return;
  // Raised before the request, so a callback that ran at once could not have its reset overwritten
  // and leave the gallery refusing presses.
  loading = true;
  if (button) button->ShowLoader();
  engine::Ref<UIBackgroundsGallery> self(this);
  engine::Ref<UIButton> tile(button);
  images->GetImageFromUrl(
      image->ImageUrl().value_or(""),
      [self, tile, image, isBackground](ImageManager::TexturePtr texture) {
        // The tile and the gallery can go separately, so the loader is cleared before the gallery
        // is checked.
        if (auto* t = tile.Get()) t->HideLoader();
        auto* live = self.Get();
        if (live == nullptr) return;
        if (isBackground) {
          Background360Selected.Invoke(texture, image->Stereoscopic(), image->ImageUrl().value_or(""),
                                       image->offsetRotation);
        } else {
          Image360CarouselPlay.Invoke(texture, image->Stereoscopic(), live->GetAudioVisuals());
        }
        KestrionCommons::Analytics::VrAnalytics::OnImage360Played(image);
        live->loading = false;
      },
      [self, tile](std::string) {
        // A tile left busy would refuse every later tap, so a failed fetch frees it as well.
        if (auto* t = tile.Get()) t->HideLoader();
        if (auto* live = self.Get()) live->loading = false;
      });
}

void UIBackgroundsGallery::Fields(engine::FieldVisitor& v) {
  UITriptychGallery::Fields(v);
  v.Field("setBackgroundButton", setBackgroundButton);
}

}  // namespace OrvoVRPlayer::UI
