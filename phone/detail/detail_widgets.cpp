/*
 * Draws three small controls from their state: a sliding switch, a download bar and a row of
 * stars. The switch and the stars report a tap through an event, while the bar asks the file
 * controller for its progress at each update.
 */
#include "phone/detail/detail_widgets.h"

#include <algorithm>

#include "engine/data/fields.h"
#include "foundation/file_controller.h"

namespace OrvoMobilePlayer::UI {

namespace {
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
}

void MobileCustomToggle::Awake() {
  toggleColor = engine::Ref<engine::Image>(GetComponent<engine::Image>());
  if (auto* knob = toggleButton.Get()) {
    knob->onClick.AddListener(*this, [this] { OnToggleClick(); });
    tTransform = engine::Ref<engine::RectTransform>(knob->GetComponent<engine::RectTransform>());
  }
  // Draws the starting state without raising ToggleChanged.
  ShowState();
}

void MobileCustomToggle::ShowState() {
  if (auto* knob = tTransform.Get()) {
    const engine::Vector2 at = knob->anchoredPosition();
    // The knob mirrors around x = 0: an offset of 22 puts it at 22 when on and at -22 when off.
    knob->SetAnchoredPosition({IsOn ? toggleXOffset : -toggleXOffset, at.y});
  }
  if (auto* background = toggleColor.Get()) background->color = IsOn ? OnColor : OffColor;
}

void MobileCustomToggle::OnToggleClick() {
  IsOn = !IsOn;
  ShowState();
  ToggleChanged.Invoke(IsOn);
}

void MobileCustomToggle::Set(bool isOn) {
  // Stores the opposite so that the flip in OnToggleClick ends on isOn. ToggleChanged therefore
  // fires even when the switch already had that value.
  IsOn = !isOn;
  OnToggleClick();
}

void MobileCustomToggle::Fields(engine::FieldVisitor& v) {
  v.Field("toggleXOffset", toggleXOffset);
  v.Field("toggleButton", toggleButton);
  v.Field("OnColor", OnColor);
  v.Field("OffColor", OffColor);
  v.Field("IsOn", IsOn);
  v.Field("ToggleChanged", ToggleChanged);
  v.Operation("OnToggleClick", this, &MobileCustomToggle::OnToggleClick);
}

void MobileDownloadBar::Update() {
  auto* files = KestrionCommons::Utils::FileController::Instance.Get();
  // Stays 0 without a controller, an address or a running download, so the bar is empty then.
  float progress = 0;
  if (files != nullptr && !url.empty() && files->IsDownloadingFile(url)) progress = files->GetProgressForUrl(url);
  SetPercentage(progress);
}

void MobileDownloadBar::SetPercentage(float f) {
  if (!rect) rect = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
  if (auto* r = rect.Get()) r->SetLocalScale({std::clamp(f, 0.0f, 1.0f), 1});
}

void StarsRating::Start() {
  for (std::size_t i = 0; i < Stars.size(); ++i) {
    // Copied for the lambda, as i moves on; the first star reports 0.
    const int index = static_cast<int>(i);
    if (auto* star = Stars[i].Get()) {
      star->onClick.AddListener(*this, [this, index] {
        OnSetRating.Invoke(index);
        OnSetStar(index);
      });
    }
  }
  OnSetStar(-1);
}

void StarsRating::OnSetStar(int starNum) {
  for (std::size_t i = 0; i < Stars.size(); ++i) {
    auto* star = Stars[i].Get();
    if (star == nullptr) continue;
    // The cast keeps the comparison signed: against an unsigned index, -1 would become a huge
    // value and light every star instead of none.
    if (auto* picture = star->targetGraphic.Get()) picture->color = static_cast<int>(i) <= starNum ? StarColor : kGrey;
  }
}

void StarsRating::Fields(engine::FieldVisitor& v) {
  v.Field("Stars", Stars);
  v.Field("StarColor", StarColor);
}

}  // namespace OrvoMobilePlayer::UI
