/*
 * Checks the geometry handed to the renderer with plain vector arithmetic and no graphics context.
 * It covers the normals of the built-in meshes, the placement of flat primitives, the camera
 * matrices and the body parts of the runner figure.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "frontend/mesh_library.h"
#include "frontend/runner_figure.h"
#include "frontend/view_math.h"

namespace {

TEST(MeshLibrary, EveryPrimitiveHasOutwardUnitNormals) {
  for (frontend::MeshKind kind : {frontend::MeshKind::Box, frontend::MeshKind::Ramp, frontend::MeshKind::Cylinder}) {
    SCOPED_TRACE(static_cast<int>(kind));
    auto vertices = frontend::MeshLibrary::Build(kind);
    ASSERT_FALSE(vertices.empty());
    ASSERT_EQ(vertices.size() % 3, 0u);
    // The average of the vertices lies inside these convex shapes, so a normal that points outward
    // has a positive dot product with the direction from there to its triangle.
    glm::vec3 centre(0.0f);
    for (const auto& v : vertices) centre += v.position;
    centre /= static_cast<float>(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); i += 3) {
      glm::vec3 face = (vertices[i].position + vertices[i + 1].position + vertices[i + 2].position) / 3.0f;
      EXPECT_NEAR(glm::length(vertices[i].normal), 1.0f, 1e-4f);
      EXPECT_GT(glm::dot(vertices[i].normal, face - centre), 0.0f) << "triangle " << i / 3;
    }
  }
  // The plane is checked apart because its centre lies in its own surface, where the dot product
  // above would be zero.
  auto plane = frontend::MeshLibrary::Build(frontend::MeshKind::Plane);
  for (const auto& v : plane) EXPECT_GT(v.normal.y, 0.99f);
}

TEST(MeshLibrary, FlatDecalsKeepFiniteNormals) {
  // The height of 0 is the point of this test: scaling y by exactly 0 would make the matrix
  // singular, and the inverse below would no longer give finite normals.
  glm::mat4 model = frontend::PlacePrimitive(glm::mat4(1.0f), {1.6f, 0.0f, 6.0f}, {0.0f, 0.01f, 0.0f});
  glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
  glm::vec3 up = glm::normalize(normal * glm::vec3(0, 1, 0));
  EXPECT_TRUE(std::isfinite(up.x) && std::isfinite(up.y) && std::isfinite(up.z));
  EXPECT_NEAR(up.y, 1.0f, 1e-4f);
}

TEST(ViewMath, PointsAheadOfTheCameraLandInsideTheClipVolume) {
  // A camera at the origin turned to face +x: +x is ahead, +z is to its left.
  glm::quat facingX = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  // The view is applied first and the projection second, so the product reads from right to left.
  glm::mat4 vp = frontend::ProjectionMatrix(60.0f, 16.0f / 9.0f, 0.3f, 100.0f) * frontend::ViewMatrix({0, 0, 0}, facingX);
  auto ndc = [&](glm::vec3 p) {
    glm::vec4 c = vp * glm::vec4(p, 1.0f);
    return glm::vec3(c) / c.w;
  };
  glm::vec3 ahead = ndc({10, 0, 0});
  EXPECT_NEAR(ahead.x, 0.0f, 1e-4f);
  EXPECT_GT(ahead.z, -1.0f);
  EXPECT_LT(ahead.z, 1.0f);
  EXPECT_LT(ndc({10, 0, 2}).x, 0.0f);  // to the left shows left of centre
  EXPECT_GT(ndc({10, 2, 0}).y, 0.0f);  // up shows up
  // Depth runs from -1 at the near plane, 0.3 ahead, to 1 at the far plane, 100 ahead.
  EXPECT_NEAR(ndc({0.3f, 0, 0}).z, -1.0f, 1e-4f);
  EXPECT_NEAR(ndc({100, 0, 0}).z, 1.0f, 1e-3f);
  // Tested before the divide by w, since dividing by a negative w would mirror the point and could
  // make it look as if it were in front.
  glm::vec4 behind = vp * glm::vec4(-10, 0, 0, 1);
  EXPECT_LT(behind.w, 0.0f);
}

TEST(RunnerFigure, StridesSlidesAndLeansChangeThePose) {
  auto pose = [](auto tweak) {
    frontend::RunnerPose p;
    tweak(p);
    std::vector<frontend::MeshDraw> out;
    frontend::RunnerFigure::Append(p, {}, out);
    return out;
  };
  auto standing = pose([](frontend::RunnerPose&) {});
  ASSERT_EQ(standing.size(), static_cast<std::size_t>(frontend::RunnerFigure::kParts));
  auto midStride = pose([](frontend::RunnerPose& p) { p.runPhase = 1.57f; });
  auto sliding = pose([](frontend::RunnerPose& p) { p.sliding = true; });
  auto leaning = pose([](frontend::RunnerPose& p) { p.lean = 1.0f; });
  // Relies on the order in which Append emits the parts: index 1 is the head, and index 2, used
  // below, is a leg. Column 3 of a model matrix is the part's position.
  auto head = [](const std::vector<frontend::MeshDraw>& parts) { return glm::vec3(parts[1].model[3]); };
  EXPECT_GT(glm::distance(glm::vec3(standing[2].model[3]), glm::vec3(midStride[2].model[3])), 0.05f);  // a leg swung
  EXPECT_LT(head(sliding).y, head(standing).y - 0.4f);  // lying back
  EXPECT_GT(head(leaning).x, head(standing).x + 0.1f);  // leaning right tips toward +x
}

}  // namespace
