/*
 * Turns a local capsule into a world-space segment and radius for physics.
 */
#include "engine/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/json_fields.h"

namespace engine {

WorldShape CapsuleCollider::ComputeWorldShape() const {
  const Transform& t = transform();
  const Vector3 scale = glm::abs(t.lossyScale());
  // Keeps the indexing below in range for any stored direction, without changing the field.
  const int axis = std::clamp(direction, 0, 2);
  const float axisScale = scale[axis];
  // The capsule stays round, so the larger of the two sideways scales sets its radius.
  const float sideScale = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  WorldShape shape;
  shape.kind = WorldShape::Kind::Capsule;
  shape.radius = std::fabs(radius) * sideScale;
  // The height includes both caps, so the radius comes off: height 2 with radius 0.5 leaves 0.5
  // each way. When the caps use up the whole height, the segment shrinks to a point and the
  // capsule is a sphere.
  const float half = std::max(0.0f, std::fabs(height) * axisScale * 0.5f - shape.radius);
  Vector3 localAxis(0.0f);
  localAxis[axis] = 1.0f;
  const Vector3 worldAxis = engine::Rotate(t.rotation(), localAxis);
  shape.center = t.TransformPoint(center);
  shape.a = shape.center - worldAxis * half;
  shape.b = shape.center + worldAxis * half;
  shape.boundingRadius = half + shape.radius;
  return shape;
}

void CapsuleCollider::ReadFields(const Json& fields) {
  Collider::ReadFields(fields);
  radius = JsonFields::Float(fields, "radius", radius);
  height = JsonFields::Float(fields, "height", height);
  direction = JsonFields::Int(fields, "direction", direction);
}

void CapsuleCollider::WriteFields(Json& fields) const {
  Collider::WriteFields(fields);
  fields["radius"] = JsonFields::Number(radius);
  fields["height"] = JsonFields::Number(height);
  fields["direction"] = direction;
}

}  // namespace engine
