#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "frontend/draw_list.h"

namespace frontend {

// How the basket flies this frame; the figure is posed from it, nothing is remembered.
struct BalloonPose {
  glm::vec3 position{0.0f};   // the basket's floor, under the runner's feet
  float yawDegrees = 0.0f;    // 0 faces +z
  float bankDegrees = 0.0f;   // + rolls toward +x (the way it sways)
  float propellorSpin = 0.0f; // radians
  float swivel = 0.0f;        // -1 .. 1: the propellers turn with the lean
};

// The balloon of the ride in boxes and cylinders: a wicker basket, four ropes, the envelope
// above and a propeller on each side.
class BalloonFigure {
 public:
  static void Append(const BalloonPose& pose, std::vector<MeshDraw>& out);
};

}  // namespace frontend
