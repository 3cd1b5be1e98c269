/*
 * Pins down the conventions of the vector, quaternion and angle helpers: which way each rotation
 * turns, in what order the axes apply, and how angles wrap. The vector and Euler cases go through
 * ExpectNear. Rotations are compared by the angle between two quaternions, because different Euler
 * triples can name the same rotation. The later tests cover clamping and inputs with no natural
 * answer, such as a zero vector.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math.h"

namespace engine {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Math, RightIsUpCrossForwardAndYawTurnsForwardToRight) {
  ExpectNear(Cross(kUp, kForward), kRight);
  ExpectNear(Rotate(EulerToQuat({0, 90, 0}), kForward), kRight);
  // Positive pitch looks down, positive roll tips the up vector toward -x.
  ExpectNear(Rotate(EulerToQuat({90, 0, 0}), kForward), -kUp);
  ExpectNear(Rotate(EulerToQuat({0, 0, 90}), kUp), -kRight);
  // Roll applies first, then pitch, then yaw.
  const Vector3 e{30, 45, 60};
  const Quaternion composed = AngleAxis(e.y, kUp) * AngleAxis(e.x, kRight) * AngleAxis(e.z, kForward);
  // The probe vector has three different non-zero components, so a swapped axis or a wrong order
  // shows up in the result.
  ExpectNear(Rotate(EulerToQuat(e), {0.3f, -0.2f, 1.0f}), Rotate(composed, {0.3f, -0.2f, 1.0f}));
}

TEST(Math, EulerRoundTripsThroughQuaternions) {
  const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 90, 0}, {45, 270, 180}, {80, 10, 5}, {0, 180, 0}};
  for (const Vector3& e : cases) {
    const Quaternion q = EulerToQuat(e);
    const Vector3 back = QuatToEuler(q);
    EXPECT_LT(Angle(q, EulerToQuat(back)), 0.01f) << e.x << " " << e.y << " " << e.z;
  }
  // Angles come back wrapped into positive degrees, so a pitch of -10 reads as 350.
  ExpectNear(QuatToEuler(EulerToQuat({-10, 0, 0})), {350, 0, 0}, 1e-3f);
}

TEST(Math, AnglesTakeTheShortWay) {
  EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(DeltaAngle(0, 180), 180);
  // The result is not wrapped: 350 + 20 * 0.5 gives 360 and, in the next line, 10 - 20 * 0.5 gives
  // 0.
  EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(LerpAngle(10, 350, 0.5f), 0);
  EXPECT_FLOAT_EQ(LerpAngle(0, 90, 2.0f), 90);  // clamped
  EXPECT_NEAR(SignedAngle(kForward, kRight, kUp), 90, 1e-3f);
  EXPECT_NEAR(SignedAngle(kForward, -kRight, kUp), -90, 1e-3f);
  const Quaternion a = EulerToQuat({0, 350, 0}), b = EulerToQuat({0, 10, 0});
  EXPECT_NEAR(QuatToEuler(Slerp(a, b, 0.5f)).y, 0.0f, 1e-3f);
}

TEST(Math, ScalarHelpersAndDegenerateInput) {
  EXPECT_EQ(Sign(0.0f), 1.0f);
  EXPECT_EQ(Sign(-2.0f), -1.0f);
  EXPECT_EQ(Lerp(0, 10, 1.5f), 10);
  EXPECT_EQ(LerpUnclamped(0, 10, 1.5f), 15);
  // Equal ends would divide by zero; the answer is 0 instead.
  EXPECT_EQ(InverseLerp(2, 2, 5), 0);
  EXPECT_EQ(InverseLerp(0, 10, 2.5f), 0.25f);
  EXPECT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_EQ(MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  EXPECT_EQ(Clamp01(-1), 0);
  const Vector3 zero = Normalized(Vector3(0.0f));
  EXPECT_EQ(zero, Vector3(0.0f));
  EXPECT_FALSE(std::isnan(zero.x));
  ExpectNear(Normalized({0, 0, 5}), kForward);
  ExpectNear(MoveTowards(Vector3(0.0f), {0, 0, 10}, 4), {0, 0, 4});
}

TEST(Math, LookRotationPointsForwardAndRoundTrips) {
  // The last two directions are parallel to kUp, where the cross product that would give the right
  // axis vanishes.
  const Vector3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-0.3f, 0.2f, 0.9f}, {0, 1, 0}, {0, -1, 0}};
  for (const Vector3& d : directions) {
    const Quaternion q = LookRotation(d, kUp);
    ExpectNear(Rotate(q, kForward), Normalized(d));
    EXPECT_FALSE(std::isnan(q.w));
    // The rotation's own forward and up give the rotation back.
    EXPECT_LT(Angle(LookRotation(Rotate(q, kForward), Rotate(q, kUp)), q), 0.05f);
  }
  EXPECT_EQ(LookRotation(Vector3(0.0f)), IdentityQuat());
}

}  // namespace
}  // namespace engine
