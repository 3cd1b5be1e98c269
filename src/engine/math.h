#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// One convention for the whole game: left-handed, x right, y up, z forward.
// right = cross(up, forward); Euler angles are degrees (x pitch, y yaw, z roll) applied
// roll first, then pitch, then yaw (q = yaw * pitch * roll), so yaw +90 turns +z into +x.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;
using Color = glm::vec4;  // RGBA in [0, 1]

inline constexpr Vector3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

inline Quaternion IdentityQuat() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

float Clamp(float value, float lo, float hi);
float Clamp01(float value);
// +1 for zero and positive values, -1 for negative ones.
float Sign(float value);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
// 0 when a == b (no division by zero).
float InverseLerp(float a, float b, float value);
float MoveTowards(float current, float target, float maxDelta);
// Wraps into [0, length).
float Repeat(float t, float length);
float PingPong(float t, float length);
// Shortest signed difference in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Interpolates angles in degrees the short way round.
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
bool Approximately(float a, float b);

Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
// Unit vector, or the zero vector for (near) zero input; never NaN.
Vector3 Normalized(const Vector3& v);
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
float Dot(const Vector3& a, const Vector3& b);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
// Unsigned angle in degrees between two directions (0 when either is zero).
float Angle(const Vector3& from, const Vector3& to);
// Angle in degrees from `from` to `to`, positive when turning clockwise seen from the tip of `axis`.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
Color Lerp(const Color& a, const Color& b, float t);

Quaternion EulerToQuat(const Vector3& eulerDegrees);
// Euler degrees in [0, 360) for each axis; inverse of EulerToQuat.
Vector3 QuatToEuler(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible;
// identity for a zero forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped, short way
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);
Vector3 Rotate(const Quaternion& q, const Vector3& v);

}  // namespace engine
