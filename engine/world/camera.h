// Cameras: the views the window draws, the main camera, and rays and points between screen and world.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/ray.h"
#include "engine/math/vector3.h"
#include "engine/ui/rect.h"

namespace engine {

// Which eyes a camera renders to while XR is on.
enum class StereoTargetEyeMask { None = 0, Left = 1, Right = 2, Both = 3 };
enum class StereoscopicEye { Left = 0, Right = 1 };

// A perspective view from its object along the object's forward (+Z). Screen points are pixels with the
// origin at the lower left; viewport points are fractions of the camera's rectangle; the z of a point is
// its distance in front of the camera along the forward axis.
class Camera : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Rect rect{0, 0, 1, 1};  // the normalised viewport; only its part inside the screen is used
  float depth = 0;        // cameras draw in increasing depth
  Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
  StereoTargetEyeMask stereoTargetEye = StereoTargetEyeMask::Both;
  std::int32_t cullingMask = -1;  // one bit per layer the camera draws
  float stereoSeparation = 0.064f;  // between the two eyes, world units

  // The first enabled camera on an active object tagged "MainCamera" (in the order cameras were
  // enabled), or null.
  static Camera* main();
  // The enabled cameras on active objects, in drawing order (depth, then the order they were enabled).
  static std::vector<Camera*> allCameras();

  // Width over height: the viewport's own unless set.
  float aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  void ResetAspect() { aspect_ = 0; }
  // The viewport in screen pixels.
  Rect pixelRect() const;
  bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && ((static_cast<std::uint32_t>(cullingMask) >> layer) & 1u) != 0; }

  // From the near plane through the point, away from the camera.
  Ray ScreenPointToRay(Vector2 screenPoint) const;
  Ray ViewportPointToRay(Vector2 viewportPoint) const;
  // x and y in pixels, z the distance in front of the camera (negative behind it).
  Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
  // The world point at the screen position (x, y) that lies z in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;

  // What the window draws with, in OpenGL's form: the view looks down -Z, clip depth -1 (near) to 1 (far).
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;
  // Per eye: the eyes sit half the separation to either side of the camera along its right axis; the
  // projection uses the XR eye texture's aspect while XR is on.
  Matrix4x4 GetStereoViewMatrix(StereoscopicEye eye) const;
  Matrix4x4 GetStereoProjectionMatrix(StereoscopicEye eye) const;

  void Fields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector3 ViewportToWorld(Vector2 viewport, float distance) const;
  Vector3 WorldToViewport(Vector3 worldPoint) const;

  float aspect_ = 0;  // 0: from the viewport
};

}  // namespace engine
