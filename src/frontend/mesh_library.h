#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "frontend/draw_list.h"

namespace frontend {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

// Unit primitives centred on the origin, spanning -0.5..0.5 on each axis they fill, as
// triangle lists with outward normals. A ramp rises along +z; a plane lies flat facing up;
// a cylinder stands along y.
class MeshLibrary {
 public:
  static constexpr int kCylinderSegments = 16;

  static std::vector<MeshVertex> Build(MeshKind kind);
};

}  // namespace frontend
