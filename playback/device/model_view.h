// The orbit viewer: a camera circling a focus point, zoomed along a curve, shown inside a screen rectangle.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector3.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/camera.h"

// The camera is expected to be a child of the focus, since only the focus is turned.
class ModelView : public engine::Component {
 public:
  engine::Vector3 _defaultPosition{0, 1, -10};
  // x is the pitch and y the yaw, in degrees.
  engine::Vector3 _defaultAngles{15, 45, 0};
  float _zoomSpeed = 1.5f;
  // Distances from the focus: _maxZoom applies at zoom 0 and _minZoom at zoom 1.
  float _minZoom = 5;
  float _maxZoom = 20;
  float _rotationSpeed = 0.3f;
  float _minPitch = -30;
  float _maxPitch = 70;
  engine::Ref<engine::SceneObject> _modelContainer;
  engine::Ref<engine::SceneObject> _cameraFocus;
  engine::Ref<engine::Camera> _camera;

  float ZoomPercent() const { return zoomPercent_; }
  // The setters store the number as given, unclamped, and move nothing; the next Zoom or Rotate
  // applies it.
  void SetZoomPercent(float value) { zoomPercent_ = value; }
  float Yaw() const { return yaw_; }
  void SetYaw(float value) { yaw_ = value; }
  float Pitch() const { return pitch_; }
  void SetPitch(float value) { pitch_ = value; }

  void ResetView();
  void Zoom(float percent);
  void Rotate(float yaw, float pitch);
  void SetViewport(const engine::RectTransform& rectangle);

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  // The references must be set before this runs, or the transforms miss the reset.
  void Awake() override { ResetView(); }

 private:
  float zoomPercent_ = 0;
  float yaw_ = 0;
  float pitch_ = 0;
};
