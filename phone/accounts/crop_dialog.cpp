/*
 * Runs the crop dialog from Open to Finish. The selection is kept in picture pixels and changed
 * only through the crop geometry functions, and Layout then draws it at the picture's current
 * scale. Drag handles turn screen movement into picture pixels before passing it on. The stored
 * callback doubles as the open flag, so clearing it in Finish closes the dialog and makes later
 * clicks and drags do nothing.
 */
#include "phone/accounts/crop_dialog.h"

#include <algorithm>

#include "engine/data/fields.h"
#include "phone/framework/widgets.h"

namespace OrvoMobilePlayer::UI {

namespace {

// Dark outside an ellipse filling the square, clear inside: stretched over the selection it shows the oval.
std::shared_ptr<engine::Texture> OvalMask() {
  constexpr int kSide = 128;
  engine::PixelBuffer rgba(static_cast<std::size_t>(kSide) * kSide * 4);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // Takes the pixel's centre and maps it to the range -1 to 1. The first pixel lands at about
      // -0.992 on both axes, so its squared distance is about 1.97 and it is darkened.
      const float dx = (static_cast<float>(x) + 0.5f) / kSide * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / kSide * 2 - 1;
      const bool inside = dx * dx + dy * dy <= 1;
      auto* p = &rgba[(static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x)) * 4];
      p[0] = p[1] = p[2] = 0;
      p[3] = inside ? 0 : 160;
    }
  }
  return std::make_shared<engine::Texture>(kSide, kSide, std::move(rgba));
}

}  // namespace

void CropDialog::Awake() { instance = engine::Ref<CropDialog>(this); }

void CropDialog::OnDestroy() {
  // Clears the shared reference only if it still points here, so destroying an older dialog does
  // not drop a newer one.
  if (instance.Get() == this) instance.Reset();
}

void CropDialog::Start() {
  OnClick(OK, *this, [this] { Finish(true); });
  OnClick(Cancel, *this, [this] { Finish(false); });
  // Open may have been called before Start runs; hiding the panel regardless would close the view
  // on a picture already waiting for an answer.
  if (!IsOpen()) SetShown(Panel, false);
}

void CropDialog::Open(std::shared_ptr<engine::Texture> picture, ImageCropper::Result onResult, CropSettings settings) {
  // A picture without pixels is answered at once as not accepted, and the dialog's own state stays
  // as it was.
  if (!picture || picture->width() <= 0 || picture->height() <= 0) {
    if (onResult) onResult(false, std::move(picture), nullptr);
    return;
  }
  picture_ = std::move(picture);
  result_ = std::move(onResult);
  // The limits have to be set before the first selection is computed from them.
  limits_ = SoundLimits(settings.selectionMinAspectRatio, settings.selectionMaxAspectRatio);
  selection_ = InitialSelection(picture_->width(), picture_->height(), limits_);
  SetShown(Panel, true);
  if (auto* frame = Frame.Get()) frame->color = settings.imageBackground;
  if (auto* picture = Picture.Get()) picture->texture = picture_;
  if (auto* guide = OvalGuide.Get()) {
    guide->sceneObject().SetActive(settings.ovalSelection);
    // The mask is built at the first oval use and kept for later ones; a texture already on the
    // guide is left in place.
    if (settings.ovalSelection && !guide->texture) guide->texture = OvalMask();
  }
  Layout();
}

// The size already fits, so only the position is held back: in a picture 400 wide, a selection 200
// wide at x 100 moved by -300 would reach -200 and stops at 0.
void CropDialog::MoveSelection(engine::Vector2 by) {
  if (!picture_) return;
  CropRect moved = selection_;
  moved.x += by.x;
  moved.y += by.y;
  selection_ = FitSelection(moved, picture_->width(), picture_->height(), limits_);
  Layout();
}

// With a fixed square aspect the shorter side decides: 200 x 200 changed by (-50, -20) becomes 150
// x 180 and is then fitted to 150 x 150. Pulling in one direction only therefore cannot enlarge a
// square.
void CropDialog::ResizeSelection(engine::Vector2 by) {
  if (!picture_) return;
  CropRect resized = selection_;
  // The upper-left corner stays; the selection may not grow past the picture's edge.
  resized.width = std::min(resized.width + by.x, static_cast<float>(picture_->width()) - resized.x);
  // Capping here, before fitting, is what holds the corner still; FitSelection would otherwise
  // shift an oversized selection back towards the top left.
  resized.height = std::min(resized.height + by.y, static_cast<float>(picture_->height()) - resized.y);
  selection_ = FitSelection(resized, picture_->width(), picture_->height(), limits_);
  Layout();
}

