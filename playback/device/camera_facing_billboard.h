// A panel that floats in front of the camera at a fixed height above a base, turned to face it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

class CameraFacingBillboard : public engine::Component {
 public:
  bool useOffsetX = false;
  float offsetX = 0;
  engine::Ref<engine::SceneObject> m_Camera;
  float MaxYDist = 0.5f;
  float distance = 0.6f;
  bool rotate = true;
  engine::Ref<engine::SceneObject> toRotate;
  engine::Ref<engine::SceneObject> base;
  float LookAtOffsetX = 0;
  float speedMultiplier = 2;
  float AndroidYOffset = 0.25f;
  bool isMobileApp = false;

  // Waits frame after frame and changes nothing; nothing starts it.
  virtual engine::Routine FindAvatar();
  // The height reference: the camera unless a subclass says otherwise.
  virtual void GetBase() { base = m_Camera; }
  virtual void ShowLoading() {}

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void LateUpdate() override;
};
