/*
 * Turns points between world, viewport and screen pixels, and builds the view and projection
 * matrices from the same pose, field of view and aspect, so picking and drawing agree. Enabling a
 * camera appends it to a list held by the current engine and disabling removes it; main() and
 * allCameras() read that list through one filter. Screen conversions go by way of the clipped
 * pixel rectangle to viewport fractions, then to camera space, then to the world, and back in
 * reverse. The object's scale is left out throughout.
 */
#include "engine/world/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/math/mathf.h"
#include "engine/ui/screen.h"
#include "engine/xr/xr_settings.h"

namespace engine {

namespace {

// The enabled cameras of one engine, in the order they were enabled.
class CameraList : public EngineExtension {
 public:
  std::vector<Ref<Camera>> cameras;

  static CameraList& Current() { return Engine::Current().Extension<CameraList>(); }
  // Drops dead references for good, but only skips cameras that are inactive, so they keep their
  // place in the order for when they become active again.
  std::vector<Camera*> Live() {
    std::erase_if(cameras, [](const Ref<Camera>& c) { return !c.IsAlive(); });
    std::vector<Camera*> live;
    for (const Ref<Camera>& c : cameras) {
      if (c->isActiveAndEnabled()) live.push_back(c.Get());
    }
    return live;
  }
};

// The camera's pose without scale: a scaled parent must not stretch rays or the view.
Matrix4x4 PoseMatrix(const Transform& t) { return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one()); }

// A rectangle's fields as scene data gives them.
struct RectFields {
  Rect& rect;
  void Fields(FieldVisitor& v) {
    v.Field("x", rect.x);
    v.Field("y", rect.y);
    v.Field("width", rect.width);
    v.Field("height", rect.height);
  }
};

}  // namespace

