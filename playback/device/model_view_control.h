// Touch and mouse control of the orbit viewer: drag to turn, wheel, pinch and slider to zoom.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "playback/device/model_view.h"

class ModelViewControl : public engine::Component, public engine::IDragHandler {
 public:
  engine::Ref<engine::RectTransform> _viewport;
  engine::Ref<ModelView> _modelView;
  engine::Ref<engine::Slider> slider;
  float currentvalue = 0;

  // Each change is one zoom step, in or out, whatever its size.
  void OnsliderValueChanged(float value);
  void OnDrag(engine::PointerEventData& e) override;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;
};
