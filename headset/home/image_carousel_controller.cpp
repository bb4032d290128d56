/*
 * Puts a picked picture on the home sphere and watches for the input that ends the view. Start
 * takes the background controller from its own object and subscribes to that controller's menu, so
 * both must be in place by then or no picture event arrives. The event handler sets showing_, and
 * Update polls for input while it is set, then hands the sphere and the menu back.
 */
#include "headset/home/image_carousel_controller.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/xr/xr_device.h"

namespace KestrionCommons::_360VideoPlayer::Video::UI {

namespace {

// Covers both hands and stops at the first button reported. Sticks and touchpads count here by
// their click, not by movement.
bool AnyControllerButtonDown() {
  for (auto hand : {engine::XRNode::LeftHand, engine::XRNode::RightHand}) {
    for (auto button : {engine::XRButton::Trigger, engine::XRButton::Grip, engine::XRButton::Primary,
                        engine::XRButton::Secondary, engine::XRButton::Menu, engine::XRButton::Back,
                        engine::XRButton::ThumbstickClick, engine::XRButton::TouchpadClick}) {
      if (engine::XRDevice::GetButtonDown(hand, button)) return true;
    }
  }
  return false;
}

}  // namespace

void ImageCarouselController::Start() {
  backgroundController = engine::Ref<Background360ImageController>(GetComponent<Background360ImageController>());
  auto* background = backgroundController.Get();
  auto* menu = background ? background->UIController() : nullptr;
  if (menu) menu->ImageCarouselPlayed.AddListener(this, &ImageCarouselController::OnImagePlayed);
}

void ImageCarouselController::OnImagePlayed(std::shared_ptr<engine::Texture> selected, bool isStereoscopic,
                                            const std::vector<OrvoVRPlayer::UI::AudioVisualPtr>& /*inCarousel*/) {
  auto* background = backgroundController.Get();
  if (background == nullptr) return;
  showing_ = true;
  // The press that asked for the picture may still be down in this frame; it does not close it.
  openedFrame_ = engine::Time::frameCount();
  background->currentTexture = selected;
  background->ApplyToMaterial(selected, isStereoscopic);
  if (auto* menu = background->UIController()) menu->ShowMainUI(false);
}

void ImageCarouselController::Update() {
  // If the picture opened in frame 120, input is first examined in frame 121.
  if (!showing_ || openedFrame_ == engine::Time::frameCount()) return;
  if (!(engine::Input::anyKeyDown() || AnyControllerButtonDown())) return;
  OnCloseCarousel();
  // OnCloseCarousel leaves this flag alone, so it is cleared here; otherwise each later press
  // would reload the background again.
  showing_ = false;
}

void ImageCarouselController::OnCloseCarousel() {
  auto* background = backgroundController.Get();
  if (background == nullptr) return;
  // The earlier texture was not remembered when the picture replaced it, so the background is
  // loaded again from what was saved.
  background->ReloadSaved();
  if (auto* menu = background->UIController()) menu->ShowMainUI(true);
}

}  // namespace KestrionCommons::_360VideoPlayer::Video::UI
