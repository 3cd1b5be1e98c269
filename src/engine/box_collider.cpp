/*
 * Turns a box given in its object's local space into an oriented world-space box for physics.
 */
#include "engine/box_collider.h"

#include "engine/game_object.h"
#include "engine/json_fields.h"

namespace engine {

WorldShape BoxCollider::ComputeWorldShape() const {
  const Transform& t = transform();
  const Quaternion rotation = t.rotation();
  const Vector3 scale = glm::abs(t.lossyScale());
  WorldShape shape;
  shape.kind = WorldShape::Kind::Box;
  shape.center = t.TransformPoint(center);
  shape.axes[0] = engine::Rotate(rotation, kRight);
  shape.axes[1] = engine::Rotate(rotation, kUp);
  shape.axes[2] = engine::Rotate(rotation, kForward);
  // Absolute values keep mirrored objects from giving negative extents. Size (2, 1, 1) at scale
  // (3, 1, 1) gives (3, 0.5, 0.5); the length of that reaches the corners, so the bounding sphere
  // holds the box at any rotation.
  shape.halfExtents = glm::abs(size) * scale * 0.5f;
  shape.boundingRadius = glm::length(shape.halfExtents);
  return shape;
}

void BoxCollider::ReadFields(const Json& fields) {
  Collider::ReadFields(fields);
  size = JsonFields::Vec3(fields, "size", size);
}

void BoxCollider::WriteFields(Json& fields) const {
  Collider::WriteFields(fields);
  fields["size"] = JsonFields::Array(size);
}

}  // namespace engine
