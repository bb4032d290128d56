#include <gtest/gtest.h>

#include "engine/math/mathf.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(VectorTest, LeftHandedAxesAndApproximateEquality) {
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
  EXPECT_TRUE((Vector3{0, 1.000001f, 0} == Vector3::up()));
  EXPECT_FALSE((Vector3{0, 1.001f, 0} == Vector3::up()));
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 2), (Vector3{10, 0, 0}));
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, -1), Vector3::zero());
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90, 1e-4);
  EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
}

// Each rotation worked out by hand with the rotation matrices about one axis at a time.
struct RotationCase {
  const char* name;
  Vector3 euler;
  Vector3 input;
  Vector3 expected;
};

class EulerRotation : public testing::TestWithParam<RotationCase> {};

TEST_P(EulerRotation, TurnsTheVectorAsWorkedOut) {
  const RotationCase& c = GetParam();
  ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EulerRotation,
    testing::Values(RotationCase{"YawTurnsForwardToRight", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
                    RotationCase{"PitchDownTurnsForwardDown", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                    RotationCase{"RollTurnsRightToUp", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
                    // Pitch before yaw: forward goes down first, and the yaw leaves straight down alone.
                    RotationCase{"PitchIsAppliedBeforeYaw", {90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
                    // Roll first: up goes left, then the yaw turns left into forward.
                    RotationCase{"RollIsAppliedBeforeYaw", {0, 90, 90}, {0, 1, 0}, {0, 0, 1}},
                    RotationCase{"NegativeYawTurnsForwardToLeft", {0, -90, 0}, {0, 0, 1}, {-1, 0, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(QuaternionTest, EulerAnglesReadBackInZeroTo360) {
  ExpectNear(Quaternion::Euler(-30, 400, 10).eulerAngles(), {330, 40, 10}, 1e-3f);
  ExpectNear(Quaternion::Euler(0, 0, 0).eulerAngles(), {0, 0, 0});
  ExpectNear(Quaternion::Euler(0, 180, 0).eulerAngles(), {0, 180, 0}, 1e-3f);
  // Straight down: yaw and roll share an axis, so the read-back puts it all on yaw.
  Quaternion down = Quaternion::Euler(90, 30, 0);
  ExpectNear(Quaternion::Euler(down.eulerAngles()) * Vector3::right(), down * Vector3::right());
}

TEST(QuaternionTest, LookRotationFacesTheDirectionWithUpKept) {
  EXPECT_EQ(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0));
  ExpectNear(Quaternion::LookRotation(Vector3::back()).eulerAngles(), {0, 180, 0}, 1e-3f);
  ExpectNear(Quaternion::LookRotation({1, 0, 1}).eulerAngles(), {0, 45, 0}, 1e-3f);
  // Looking 45 degrees down ahead is a pitch of 45.
  ExpectNear(Quaternion::LookRotation({0, -1, 1}).eulerAngles(), {45, 0, 0}, 1e-3f);
  // Forward along the up vector: still faces it.
  ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(QuaternionTest, AngleAxisInverseProductAndSlerp) {
  EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::up()), Quaternion::Euler(0, 90, 0));
  Quaternion q = Quaternion::Euler(10, 20, 30);
  EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity());
  // a * b turns by b first.
  ExpectNear((Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0)) * Vector3::forward(), {0, -1, 0});
  EXPECT_EQ(Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f), Quaternion::Euler(0, 45, 0));
  EXPECT_EQ(Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 2), Quaternion::Euler(0, 90, 0));
  // The short way round: from 350 to 10 passes 0.
  EXPECT_EQ(Quaternion::Slerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.5f), Quaternion::identity());
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90, 1e-3);
  ExpectNear(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()) * Vector3::forward(), Vector3::back());
}

TEST(MatrixTest, TransformsPointsAndInvertsBack) {
  Matrix4x4 trs = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  // Scaled to (2,0,0), turned to (0,0,-2), moved by (1,2,3).
  ExpectNear(trs.MultiplyPoint3x4({1, 0, 0}), {1, 2, 1});
  ExpectNear(trs.MultiplyVector({1, 0, 0}), {0, 0, -2});
  ExpectNear(trs.AffineInverse().MultiplyPoint3x4({1, 2, 1}), {1, 0, 0});
  ExpectNear(trs.inverse().MultiplyPoint3x4({1, 2, 1}), {1, 0, 0});
  ExpectNear((Matrix4x4::Translate({1, 0, 0}) * Matrix4x4::Scale({3, 3, 3})).MultiplyPoint({1, 1, 1}), {4, 3, 3});
}

TEST(MatrixTest, PerspectiveMapsNearAndFarToTheDepthRange) {
  Matrix4x4 p = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -0.3f}).z, -1, 1e-4);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -1000}).z, 1, 1e-4);
  // The top of the view at half the field of view.
  EXPECT_NEAR(p.MultiplyPoint({0, std::tan(30 * Mathf::Deg2Rad) * 5, -5}).y, 1, 1e-4);
}

TEST(MathfTest, AnglesWrapTheShortWay) {
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
}

}  // namespace
}  // namespace engine
