#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace frontend {

// What the window shows once the runner is dead: the chase camera holds where it was, and
// the view rises a little and turns to the runner, so a fall into water or a crash into a
// bar is seen rather than the empty track (or sky) ahead.
class DeathView {
 public:
  static constexpr float kRiseMetres = 1.6f;
  static constexpr float kTurnPerSecond = 4.0f;
  // Where on the runner the view looks: about its chest.
  static constexpr float kLookHeight = 0.8f;

  // The shown eye and turn for this frame: `eye` and `rotation` are where the chase camera
  // is; `runner` is the runner's position.
  void Follow(glm::vec3 eye, glm::quat rotation, glm::vec3 runner, float dt);
  // Back to showing the chase camera as it is (a new run, a save-me).
  void Release() { active_ = false; }

  bool Active() const { return active_; }
  glm::vec3 Eye() const { return eye_; }
  glm::quat Rotation() const { return rotation_; }

 private:
  bool active_ = false;
  float seconds_ = 0.0f;
  glm::vec3 eye_{0.0f};
  glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace frontend
