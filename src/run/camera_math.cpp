/*
 * Stateless angle and rotation helpers that answer degenerate input with a defined value.
 * SafeNormalize returns an exact zero vector for anything it can't scale, and SignedAngle and
 * LookRotation test for that by equality.
 */
#include "run/camera_math.h"

#include <algorithm>
#include <cmath>

namespace camera_math {
namespace {
constexpr float kTiny = 1e-6f;
}

float NormalizeAngle(float degrees) {
  if (!std::isfinite(degrees)) return 0.0f;
  // fmod keeps the sign, leaving a value between -360 and 360 that one turn brings into range: 270
  // becomes -90, and -180 becomes 180.
  float a = std::fmod(degrees, 360.0f);
  if (a <= -180.0f) a += 360.0f;
  if (a > 180.0f) a -= 360.0f;
  return a;
}

float LerpAngle(float from, float to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // From 350 to 10 the difference of -340 becomes 20, so halfway is 360; the result is not wrapped
  // back.
  return from + NormalizeAngle(to - from) * t;
}

glm::vec3 SafeNormalize(const glm::vec3& v) {
  float len = glm::length(v);
  if (!std::isfinite(len) || len < kTiny) return glm::vec3(0.0f);
  return v / len;
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
  glm::vec3 n = SafeNormalize(axis);
  glm::vec3 a = SafeNormalize(from - n * glm::dot(from, n));
  glm::vec3 b = SafeNormalize(to - n * glm::dot(to, n));
  if (a == glm::vec3(0.0f) || b == glm::vec3(0.0f) || n == glm::vec3(0.0f)) return 0.0f;
  float sine = glm::dot(n, glm::cross(a, b));
  float cosine = glm::dot(a, b);
  // atan2 gives the sign as well as the size: about +y, turning from +z to +x is +90.
  return glm::degrees(std::atan2(sine, cosine));
}

glm::quat Euler(float pitch, float yaw, float roll) {
  glm::quat qy = glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f));
  glm::quat qx = glm::angleAxis(glm::radians(pitch), glm::vec3(1.0f, 0.0f, 0.0f));
  glm::quat qz = glm::angleAxis(glm::radians(roll), glm::vec3(0.0f, 0.0f, 1.0f));
  // Applied to a vector from right to left: roll first, then pitch, then yaw.
  return qy * qx * qz;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::quat& fallback, const glm::vec3& up) {
  glm::vec3 f = SafeNormalize(forward);
  if (f == glm::vec3(0.0f)) return fallback;
  glm::vec3 r = SafeNormalize(glm::cross(up, f));
  // Looking straight along up leaves no sideways direction, so -z stands in as the up vector.
  if (r == glm::vec3(0.0f)) r = SafeNormalize(glm::cross(glm::vec3(0.0f, 0.0f, -1.0f), f));
  if (r == glm::vec3(0.0f)) return fallback;
  glm::vec3 u = glm::cross(f, r);
  // The columns are right, up and forward, so the rotation takes +z onto the wanted direction.
  glm::quat q = glm::quat_cast(glm::mat3(r, u, f));
  return IsFinite(q) ? glm::normalize(q) : fallback;
}

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const glm::quat& q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

}  // namespace camera_math
