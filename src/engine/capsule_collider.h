#pragma once

#include "engine/collider.h"

namespace engine {

// `direction` 0, 1, 2 = local x, y, z axis; `height` includes both caps.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  WorldShape ComputeWorldShape() const override;
  void ReadFields(const Json& fields) override;
  void WriteFields(Json& fields) const override;
};

}  // namespace engine
