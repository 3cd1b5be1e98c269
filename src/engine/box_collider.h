#pragma once

#include "engine/collider.h"

namespace engine {

// An oriented box that turns and scales with its object.
class BoxCollider : public Collider {
 public:
  Vector3 size{1.0f};
  WorldShape ComputeWorldShape() const override;
  void ReadFields(const Json& fields) override;
  void WriteFields(Json& fields) const override;
};

}  // namespace engine
