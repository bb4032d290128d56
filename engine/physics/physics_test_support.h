// Shared by the physics tests: an engine on a stepped clock and objects with colliders placed in it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "testing/engine_harness.h"

namespace engine::physics_test {

// Where a test object stands. The constructor is not explicit, so a test can write {{0, 2, 5}}:
// the inner braces are the position, while rotation and scale keep their defaults.
struct Pose {
  Pose(Vector3 p = {}, Quaternion r = {}, Vector3 s = Vector3::one()) : position(p), rotation(r), scale(s) {}
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

class PhysicsTest : public ::testing::Test {
 public:
  SceneObject& Place(const std::string& name, const Pose& pose) {
    SceneObject& object = harness.scene().CreateObject(name);
    object.transform().SetLocalPosition(pose.position);
    object.transform().SetLocalRotation(pose.rotation);
    object.transform().SetLocalScale(pose.scale);
    return object;
  }
  template <class T>
  T& Add(const std::string& name, const Pose& pose) {
    // The pose is set before the component is added, so a collider never starts out at the default
    // place.
    return Place(name, pose).AddComponent<T>();
  }

  // The test framework builds a new fixture for each test, so no objects carry over between tests.
  testing_support::EngineHarness harness;
};

// Compares each component on its own, so a failure names the axis that is off.
inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace engine::physics_test
