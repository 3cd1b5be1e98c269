#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Material;

// A primitive mesh: "box" | "ramp" | "plane" | "cylinder", its size and local offset.
struct MeshShape {
  std::string shape = "box";
  Vector3 size{1.0f};
  Vector3 offset{0.0f};

  int VertexCount() const;
  int TriangleCount() const;
  static constexpr int kCylinderSegments = 16;
};

// What the front-end draws for an object. `visible` is the renderer's own show/hide
// switch; isVisible() also needs the component enabled and the object active.
class MeshRenderer : public Component {
 public:
  std::string material;
  Color color{1.0f};
  MeshShape mesh;
  bool visible = true;
  bool castShadows = true;
  bool receiveShadows = true;

  bool isVisible() const;
  // The shared material of that name (created on first use).
  Material& sharedMaterial() const;

  void ReadFields(const Json& fields) override;
  void WriteFields(Json& fields) const override;
};

}  // namespace engine
