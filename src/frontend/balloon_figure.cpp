/*
 * Builds a balloon out of coloured boxes and cylinders for one frame. Append turns the pose into a
 * root matrix, hangs the basket, ropes and envelope from it, then chains two further matrices per
 * propeller. Nothing is kept between calls, and the draws are appended to whatever the list
 * already holds.
 */
#include "frontend/balloon_figure.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace frontend {
namespace {

glm::mat4 RotY(float degrees) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0, 1, 0)); }
glm::mat4 RotZ(float degrees) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0, 0, 1)); }
glm::mat4 RotZRadians(float radians) { return glm::rotate(glm::mat4(1.0f), radians, glm::vec3(0, 0, 1)); }
glm::mat4 Move(glm::vec3 by) { return glm::translate(glm::mat4(1.0f), by); }

constexpr glm::vec4 kWicker{0.55f, 0.36f, 0.18f, 1.0f};
constexpr glm::vec4 kRim{0.42f, 0.26f, 0.12f, 1.0f};
constexpr glm::vec4 kRope{0.85f, 0.8f, 0.65f, 1.0f};
constexpr glm::vec4 kEnvelope{0.86f, 0.22f, 0.2f, 1.0f};
constexpr glm::vec4 kBand{0.95f, 0.8f, 0.3f, 1.0f};
constexpr glm::vec4 kMetal{0.35f, 0.37f, 0.4f, 1.0f};

void Add(std::vector<MeshDraw>& out, MeshKind kind, const glm::mat4& at, glm::vec3 size, glm::vec3 offset, glm::vec4 colour) {
  out.push_back({kind, PlacePrimitive(at, size, offset), colour, 0.0f});
}

}  // namespace

void BalloonFigure::Append(const BalloonPose& pose, std::vector<MeshDraw>& out) {
  // Read right to left: the figure rolls about its own z axis, is turned to its heading, then
  // moved. The minus makes a positive bank tip the top toward +x, since a positive turn about z
  // tips it toward -x.
  const glm::mat4 root = Move(pose.position) * RotY(pose.yawDegrees) * RotZ(-pose.bankDegrees);
  // The basket comes up to the runner's waist.
  Add(out, MeshKind::Box, root, {1.3f, 0.85f, 1.3f}, {0.0f, 0.42f, 0.0f}, kWicker);
  // Spans heights 0.82 to 0.94, so it overlaps the basket's top edge at 0.845 and leaves no gap.
  Add(out, MeshKind::Box, root, {1.42f, 0.12f, 1.42f}, {0.0f, 0.88f, 0.0f}, kRim);
  for (float x : {-0.6f, 0.6f})
    for (float z : {-0.6f, 0.6f}) Add(out, MeshKind::Box, root, {0.04f, 2.8f, 0.04f}, {x, 2.3f, z}, kRope);
  // The envelope over it, banded round its middle.
  Add(out, MeshKind::Cylinder, root, {2.6f, 2.2f, 2.6f}, {0.0f, 4.9f, 0.0f}, kEnvelope);
  // Slightly wider than the envelope (2.7 against 2.6), so its surface stands clear instead of
  // fighting for the same depth.
  Add(out, MeshKind::Cylinder, root, {2.7f, 0.3f, 2.7f}, {0.0f, 4.9f, 0.0f}, kBand);
  Add(out, MeshKind::Cylinder, root, {1.8f, 0.5f, 1.8f}, {0.0f, 6.2f, 0.0f}, kEnvelope);
  Add(out, MeshKind::Cylinder, root, {0.9f, 0.5f, 0.9f}, {0.0f, 3.65f, 0.0f}, kEnvelope);
  // A propeller either side of the basket, swivelling with the lean and spinning.
  for (float side : {-1.0f, 1.0f}) {
    const glm::mat4 base = root * Move({side * 0.95f, 0.6f, -0.55f}) * RotY(60.0f * pose.swivel);
    // The minus side points the arm inward: on the right it covers x 0.5 to 1.0 when unswivelled,
    // ending inside the basket wall at 0.65.
    Add(out, MeshKind::Box, base, {0.5f, 0.1f, 0.1f}, {-side * 0.2f, 0.0f, 0.0f}, kMetal);
    // Multiplying by side makes the two blades turn opposite ways.
    const glm::mat4 hub = base * Move({0.0f, 0.0f, -0.15f}) * RotZRadians(pose.propellorSpin * side);
    Add(out, MeshKind::Box, hub, {0.9f, 0.1f, 0.04f}, {0.0f, 0.0f, 0.0f}, kMetal);
  }
}

}  // namespace frontend
