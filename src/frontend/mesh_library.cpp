#include "frontend/mesh_library.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace frontend {
namespace {

void AddTriangle(std::vector<MeshVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  // Counter-clockwise seen from outside in a left-handed, y-up world is clockwise on
  // screen; the normal follows the winding and faces culling is off anyway.
  glm::vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  n = len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
  out.push_back({a, n});
  out.push_back({b, n});
  out.push_back({c, n});
}

void AddQuad(std::vector<MeshVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
  AddTriangle(out, a, b, c);
  AddTriangle(out, a, c, d);
}

// Winding chosen so cross(b - a, c - a) points out of the solid.
std::vector<MeshVertex> BuildBox() {
  std::vector<MeshVertex> out;
  const float h = 0.5f;
  AddQuad(out, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // top
  AddQuad(out, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // bottom
  AddQuad(out, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // front (+z)
  AddQuad(out, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // back
  AddQuad(out, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // right
  AddQuad(out, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});  // left
  return out;
}

std::vector<MeshVertex> BuildRamp() {
  std::vector<MeshVertex> out;
  const float h = 0.5f;
  AddQuad(out, {-h, -h, -h}, {-h, h, h}, {h, h, h}, {h, -h, -h});    // slope
  AddQuad(out, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // bottom
  AddQuad(out, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // high end
  AddTriangle(out, {h, -h, -h}, {h, h, h}, {h, -h, h});              // right side
  AddTriangle(out, {-h, -h, -h}, {-h, -h, h}, {-h, h, h});           // left side
  return out;
}

std::vector<MeshVertex> BuildPlane() {
  std::vector<MeshVertex> out;
  const float h = 0.5f;
  AddQuad(out, {-h, 0.0f, -h}, {-h, 0.0f, h}, {h, 0.0f, h}, {h, 0.0f, -h});
  return out;
}

std::vector<MeshVertex> BuildCylinder() {
  std::vector<MeshVertex> out;
  const int n = MeshLibrary::kCylinderSegments;
  const float r = 0.5f;
  const float h = 0.5f;
  for (int i = 0; i < n; ++i) {
    float a0 = 6.2831853f * static_cast<float>(i) / n;
    float a1 = 6.2831853f * static_cast<float>(i + 1) / n;
    glm::vec3 p0{r * std::sin(a0), 0.0f, r * std::cos(a0)};
    glm::vec3 p1{r * std::sin(a1), 0.0f, r * std::cos(a1)};
    glm::vec3 up{0.0f, h, 0.0f};
    // The side gets smooth normals, so a coin reads as round.
    glm::vec3 n0 = glm::normalize(p0);
    glm::vec3 n1 = glm::normalize(p1);
    out.push_back({p0 - up, n0});
    out.push_back({p0 + up, n0});
    out.push_back({p1 + up, n1});
    out.push_back({p0 - up, n0});
    out.push_back({p1 + up, n1});
    out.push_back({p1 - up, n1});
    AddTriangle(out, up, p0 + up, p1 + up);
    AddTriangle(out, -up, p1 - up, p0 - up);
  }
  return out;
}

}  // namespace

MeshKind MeshKindFromName(const std::string& name) {
  if (name == "ramp") return MeshKind::Ramp;
  if (name == "plane") return MeshKind::Plane;
  if (name == "cylinder") return MeshKind::Cylinder;
  return MeshKind::Box;
}

glm::mat4 PlacePrimitive(const glm::mat4& parent, const glm::vec3& size, const glm::vec3& offset) {
  // A flat decal has no thickness; a sliver keeps its normals computable.
  auto thick = [](float v) { return std::abs(v) < 1e-4f ? 1e-4f : v; };
  glm::mat4 local(1.0f);
  local[0][0] = thick(size.x);
  local[1][1] = thick(size.y);
  local[2][2] = thick(size.z);
  local[3] = glm::vec4(offset, 1.0f);
  return parent * local;
}

std::vector<MeshVertex> MeshLibrary::Build(MeshKind kind) {
  switch (kind) {
    case MeshKind::Ramp: return BuildRamp();
    case MeshKind::Plane: return BuildPlane();
    case MeshKind::Cylinder: return BuildCylinder();
    default: return BuildBox();
  }
}

}  // namespace frontend
