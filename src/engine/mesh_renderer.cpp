/*
 * Gives vertex and triangle counts for the named primitive shapes, and moves a renderer's settings
 * to and from JSON. Both counts come from one table, in which an unknown shape counts as zero.
 * Reading passes the current values as fallbacks and writing leaves out switches that are true, so
 * the two fit together on a freshly made component, whose switches start out true.
 */
#include "engine/mesh_renderer.h"

#include <array>

#include "engine/engine.h"
#include "engine/json_fields.h"

namespace engine {

namespace {
struct ShapeCounts {
  const char* shape;
  int vertices;
  int triangles;
};
// Flat-shaded primitives: every face has its own vertices (normals per face).
constexpr int kSegments = MeshShape::kCylinderSegments;
// The box has 6 faces of 4 vertices and 2 triangles, hence 24 and 12. The ramp has 2 * 3 + 3 * 4 =
// 18 vertices and 2 + 3 * 2 = 8 triangles. With 16 segments the cylinder comes to 68 and 64.
constexpr std::array<ShapeCounts, 4> kShapes{{
    {"box", 24, 12},
    {"ramp", 18, 8},  // a wedge: two triangular sides and three quads
    {"plane", 4, 2},
    {"cylinder", (kSegments + 1) * 2 + (kSegments + 1) * 2, kSegments * 2 + kSegments * 2},
}};

const ShapeCounts* Find(const std::string& shape) {
  for (const auto& entry : kShapes) {
    if (shape == entry.shape) return &entry;
  }
  return nullptr;
}
}  // namespace

int MeshShape::VertexCount() const {
  const ShapeCounts* counts = Find(shape);
  return counts ? counts->vertices : 0;
}

int MeshShape::TriangleCount() const {
  const ShapeCounts* counts = Find(shape);
  return counts ? counts->triangles : 0;
}

bool MeshRenderer::isVisible() const { return visible && isActiveAndEnabled(); }

// Looked up by name on each call, so a new value in material takes effect at the next call.
Material& MeshRenderer::sharedMaterial() const { return Engine::Shared().render().GetMaterial(material); }

void MeshRenderer::ReadFields(const Json& fields) {
  material = JsonFields::String(fields, "material", material);
  color = JsonFields::Rgba(fields, "color", color);
  visible = JsonFields::Bool(fields, "visible", visible);
  castShadows = JsonFields::Bool(fields, "castShadows", castShadows);
  receiveShadows = JsonFields::Bool(fields, "receiveShadows", receiveShadows);
  const auto it = fields.find("mesh");
  // A mesh entry that is not an object is ignored and leaves the whole shape as it was.
  if (it != fields.end() && it->is_object()) {
    mesh.shape = JsonFields::String(*it, "shape", mesh.shape);
    mesh.size = JsonFields::Vec3(*it, "size", mesh.size);
    mesh.offset = JsonFields::Vec3(*it, "offset", mesh.offset);
  }
}

void MeshRenderer::WriteFields(Json& fields) const {
  fields["material"] = material;
  fields["color"] = JsonFields::Array(color);
  fields["mesh"] = Json{{"shape", mesh.shape}, {"size", JsonFields::Array(mesh.size)}, {"offset", JsonFields::Array(mesh.offset)}};
  // Defaults stay out, so authored files round-trip as written.
  if (!visible) fields["visible"] = false;
  if (!castShadows) fields["castShadows"] = false;
  if (!receiveShadows) fields["receiveShadows"] = false;
}

}  // namespace engine
