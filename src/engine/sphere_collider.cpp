/*
 * Builds the sphere's world shape from its transform, and adds the radius to the fields the base
 * collider reads and writes.
 */
#include "engine/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/json_fields.h"

namespace engine {

WorldShape SphereCollider::ComputeWorldShape() const {
  const Transform& t = transform();
  const Vector3 scale = glm::abs(t.lossyScale());
  WorldShape shape;
  shape.kind = WorldShape::Kind::Sphere;
  shape.center = t.TransformPoint(center);
  // The shape stays a sphere under uneven scale: radius 0.5 with scale (1, -3, 2) gives 1.5.
  shape.radius = std::fabs(radius) * std::max({scale.x, scale.y, scale.z});
  shape.boundingRadius = shape.radius;
  return shape;
}

void SphereCollider::ReadFields(const Json& fields) {
  Collider::ReadFields(fields);
  radius = JsonFields::Float(fields, "radius", radius);
}

void SphereCollider::WriteFields(Json& fields) const {
  Collider::WriteFields(fields);
  fields["radius"] = JsonFields::Number(radius);
}

}  // namespace engine
