#pragma once

#include <glm/vec3.hpp>

// One node of a coin curve in an enemy layout (a plain record, unlike the scene's SplineNode): a position, a heading about the vertical
// axis and the two control points in the node's own frame.
class LayoutSplineNode {
 public:
  LayoutSplineNode* next = nullptr;
  LayoutSplineNode* last = nullptr;
  glm::vec3 cpNext{3.0f, 0.0f, 0.0f};
  glm::vec3 cpLast{-3.0f, 0.0f, 0.0f};
  glm::vec3 position{0.0f};
  float yawDegrees = 0.0f;
  bool active = true;

  glm::vec3 Pos() const { return position; }
  glm::vec3 NextPos() const;
  glm::vec3 LastPos() const;
  // Control points a third of the way (over pi) to the neighbour, keeping their direction.
  void NormalizeFront();
  void NormalizeBack();
  void Connect(LayoutSplineNode* following);

 private:
  glm::vec3 ToWorld(const glm::vec3& local) const;
};
