#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "frontend/draw_list.h"

namespace frontend {

// How the runner stands this frame; the figure is posed from it, nothing is remembered.
struct RunnerPose {
  glm::vec3 position{0.0f};  // between the feet
  float yawDegrees = 0.0f;   // 0 faces +z
  float runPhase = 0.0f;     // radians; one stride per 2 pi
  bool jumping = false;
  bool sliding = false;
  bool dead = false;
  bool riding = false;       // standing in the balloon's basket
  bool panicking = false;    // in the basket, arms thrown up
  float lean = 0.0f;         // -1 full left .. 1 full right
  glm::vec4 tint{1.0f};      // the run fades the runner in from black
  float scale = 1.0f;
};

// An articulated figure of boxes: torso, head, two arms and two two-part legs whose joints
// swing with the stride, tuck on a jump, lie back on a slide and tilt with the lean.
class RunnerFigure {
 public:
  struct Palette {
    glm::vec4 body{0.85f, 0.33f, 0.16f, 1.0f};
    glm::vec4 limbs{0.25f, 0.22f, 0.35f, 1.0f};
    glm::vec4 skin{0.95f, 0.78f, 0.62f, 1.0f};
  };

  static constexpr int kParts = 10;

  // Appends kParts boxes.
  static void Append(const RunnerPose& pose, const Palette& palette, std::vector<MeshDraw>& out);
  static Palette ChaserPalette();
};

}  // namespace frontend
