// Shared by the VR tests: an engine on a stepped clock, solid boxes to aim at, and the static state reset.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/math/vector3.h"
#include "engine/physics/box_collider.h"
#include "engine/world/camera.h"
#include "testing/engine_harness.h"
#include "vr/controls/joystick_input_controller.h"
#include "vr/controls/pointer_select_controller.h"
#include "vr/controls/teleport_controller.h"
#include "vr/controls/walk_controller.h"
#include "vr/first_person/first_person_commons_controller.h"
#include "vr/first_person/first_person_pointer.h"

namespace vr_test {

using engine::Vector3;

// Compares each axis by itself with an absolute tolerance, and goes on after a failure, so one run
// names every axis that is off. Results built up over many frames may need a wider tolerance than
// the default.
inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// Base of the VR test cases: one fresh engine per case, with helpers that put objects into its
// scene. The shared static state is reset on both sides of a case, so no case depends on which one
// ran before it.
class VrTest : public ::testing::Test {
 public:
  // The static flags and events outlive scenes; every case starts from the program's start values.
  static void ResetStatics() {
    using namespace KestrionCommons::Vr;
    Controls::TeleportController::SetDisabled(false);
    Controls::TeleportController::OnTeleport.RemoveAllListeners();
    Controls::TeleportController::OnSnapTeleport.RemoveAllListeners();
    Controls::TeleportController::OnStartTeleport.RemoveAllListeners();
    Controls::WalkController::SetDisabled(false);
    // Goes through the addresses, so the listeners are removed from the events themselves and not
    // from copies.
    for (auto* event : {&Controls::WalkController::WalkForward, &Controls::WalkController::WalkBackwards,
                        &Controls::WalkController::StrafeLeft, &Controls::WalkController::StrafeRight}) {
      event->RemoveAllListeners();
    }
    Controls::JoystickInputController::OnBackPressed.RemoveAllListeners();
    Controls::JoystickInputController::OnStartPressed.RemoveAllListeners();
    Controls::PointerSelectController::Selected.RemoveAllListeners();
    FirstPerson::FirstPersonCommonsController::SetDisabled(false);
    FirstPerson::FirstPersonCommonsController::OnSnapTeleport.RemoveAllListeners();
    // A selection left over from an earlier case would otherwise be picked up by the first Update
    // of a script that reads the pointer.
    FirstPerson::FirstPersonPointer::selectedObject.Reset();
    FirstPerson::FirstPersonPointer::Selected.RemoveAllListeners();
  }

 protected:
  VrTest() { ResetStatics(); }
  // This body runs before the members are destroyed, so listeners and the selection are dropped
  // while the harness and its objects still exist.
  ~VrTest() override { ResetStatics(); }

  // The scene owns the object; the reference is for use within the case. Without a position the
  // object sits at the origin.
  engine::SceneObject& Object(const std::string& name, Vector3 position = {}) {
    engine::SceneObject& object = harness.scene().CreateObject(name);
    object.transform().SetPosition(position);
    return object;
  }
  // A solid box around `center`.
  engine::SceneObject& Box(const std::string& name, Vector3 center, Vector3 size) {
    engine::SceneObject& object = Object(name, center);
    // The size is the full extent around the centre: a box 1 high centred at y = -0.5 has its top
    // at y = 0, as the floor needs.
    object.AddComponent<engine::BoxCollider>().size = size;
    return object;
  }
  // The floor: its top face is the plane y = 0.
  engine::SceneObject& Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }
  // Gets a position and the tag but no collider, so a case that has to aim at it must add one.
  engine::SceneObject& SnapPoint(const std::string& name, Vector3 position) {
    engine::SceneObject& point = Object(name, position);
    point.tag = "TeleportSnap";
    return point;
  }
  // The main camera at `position`, looking along `forward`.
  engine::Camera& MainCamera(Vector3 position, Vector3 forward = Vector3::forward()) {
    // The tag on this object is what marks the camera as the main one, so a case should create
    // just one.
    engine::SceneObject& head = Object("Head", position);
    head.tag = engine::Camera::kMainCameraTag;
    head.transform().SetForward(forward);
    return head.AddComponent<engine::Camera>();
  }

  // Destroyed after the members of derived fixtures, so the plain pointers they keep into the
  // scene do not outlive it.
  testing_support::EngineHarness harness;
};

}  // namespace vr_test
