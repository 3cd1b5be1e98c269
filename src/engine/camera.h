#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

// A perspective camera looking along its object's forward.
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float aspect = 16.0f / 9.0f;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  int cullingMask = -1;
  float depth = 0.0f;

  // The first live camera on an object tagged "MainCamera".
  static Camera* main();

  Matrix4 ViewMatrix() const;
  Matrix4 ProjectionMatrix() const;
  // x, y in [0, 1] across the view, z = distance along the view direction.
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  // Inside the view volume (a point test).
  bool CanSee(const Vector3& world) const;

  void Awake() override;
  void OnDestroy() override;
  void ReadFields(const Json& fields) override;
  void WriteFields(Json& fields) const override;
};

}  // namespace engine
