/*
 * Scalar, vector and rotation helpers on top of glm, none of which keep state. Angles go in and
 * out in degrees and are converted only around the trigonometric calls. Repeat and DeltaAngle
 * carry the angle functions, while AngleAxis and Rotate carry the Euler conversions. Several
 * helpers return a fixed result for degenerate input, such as a zero axis, instead of dividing by
 * zero.
 */
#include "engine/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kEpsilon = 1e-6f;

// fmod keeps the sign of its first operand, so -90 stays -90 until 360 is added to give 270. The
// second test catches a tiny negative value that rounds to exactly 360 in that addition.
float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  if (wrapped >= 360.0f) wrapped -= 360.0f;
  return wrapped;
}
}  // namespace

float Clamp(float value, float lo, float hi) { return value < lo ? lo : (value > hi ? hi : value); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  // Returns the target itself once it is within reach, so steps never overshoot: from 0 to 10 by 3
  // goes 3, 6, 9, 10.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Repeat(float t, float length) {
  if (length <= 0.0f) return 0.0f;
  // floor rounds downwards, so negative input wraps too: -30 with length 360 gives -30 + 360 =
  // 330. The clamp removes rounding errors at both ends.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Folds a sawtooth of twice the length into a triangle: with length 3, t = 4 gives 3 - |4 - 3| =
// 2.
float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

// From 350 to 10, -340 wraps to 20. From 10 to 350, 340 exceeds 180 and becomes -20.
float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // Aims at current + delta to go the short way round, so the result can leave [0, 360): from 350
  // towards 10 by 15 gives 365.
  return MoveTowards(current, current + delta, maxDelta);
}

bool Approximately(float a, float b) {
  // The tolerance is absolute (1e-6) up to magnitude 1 and grows with the values above that:
  // around 1000 it is 0.001.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
Color Lerp(const Color& a, const Color& b, float t) { return a + (b - a) * Clamp01(t); }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
  const Vector3 delta = target - current;
  const float distance = glm::length(delta);
  // The kEpsilon test keeps the division below away from a near-zero distance even when
  // maxDistance is smaller still.
  if (distance <= maxDistance || distance < kEpsilon) return target;
  return current + delta / distance * maxDistance;
}

Vector3 Normalized(const Vector3& v) {
  const float length = glm::length(v);
  // The negated comparison also sends a NaN length to the zero vector, which a plain <= would let
  // through.
  if (!(length > 1e-5f)) return Vector3(0.0f);
  return v / length;
}

float Magnitude(const Vector3& v) { return glm::length(v); }
float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
float Distance(const Vector3& a, const Vector3& b) { return glm::length(b - a); }
Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  const float sqr = glm::dot(planeNormal, planeNormal);
  if (sqr < kEpsilon) return v;
  // Dividing by the squared length lets planeNormal have any length. A near-zero normal defines no
  // plane, so v comes back unchanged above.
  return v - planeNormal * (glm::dot(v, planeNormal) / sqr);
}

float Angle(const Vector3& from, const Vector3& to) {
  const float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the quotient just past 1, where acos would return NaN.
  return std::acos(Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  // Parallel or opposite directions with a zero cross product count as positive, because Sign(0)
  // is +1.
  return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  const Vector3 unit = Normalized(axis);
  // The exact comparison works because Normalized returns exactly zero for an axis that is too
  // short.
  if (SqrMagnitude(unit) == 0.0f) return IdentityQuat();
  return glm::angleAxis(degrees * kDeg2Rad, unit);
}

Quaternion EulerToQuat(const Vector3& e) {
  return AngleAxis(e.y, kUp) * AngleAxis(e.x, kRight) * AngleAxis(e.z, kForward);
}

// Reads the angles off the rotated axes: f.y is -sin(pitch), f.x and f.z carry the yaw, and the y
// parts of right and up carry the roll. Wrapping turns a pitch of -30 into 330.
Vector3 QuatToEuler(const Quaternion& q) {
  const Vector3 f = Rotate(q, kForward);
  const Vector3 r = Rotate(q, kRight);
  const Vector3 u = Rotate(q, kUp);
  const float pitch = std::asin(Clamp(-f.y, -1.0f, 1.0f));
  float yaw = 0.0f;
  float roll = 0.0f;
  // Near vertical, f.x and f.z shrink towards zero and no longer give a usable yaw, so the other
  // branch takes it from the right axis.
  if (std::fabs(f.y) < 0.99999f) {
    yaw = std::atan2(f.x, f.z);
    roll = std::atan2(r.y, u.y);
  } else {
    // Looking straight up or down: roll folds into yaw.
    yaw = std::atan2(-r.z, r.x);
  }
  return Vector3(WrapDegrees(pitch * kRad2Deg), WrapDegrees(yaw * kRad2Deg), WrapDegrees(roll * kRad2Deg));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = Normalized(forward);
  if (SqrMagnitude(f) == 0.0f) return IdentityQuat();
  Vector3 r = Normalized(glm::cross(up, f));
  if (SqrMagnitude(r) == 0.0f) {
    // Up parallel to forward: any perpendicular right will do, keep it stable.
    r = Normalized(glm::cross(std::fabs(f.y) < 0.9f ? kUp : kForward, f));
    if (SqrMagnitude(r) == 0.0f) r = kRight;
  }
  const Vector3 u = glm::cross(f, r);
  // glm matrices are built from columns, so these are the images of the x, y and z axes in that
  // order.
  glm::mat3 basis(r, u, f);
  return glm::normalize(glm::quat_cast(basis));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, so the absolute value picks the smaller angle. The min keeps
  // acos within its domain.
  const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  return d > 1.0f - kEpsilon ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, this interpolates by 1/3. The early return above
  // prevents a division by zero.
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }

}  // namespace engine
