#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Angle and rotation helpers of the chase camera. Left-handed, y up, z forward; Euler
// angles in degrees with yaw +90 turning +z into +x and positive pitch looking down.
namespace camera_math {

// Into (-180, 180].
float NormalizeAngle(float degrees);
// Interpolates the short way round; t clamped to [0, 1].
float LerpAngle(float from, float to, float t);
// From `from` to `to` about `axis`, in degrees, after both are flattened onto the plane of
// the axis; 0 when either flattens to nothing.
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
// Unit length, or zero for a (near) zero vector; never NaN.
glm::vec3 SafeNormalize(const glm::vec3& v);
glm::quat Euler(float pitch, float yaw, float roll = 0.0f);
// Looking along `forward` with up near `up`; `fallback` when forward is (near) zero.
glm::quat LookRotation(const glm::vec3& forward, const glm::quat& fallback, const glm::vec3& up = {0.0f, 1.0f, 0.0f});
bool IsFinite(const glm::vec3& v);
bool IsFinite(const glm::quat& q);

}  // namespace camera_math
