/*
 * Translates slider, wheel, pinch and drag into Zoom and Rotate calls on the view. Enabling it
 * resets the view and fits it to the viewport, and Start subscribes to the slider.
 */
#include "playback/device/model_view_control.h"

#include "engine/core/log.h"
#include "engine/input/input.h"

void ModelViewControl::OnEnable() {
  ModelView* view = _modelView.Get();
  if (!view) return;
  view->ResetView();
  if (engine::RectTransform* viewport = _viewport.Get()) view->SetViewport(*viewport);
}

void ModelViewControl::Start() {
  engine::Slider* zoomSlider = slider.Get();
  if (!zoomSlider) return;
  // Taken before listening, so that the first change is compared with the slider's real starting
  // value.
  currentvalue = zoomSlider->value();
  zoomSlider->onValueChanged.AddListener(*this, [this](float value) { OnsliderValueChanged(value); });
}

void ModelViewControl::OnsliderValueChanged(float value) {
  ModelView* view = _modelView.Get();
  if (view) view->Zoom(value > currentvalue ? 0.01f : -0.01f);
  if (engine::Slider* zoomSlider = slider.Get()) currentvalue = zoomSlider->value();
}

void ModelViewControl::Update() {
  ModelView* view = _modelView.Get();
  if (!view) return;
  // This runs with a zero scroll too, which puts the camera back on the zoom curve.
  view->Zoom(engine::Input::mouseScrollDelta().y / 10);
  if (engine::Input::touchCount() == 2) {
    engine::Log::Info("Double touch recog");
    const engine::Touch& first = engine::Input::GetTouch(0);
    const engine::Touch& second = engine::Input::GetTouch(1);
    // Position less delta is where each finger was before. Fingers going from 100 to 150 apart
    // zoom by 50 / 100 = 0.5.
    const float previous = ((first.position - first.deltaPosition) - (second.position - second.deltaPosition)).magnitude();
    const float current = (first.position - second.position).magnitude();
    view->Zoom((current - previous) / 100);
  }
}

void ModelViewControl::OnDrag(engine::PointerEventData& e) {
  // The minus makes an upward drag lower the pitch.
  if (ModelView* view = _modelView.Get()) view->Rotate(e.delta.x, -e.delta.y);
}

void ModelViewControl::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("_viewport", _viewport);
  visitor.Field("_modelView", _modelView);
  visitor.Field("slider", slider);
  visitor.Field("currentvalue", currentvalue);
}
