/*
 * Runs the map page's cycle of choosing and dismissing an item. A marker event from the pins
 * stores the item, fills and raises the card, fades in the dimming layer and then announces true;
 * a tap on that layer reverses this through HideAll and announces false. Show-more leaves the card
 * as it is and passes the item on through the event for its type.
 */
#include "phone/map/map_gallery_ui.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "engine/ui/graphic.h"
#include "phone/framework/widgets.h"

namespace OrvoMobilePlayer::UI {

void MapGalleryUI::Awake() {
  pinControllers = engine::Ref<PinControllersUI>(GetComponent<PinControllersUI>());
  if (auto* pins = pinControllers.Get()) pins->MapMarkerSelected.AddListener(this, &MapGalleryUI::OnMarkerSelected);
  OnClick(deselectButton, *this, [this] { OnDeselect(); });
  if (auto* card = mapMarkerInfo.Get()) card->ShowMorePressed.AddListener(this, &MapGalleryUI::OnShowMorePressed);
}

void MapGalleryUI::InitializePins(const List<AudioVisual>& items) {
  if (auto* pins = pinControllers.Get()) pins->Initialize(items);
}

void MapGalleryUI::ResetView() {
  if (auto* pins = pinControllers.Get()) pins->ResetView();
}

void MapGalleryUI::OnMarkerSelected(const std::shared_ptr<AudioVisual>& item) {
  selected = item;
  LoadInfo();
  MarkerSelected.Invoke(true);
}

void MapGalleryUI::LoadInfo() {
  if (!selected) return;
  if (auto* card = mapMarkerInfo.Get()) card->LoadInfo(selected);
  if (fade_.IsRunning()) StopRoutine(fade_);
  fade_ = StartRoutine(ShowMapDeselectButton(true));
  ShowInfo(true);
  isVisible = true;
}

void MapGalleryUI::ShowInfo(bool show) {
  if (auto* card = mapMarkerInfo.Get()) card->Show(show);
}

void MapGalleryUI::OnShowMorePressed() {
  if (auto video = As<Video>(selected)) {
    GoMarkerVideoSelected.Invoke(video);
  } else if (auto image = As<Image360>(selected)) {
    GoMarkerEnvironmentSelected.Invoke(image);
  }
}

void MapGalleryUI::HideAll() {
  // Repeated calls stop here, so listeners hear one false for each closing.
  if (!isVisible) return;
  // A fade still running (a quick tap after a pin) must not turn the layer back on afterwards.
  if (fade_.IsRunning()) StopRoutine(fade_);
  fade_ = StartRoutine(ShowMapDeselectButton(false));
  ShowInfo(false);
  if (auto* pins = pinControllers.Get()) pins->UnSelectAll();
  isVisible = false;
  MarkerSelected.Invoke(false);
}

engine::Routine MapGalleryUI::ShowMapDeselectButton(bool show) {
  engine::Button* layer = deselectButton.Get();
  if (layer == nullptr) co_return;
  engine::Ref<engine::SceneObject> object(layer->sceneObject());
  engine::Ref<engine::Image> image(layer->GetComponent<engine::Image>());
  // The layer has to be active before it can fade in, and going out it is switched off only after
  // the loop below.
  if (show) object->SetActive(true);
  const float target = show ? 0.5f : 0.0f;
  float elapsed = 0;
  while (elapsed <= TweenSpeed) {
    if (engine::Image* picture = image.Get()) {
      // Blends from the current alpha, not from a fixed start, so an interrupted fade continues
      // without a jump. Fading in over 0.5 with frames of 0.1 gives 0.1, 0.26 and 0.404, and the
      // last step, with t at 1, reaches the target.
      const float a = picture->color.a;
      elapsed += engine::Time::deltaTime();
      const float t = TweenSpeed > 0 ? std::min(elapsed / TweenSpeed, 1.0f) : 1.0f;
      picture->color.a = a + (target - a) * t;
    } else {
      elapsed += engine::Time::deltaTime();
    }
    co_await engine::NextFrame();
  }
  if (!show && object) object->SetActive(false);
}

void MapGalleryUI::Fields(engine::FieldVisitor& v) {
  v.Field("deselectButton", deselectButton);
  v.Field("mapMarkerInfo", mapMarkerInfo);
  v.Field("TweenSpeed", TweenSpeed);
}

}  // namespace OrvoMobilePlayer::UI
