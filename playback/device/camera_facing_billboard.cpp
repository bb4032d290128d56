/*
 * Each late update turns the panel towards the camera and glides it to a point ahead of the
 * camera, at a height taken from a reference object. The first update that finds no camera only
 * looks up the main one, so movement starts on a later update. Subclasses hook in through GetBase
 * and ShowLoading.
 */
#include "playback/device/camera_facing_billboard.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/math/vector3.h"
#include "engine/ui/canvas.h"
#include "engine/world/camera.h"

engine::Routine CameraFacingBillboard::FindAvatar() {
  for (;;) co_await engine::NextFrame();
}

void CameraFacingBillboard::LateUpdate() {
  if (isMobileApp) {
    if (auto* group = sceneObject().GetComponent<engine::CanvasGroup>(); group && group->alpha >= 1) return;
  }
  if (!m_Camera.Get()) {
    if (engine::Camera* main = engine::Camera::main()) m_Camera = engine::Ref<engine::SceneObject>(&main->sceneObject());
    return;
  }
  // This must follow the camera lookup, since the default GetBase copies m_Camera. An override
  // that leaves base empty keeps the panel still.
  GetBase();
  engine::SceneObject* reference = base.Get();
  engine::SceneObject* camera = m_Camera.Get();
  if (!reference || !camera) return;
  if (!toRotate.Get()) toRotate = engine::Ref<engine::SceneObject>(&sceneObject());
  if (rotate) {
    engine::Transform& turned = toRotate.Get()->transform();
    turned.LookAt(camera->transform().position(), engine::Vector3::up());
    turned.Rotate(engine::Vector3::right(), turned.position().x - LookAtOffsetX, engine::Space::Self);
  }
  const engine::Transform& eye = camera->transform();
  // The forward vector sets x and z only, as y is overwritten below: with the reference at height
  // 1, the defaults give 1 + 0.5 + 0.25 = 1.75. The sideways offset runs along the world's x axis,
  // not the camera's right.
  engine::Vector3 target = eye.position() + eye.forward() * distance;
  target.x += offsetX;
  target.y = reference->transform().position().y + MaxYDist + AndroidYOffset;
  ShowLoading();
  // The clamp stops a long frame from overshooting: 0.6 s at speed 2 gives 1.2, cut to 1, which
  // lands on the target.
  const float t = std::clamp(engine::Time::deltaTime() * speedMultiplier, 0.0f, 1.0f);
  transform().SetPosition(engine::Vector3::Lerp(transform().position(), target, t));
}

void CameraFacingBillboard::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("useOffsetX", useOffsetX);
  visitor.Field("offsetX", offsetX);
  visitor.Field("m_Camera", m_Camera);
  visitor.Field("MaxYDist", MaxYDist);
  visitor.Field("distance", distance);
  visitor.Field("rotate", rotate);
  visitor.Field("toRotate", toRotate);
  visitor.Field("base", base);
  visitor.Field("LookAtOffsetX", LookAtOffsetX);
  visitor.Field("speedMultiplier", speedMultiplier);
  visitor.Field("AndroidYOffset", AndroidYOffset);
  visitor.Field("isMobileApp", isMobileApp);
}
