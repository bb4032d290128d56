// Turns an object to the user's heading (yaw only).
#pragma once

#include "engine/core/component.h"
#include "engine/world/camera.h"

namespace KestrionCommons::Vr::Utils {

class LookAtVrCameraY : public engine::Component {
 public:
  engine::Ref<engine::Camera> mainCamera;

 protected:
  void Start() override { mainCamera = engine::Camera::main(); }
  void Update() override;
};

}  // namespace KestrionCommons::Vr::Utils
