/*
 * Turns a node's local control points into world positions and sizes them by the distance to the
 * linked neighbours. Connect must come before normalizing, which does nothing on a side without a
 * neighbour.
 */
#include "track/layout_spline_node.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace {

glm::vec3 Rescaled(const glm::vec3& v, float length) {
  const float current = glm::length(v);
  // A zero vector has no direction to keep and is returned as it is, which avoids dividing by
  // zero.
  return current > 0.0f ? v * (length / current) : v;
}

}  // namespace

glm::vec3 LayoutSplineNode::ToWorld(const glm::vec3& local) const {
  const float yaw = glm::radians(yawDegrees);
  const float c = std::cos(yaw);
  const float s = std::sin(yaw);
  // Left-handed, y up: a heading turns +z toward +x.
  return position + glm::vec3(local.x * c + local.z * s, local.y, -local.x * s + local.z * c);
}

glm::vec3 LayoutSplineNode::NextPos() const { return ToWorld(cpNext); }
glm::vec3 LayoutSplineNode::LastPos() const { return ToWorld(cpLast); }

void LayoutSplineNode::NormalizeFront() {
  // A neighbour 9.42 units away gives a control point of length about 3.
  if (next != nullptr) cpNext = Rescaled(cpNext, glm::length(next->position - position) / std::numbers::pi_v<float>);
}

void LayoutSplineNode::NormalizeBack() {
  if (last != nullptr) cpLast = Rescaled(cpLast, glm::length(last->position - position) / std::numbers::pi_v<float>);
}

void LayoutSplineNode::Connect(LayoutSplineNode* following) {
  next = following;
  if (following != nullptr) following->last = this;
}
