// The window's crop dialog: the picture, a selection to move and resize, an oval guide, OK and Cancel.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "phone/accounts/image_cropper.h"

namespace OrvoMobilePlayer::UI {

class CropDialog : public engine::Component {
 public:
  static inline engine::Ref<CropDialog> instance;

  engine::Ref<engine::SceneObject> Panel;        // the modal, shown while open
  engine::Ref<engine::Image> Frame;              // the area the picture is fitted into; its colour is the background
  engine::Ref<engine::RawImage> Picture;
  engine::Ref<engine::RectTransform> Selection;  // child of the picture
  engine::Ref<engine::RawImage> OvalGuide;       // over the selection, for oval selections
  engine::Ref<engine::Button> OK, Cancel;

  bool IsOpen() const { return static_cast<bool>(result_); }
  const CropRect& selection() const { return selection_; }
  void Open(std::shared_ptr<engine::Texture> picture, ImageCropper::Result onResult, CropSettings settings);
  // Moves the selection, or its lower-right corner, by a distance in picture pixels.
  void MoveSelection(engine::Vector2 by);
  void ResizeSelection(engine::Vector2 by);
  // Screen pixels (y up) to picture pixels (y down) at the picture's current size on screen.
  engine::Vector2 ScreenToPicture(engine::Vector2 delta) const;
  void Finish(bool accepted);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Layout();

  std::shared_ptr<engine::Texture> picture_;
  ImageCropper::Result result_;
  AspectLimits limits_;
  CropRect selection_;
};

// A handle of the crop dialog: dragging the selection moves it, dragging its corner resizes it.
class CropHandle : public engine::Component, public engine::IBeginDragHandler, public engine::IDragHandler {
 public:
  bool resizes = false;
  engine::Ref<CropDialog> dialog;

  void OnBeginDrag(engine::PointerEventData&) override {}
  void OnDrag(engine::PointerEventData& e) override;
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace OrvoMobilePlayer::UI
