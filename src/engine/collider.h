#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

// A collider's shape in world space, as the physics step tests it.
struct WorldShape {
  enum class Kind { Sphere, Box, Capsule };
  Kind kind = Kind::Sphere;
  Vector3 center{0.0f};
  float radius = 0.0f;              // sphere and capsule
  Vector3 axes[3] = {kRight, kUp, kForward};  // box: unit axes
  Vector3 halfExtents{0.0f};        // box
  Vector3 a{0.0f}, b{0.0f};         // capsule segment ends
  float boundingRadius = 0.0f;      // broad phase: sphere around `center`
};

// Base of the trigger volumes. Its layer is its object's layer.
class Collider : public Component {
 public:
  bool isTrigger = false;
  Vector3 center{0.0f};  // local offset

  int layer() const;
  virtual WorldShape ComputeWorldShape() const = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void ReadFields(const Json& fields) override;
  void WriteFields(Json& fields) const override;

 private:
  friend class Physics;
  std::uint64_t registrationOrder_ = 0;  // the physics step tests colliders in this order
};

}  // namespace engine
