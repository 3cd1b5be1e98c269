#pragma once

#include "engine/collider.h"

namespace engine {

// Radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  WorldShape ComputeWorldShape() const override;
  void ReadFields(const Json& fields) override;
  void WriteFields(Json& fields) const override;
};

}  // namespace engine
