/*
 * Builds a perspective camera's left-handed matrices, with depth from 0 to 1, and maps points
 * between world and viewport. Cameras join the shared scene's list on waking and leave it when
 * destroyed, and the main camera is searched for in that list on each call. The way to the
 * viewport uses the matrices, while the way back works from the field of view and aspect directly,
 * so a change to one must be matched in the other.
 */
#include "engine/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"
#include "engine/json_fields.h"

namespace engine {

// Gives null when no camera qualifies.
Camera* Camera::main() {
  for (Camera* camera : Engine::Shared().scene().cameras()) {
    if (!camera->IsDestroyed() && camera->isActiveAndEnabled() && camera->gameObject().CompareTag("MainCamera"))
      return camera;
  }
  return nullptr;
}

void Camera::Awake() { Engine::Shared().scene().AddCamera(*this); }
void Camera::OnDestroy() { Engine::Shared().scene().RemoveCamera(*this); }

Matrix4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  return glm::lookAtLH(t.position(), t.position() + t.forward(), t.up());
}

Matrix4 Camera::ProjectionMatrix() const {
  return glm::perspectiveLH_ZO(fieldOfView * kDeg2Rad, aspect, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector4 view = ViewMatrix() * Vector4(world, 1.0f);
  const Vector4 clip = ProjectionMatrix() * view;
  // In the camera's own plane w is 0 and the division has no result, so the view's middle is
  // returned.
  if (clip.w == 0.0f) return Vector3(0.5f, 0.5f, view.z);
  // Maps -1..1 to 0..1: clip x 3 with w 6 gives 0.75. Behind the camera w is negative and x and y
  // come out mirrored, so callers need to look at z too.
  return Vector3(clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, view.z);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  // Half the view's height at that depth: 60 degrees at depth 10 gives about 5.77, and 16:9 makes
  // the half width about 10.26.
  const float halfHeight = std::tan(fieldOfView * kDeg2Rad * 0.5f) * viewport.z;
  const float halfWidth = halfHeight * aspect;
  const Vector3 local((viewport.x * 2.0f - 1.0f) * halfWidth, (viewport.y * 2.0f - 1.0f) * halfHeight, viewport.z);
  const Transform& t = transform();
  return t.position() + engine::Rotate(t.rotation(), local);
}

bool Camera::CanSee(const Vector3& world) const {
  const Vector3 v = WorldToViewportPoint(world);
  // The depth test also rules out points behind the camera whose mirrored x and y land inside the
  // view.
  return v.z >= nearClipPlane && v.z <= farClipPlane && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
}

void Camera::ReadFields(const Json& fields) {
  fieldOfView = JsonFields::Float(fields, "fieldOfView", fieldOfView);
  nearClipPlane = JsonFields::Float(fields, "nearClipPlane", nearClipPlane);
  farClipPlane = JsonFields::Float(fields, "farClipPlane", farClipPlane);
  aspect = JsonFields::Float(fields, "aspect", aspect);
  backgroundColor = JsonFields::Rgba(fields, "backgroundColor", backgroundColor);
  cullingMask = JsonFields::Int(fields, "cullingMask", cullingMask);
  depth = JsonFields::Float(fields, "depth", depth);
}

void Camera::WriteFields(Json& fields) const {
  fields["fieldOfView"] = JsonFields::Number(fieldOfView);
  fields["nearClipPlane"] = JsonFields::Number(nearClipPlane);
  fields["farClipPlane"] = JsonFields::Number(farClipPlane);
  fields["aspect"] = JsonFields::Number(aspect);
  fields["backgroundColor"] = JsonFields::Array(backgroundColor);
  fields["cullingMask"] = cullingMask;
  fields["depth"] = JsonFields::Number(depth);
}

}  // namespace engine
