/*
 * Keeps the HD/SD choice in one static flag, while a switch moves only its own knob, to 20 for HD
 * and -20 for SD. Start calls Toggle, so a switch flips the shared flag and raises its event as
 * soon as it starts. The download button shows its state through references that may be unset, and
 * a setter skips those.
 */
#include "headset/detail/detail_widgets.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/ui/rect_transform.h"

namespace OrvoVRPlayer::UI {

void MagicToggle::Toggle() {
  if (IsOn) {
    ToggleOff();
  } else {
    ToggleOn();
  }
  // Raised after the flag has changed, so listeners read the new choice; calling ToggleOn or
  // ToggleOff directly raises nothing.
  OnToggle.Invoke();
}

// A knob on a canvas is placed by its rectangle, which the transform's own position does not move.
void MagicToggle::MoveKnob(float x) {
  engine::SceneObject* knob = OnObject.Get();
  // Without a knob the choice still changes, only nothing moves.
  if (knob == nullptr) return;
  if (auto* rect = knob->GetComponent<engine::RectTransform>()) {
    rect->SetLocalPosition({x, rect->localPosition().y});
    return;
  }
  const auto p = knob->transform().localPosition();
  knob->transform().SetLocalPosition({x, p.y, 0});
}

void MagicToggle::ToggleOn() {
  MoveKnob(20);
  IsOn = true;
}

void MagicToggle::ToggleOff() {
  engine::Log::Info("Toggle off");
  MoveKnob(-20);
  IsOn = false;
}

void MagicToggle::Fields(engine::FieldVisitor& v) {
  v.Field("OnObject", OnObject);
  v.Operation("Toggle", this, &MagicToggle::Toggle);
}

void UIDownloadButton::Start() {
  // A button already set is kept; the one on the same object is the fallback.
  if (!btn.Get()) {
    if (auto* b = GetComponent<engine::Button>()) btn = engine::Ref<engine::Button>(b);
  }
}

void UIDownloadButton::SetStatus(float hdProgress) {
  // The progress is the fill's horizontal scale, unclamped: 0.25 draws a quarter of its width.
  if (auto* f = fill.Get()) f->transform().SetLocalScale({hdProgress, 1, 1});
}

void UIDownloadButton::SetText(const std::string& text) {
  if (auto* t = buttonText.Get()) t->SetText(text);
}

void UIDownloadButton::SetDownloaded(bool isDownloaded) {
  if (auto* i = downloadedIcon.Get()) i->SetActive(isDownloaded);
  if (auto* i = downloadIcon.Get()) i->SetActive(!isDownloaded);
  SetStatus(0);
}

void UIDownloadButton::Fields(engine::FieldVisitor& v) {
  v.Field("btn", btn);
  v.Field("fill", fill);
  v.Field("buttonText", buttonText);
  v.Field("downloadedIcon", downloadedIcon);
  v.Field("downloadIcon", downloadIcon);
}

}  // namespace OrvoVRPlayer::UI