Camera* Camera::main() {
  if (!Engine::Exists()) return nullptr;
  for (Camera* c : CameraList::Current().Live()) {
    if (c->sceneObject().CompareTag(kMainCameraTag)) return c;
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  if (!Engine::Exists()) return {};
  std::vector<Camera*> cameras = CameraList::Current().Live();
  // The sort must be stable: cameras of equal depth then stay in the order they were enabled.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

void Camera::OnEnable() { CameraList::Current().cameras.emplace_back(this); }

void Camera::OnDisable() {
  // Liveness is tested first, so Get() is compared only for living references.
  std::erase_if(CameraList::Current().cameras, [this](const Ref<Camera>& c) { return !c.IsAlive() || c.Get() == this; });
}

Rect Camera::pixelRect() const {
  Rect viewport = Rect::Intersect(rect, {0, 0, 1, 1});
  auto width = static_cast<float>(Screen::width()), height = static_cast<float>(Screen::height());
  return {viewport.x * width, viewport.y * height, viewport.width * width, viewport.height * height};
}

float Camera::aspect() const {
  // Zero or a negative value counts as not set.
  if (aspect_ > 0) return aspect_;
  Rect pixels = pixelRect();
  // An empty viewport gives 1, which avoids a division by zero here and in the callers that divide
  // by the aspect.
  return pixels.height > 0 && pixels.width > 0 ? pixels.width / pixels.height : 1;
}

Vector3 Camera::ViewportToWorld(Vector2 viewport, float distance) const {
  // Half the view's height at that distance: with 90 degrees, tan 45 is 1, so at distance 2 the
  // view reaches 2 up and 2 down.
  float halfHeight = std::tan(fieldOfView * Mathf::Deg2Rad / 2) * distance;
  Vector3 local{(viewport.x * 2 - 1) * halfHeight * aspect(), (viewport.y * 2 - 1) * halfHeight, distance};
  return transform().position() + transform().rotation() * local;
}

Vector3 Camera::WorldToViewport(Vector3 worldPoint) const {
  Vector3 local = Quaternion::Inverse(transform().rotation()) * (worldPoint - transform().position());
  // A point level with the camera would divide by zero, so its depth becomes a tiny one of the
  // same sign; the returned z is still the real one.
  float distance = std::fabs(local.z) < 1e-7f ? std::copysign(1e-7f, local.z) : local.z;
  // Behind the camera this is negative, so x and y come out mirrored; callers have to look at the
  // sign of z.
  float halfHeight = std::tan(fieldOfView * Mathf::Deg2Rad / 2) * distance;
  return {(local.x / (halfHeight * aspect()) + 1) / 2, (local.y / halfHeight + 1) / 2, local.z};
}

Ray Camera::ViewportPointToRay(Vector2 viewportPoint) const {
  // The direction is the offset from the camera to the near point, so the near plane must lie at a
  // distance above zero.
  Vector3 onNear = ViewportToWorld(viewportPoint, nearClipPlane);
  return Ray(onNear, onNear - transform().position());
}

Ray Camera::ScreenPointToRay(Vector2 screenPoint) const {
  Rect pixels = pixelRect();
  // An empty viewport has no fractions to compute, so the ray runs straight ahead from the camera
  // itself.
  if (pixels.width <= 0 || pixels.height <= 0) return Ray(transform().position(), transform().forward());
  return ViewportPointToRay({(screenPoint.x - pixels.x) / pixels.width, (screenPoint.y - pixels.y) / pixels.height});
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
  Vector3 viewport = WorldToViewport(worldPoint);
  Rect pixels = pixelRect();
  return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
  Rect pixels = pixelRect();
  if (pixels.width <= 0 || pixels.height <= 0) return transform().position() + transform().forward() * screenPoint.z;
  return ViewportToWorld({(screenPoint.x - pixels.x) / pixels.width, (screenPoint.y - pixels.y) / pixels.height}, screenPoint.z);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // The inverse pose comes first and gives +Z ahead; the scale then flips z, so a point 5 ahead
  // ends at -5.
  return Matrix4x4::Scale({1, 1, -1}) * PoseMatrix(transform()).AffineInverse();
}

Matrix4x4 Camera::projectionMatrix() const { return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane); }

Matrix4x4 Camera::GetStereoViewMatrix(StereoscopicEye eye) const {
  // In view space the camera's right axis is +X; the left eye sits at -separation/2, so the world moves
  // the other way.
  float shift = (eye == StereoscopicEye::Left ? 1.0f : -1.0f) * stereoSeparation / 2;
  // Multiplied on the left, the shift acts in view space: a point at the left eye has x -0.032
  // with a separation of 0.064, and +0.032 brings it to 0.
  return Matrix4x4::Translate({shift, 0, 0}) * worldToCameraMatrix();
}

Matrix4x4 Camera::GetStereoProjectionMatrix(StereoscopicEye eye) const {
  (void)eye;  // both eyes' frusta are symmetric
  float eyeAspect = aspect();
  if (XRSettings::enabled() && XRSettings::eyeTextureHeight() > 0) {
    eyeAspect = static_cast<float>(XRSettings::eyeTextureWidth()) / static_cast<float>(XRSettings::eyeTextureHeight());
  }
  return Matrix4x4::Perspective(fieldOfView, eyeAspect, nearClipPlane, farClipPlane);
}

void Camera::Fields(FieldVisitor& v) {
  v.Field("fieldOfView", fieldOfView);
  v.Field("nearClipPlane", nearClipPlane);
  v.Field("farClipPlane", farClipPlane);
  // The wrapper holds a reference, so values the visitor writes land directly in the camera's
  // rectangle.
  RectFields viewport{rect};
  v.Field("rect", viewport);
  v.Field("depth", depth);
  v.Field("backgroundColor", backgroundColor);
  v.Field("stereoTargetEye", stereoTargetEye);
  v.Field("cullingMask", cullingMask);
  v.Field("stereoSeparation", stereoSeparation);
}

}  // namespace engine
