/*
 * Fills the info card for one item, slides it in and out, and keeps its heart in step with the
 * user's favourites. LoadInfo sets the text at once and requests the pictures, which arrive later
 * through callbacks that check the item is still the chosen one. The heart writes through the
 * options sheets' functions and then reads the lists back, so its colour is always derived from
 * them and never toggled by itself.
 */
#include "phone/map/map_marker_info_ui.h"

#include <algorithm>

#include "backend/user/user_controller.h"
#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "foundation/image_manager.h"
#include "phone/detail/image_options_ui.h"
#include "phone/detail/video_options_ui.h"
#include "phone/framework/widgets.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Utils::ImageManager;

void MapMarkerInfoUI::Awake() {
  rectTransform = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
  if (auto* rect = rectTransform.Get()) {
    // The place the card has in the scene is taken as its closed one, so the scene must leave it
    // there; the open place differs only in y, which is 0.
    closedPos = {rect->anchoredPosition().x, rect->anchoredPosition().y, 0};
  }
  openedPos = {closedPos.x, 0, 0};
  OnClick(showMoreButton, *this, [this] { OnShowMorePressed(); });
  OnClick(showMoreButton2, *this, [this] { OnShowMorePressed(); });
  if (engine::SceneObject* heart = fav.Get()) {
    favImage = engine::Ref<engine::Image>(heart->GetComponent<engine::Image>());
    favButton = engine::Ref<engine::Button>(heart->GetComponent<engine::Button>());
    // Must be read before the first UpdateFav, which overwrites the image's colour.
    if (auto* image = favImage.Get()) favColor = image->color;
  }
  // Has to follow the block above, which is where favButton is found.
  OnClick(favButton, *this, [this] { OnFavToggle(); });
}

void MapMarkerInfoUI::LoadInfo(const std::shared_ptr<AudioVisual>& item) {
  // Set before any picture is requested, because the callbacks compare their item with it.
  selected = item;
  if (!item) return;
  SetText(title, item->Title().value_or(""));
  if (auto* logo = author.Get()) {
    // Puts the default back first, so an item without a logo, or one whose logo fails to load,
    // does not show the previous author's.
    logo->sprite = defaultAuthor;
    logo->preserveAspect = true;
  }
  // Until the thumbnail arrives the card keeps the previous one.
  ShowPictureOf(item, item->ThumbnailUrl().value_or(""), thumbnail);
  if (const std::string logo = item->AuthorLogo(); !logo.empty()) ShowPictureOf(item, logo, author);
  UpdateFav();
}

void MapMarkerInfoUI::ShowPictureOf(const std::shared_ptr<AudioVisual>& item, const std::string& url,
                                    engine::Ref<engine::Image> image) {
  auto* images = ImageManager::Instance();
  if (images == nullptr || url.empty()) return;
  engine::Ref<MapMarkerInfoUI> self(*this);
  // Held weakly, so a pending download does not keep the item alive.
  std::weak_ptr<AudioVisual> wanted = item;
  images->GetImageFromUrl(
      url,
      [self, wanted, image](std::shared_ptr<engine::Sprite> picture) {
        MapMarkerInfoUI* card = self.Get();
        if (card == nullptr || card->selected != wanted.lock()) return;
        SetSprite(image, std::move(picture));
      },
      [](const std::string&) {});
}

bool MapMarkerInfoUI::IsFavourite() const {
  auto* users = UserController::Instance();
  const auto user = users ? users->GetUser() : nullptr;
  // Without a user, an item or an id nothing counts as a favourite, and the heart takes its plain
  // colour.
  if (!user || !selected || !selected->id) return false;
  if (As<Video>(selected)) return users->IsVideoInFavourites(*selected->id);
  // The image list may be absent, which counts as empty.
  if (As<Image360>(selected)) return user->FavoriteImages && user->FavoriteImages->Contains(*selected->id);
  return false;
}

void MapMarkerInfoUI::UpdateFav() {
  if (auto* heart = favImage.Get()) heart->color = IsFavourite() ? kFavouriteColor : favColor;
}

void MapMarkerInfoUI::OnFavToggle() {
  auto* users = UserController::Instance();
  if (users == nullptr || !users->GetUser() || !selected || !selected->id) return;
  const std::string& id = *selected->id;
  // Through the options sheets' own steps, which tell the saved page that its list changed.
  if (As<Video>(selected)) {
    if (IsFavourite()) {
      VideoOptionsUI::RemoveVideoWithId(id);
    } else {
      VideoOptionsUI::AddVideoToFavourites(id);
    }
  } else if (As<Image360>(selected)) {
    if (IsFavourite()) {
      ImageOptionsUI::RemoveImageWithId(id);
    } else {
      ImageOptionsUI::AddImageToFavourites(id);
    }
  }
  // Reads the lists again instead of flipping the colour, so a change that did not take effect
  // does not show as one.
  UpdateFav();
}

void MapMarkerInfoUI::Show(bool show) {
  // A new slide replaces one still running, so two never pull the card at once.
  if (slide_.IsRunning()) StopRoutine(slide_);
  slide_ = StartRoutine(ShowRoutine(show));
}

engine::Routine MapMarkerInfoUI::ShowRoutine(bool show) {
  // Starts from the full closed or open place, not from where the card is now, so showing an open
  // card slides it up afresh.
  const engine::Vector3 start = show ? closedPos : openedPos;
  const engine::Vector3 end = show ? openedPos : closedPos;
  float time = 0;
  while (time <= timeOfTravel) {
    time += engine::Time::deltaTime();
    normalizedValue = timeOfTravel > 0 ? time / timeOfTravel : 1;
    // The last step overshoots: with a travel time of 0.2 and frames of 0.06 the time ends at
    // 0.24, a ratio of 1.2, and the clamp lands the card exactly on its end. A travel time of 0
    // gets there in one step.
    const float t = std::clamp(normalizedValue, 0.0f, 1.0f);
    if (auto* rect = rectTransform.Get()) {
      rect->SetAnchoredPosition({start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t});
    }
    co_await engine::NextFrame();
  }
}

void MapMarkerInfoUI::Fields(engine::FieldVisitor& v) {
  v.Field("timeOfTravel", timeOfTravel);
  v.Field("thumbnail", thumbnail);
  v.Field("author", author);
  v.Field("title", title);
  v.Field("showMoreButton", showMoreButton);
  v.Field("showMoreButton2", showMoreButton2);
  v.Field("fav", fav);
  v.Field("defaultAuthor", defaultAuthor);
}

}  // namespace OrvoMobilePlayer::UI
