/*
 * Copies the main camera's world yaw to the object on each update, dropping pitch and roll.
 */
#include "vr/utils/look_at_vr_camera_y.h"

namespace KestrionCommons::Vr::Utils {

void LookAtVrCameraY::Update() {
  if (!mainCamera) return;
  transform().SetRotation(engine::Quaternion::Euler(0, mainCamera->transform().eulerAngles().y, 0));
}

}  // namespace KestrionCommons::Vr::Utils