engine::Vector2 CropDialog::ScreenToPicture(engine::Vector2 delta) const {
  const auto* shown = Picture.Get();
  if (!picture_ || shown == nullptr || shown->rectTransform() == nullptr) return {0, 0};
  const auto screen = shown->rectTransform()->GetScreenRect();
  // Before the picture has a size on screen there is no scale to divide by, so the movement counts
  // as none. For a picture 400 wide shown 500 wide, 50 screen pixels become 40.
  if (screen.width <= 0 || screen.height <= 0) return {0, 0};
  return {delta.x * static_cast<float>(picture_->width()) / screen.width,
          -delta.y * static_cast<float>(picture_->height()) / screen.height};
}

// The callback and picture are taken out of the members before the callback runs, so it finds the
// dialog closed and may open it again. The cut is made before the call begins, from the selection
// as it stood.
void CropDialog::Finish(bool accepted) {
  if (!IsOpen()) return;
  ImageCropper::Result done = std::move(result_);
  // A moved-from callback is not certain to be empty, and IsOpen depends on it being so.
  result_ = nullptr;
  auto picture = std::move(picture_);
  picture_ = nullptr;
  SetShown(Panel, false);
  if (auto* shown = Picture.Get()) shown->texture = nullptr;
  done(accepted, picture, accepted ? CutPicture(*picture, selection_) : nullptr);
}

void CropDialog::Layout() {
  auto* frame = Frame.Get();
  auto* shown = Picture.Get();
  if (!picture_ || frame == nullptr || shown == nullptr || frame->rectTransform() == nullptr) return;
  const auto area = frame->rectTransform()->rect();
  const float pw = static_cast<float>(picture_->width()), ph = static_cast<float>(picture_->height());
  // The smaller ratio fits the whole picture into the frame: 400 x 200 in a 500 x 500 frame gets a
  // scale of 1.25 and is drawn 500 x 250.
  const float scale = std::min(area.width / pw, area.height / ph);
  auto* rt = shown->rectTransform();
  if (rt == nullptr) return;
  rt->SetAnchorMin({0.5f, 0.5f});
  rt->SetAnchorMax({0.5f, 0.5f});
  rt->SetAnchoredPosition({0, 0});
  rt->SetSizeDelta({pw * scale, ph * scale});
  if (auto* sel = Selection.Get()) {
    // Anchoring and pivoting at the parent's upper-left corner matches where CropRect measures
    // from. The interface's y axis points up, hence the minus sign.
    sel->SetAnchorMin({0, 1});
    sel->SetAnchorMax({0, 1});
    sel->SetPivot({0, 1});
    sel->SetAnchoredPosition({selection_.x * scale, -selection_.y * scale});
    sel->SetSizeDelta({selection_.width * scale, selection_.height * scale});
  }
}

void CropDialog::Fields(engine::FieldVisitor& v) {
  v.Field("Panel", Panel);
  v.Field("Frame", Frame);
  v.Field("Picture", Picture);
  v.Field("Selection", Selection);
  v.Field("OvalGuide", OvalGuide);
  v.Field("OK", OK);
  v.Field("Cancel", Cancel);
}

// Each movement is applied to the selection as already limited, so distance dragged beyond an edge
// is not remembered, and dragging back moves it at once.
void CropHandle::OnDrag(engine::PointerEventData& e) {
  auto* owner = dialog.Get();
  if (owner == nullptr || !owner->IsOpen()) return;
  const auto by = owner->ScreenToPicture(e.delta);
  if (resizes) {
    owner->ResizeSelection(by);
  } else {
    owner->MoveSelection(by);
  }
}

void CropHandle::Fields(engine::FieldVisitor& v) {
  v.Field("resizes", resizes);
  v.Field("dialog", dialog);
}

}  // namespace OrvoMobilePlayer::UI
