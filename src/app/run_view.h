#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "frontend/death_view.h"
#include "frontend/draw_list.h"
#include "frontend/ground_view.h"
#include "frontend/runner_figure.h"

namespace game {
class HeadlessDriver;
}
class GamePlayer;

// What a window draws of a run beside the engine's scene: the ground under the track, the
// eye the scene is seen from (the chase camera's, held on a dead runner) and the runner's
// figure with its shadow, in the balloon's basket while it rides. Whatever plays the run (a
// player's window session, a replayed autopilot session) steps it after each run frame.
class RunView {
 public:
  // The keyframes the figure is posed from.
  void Load() { clips_.Load(); }
  // Where the run stands before its first frame.
  void Start(game::HeadlessDriver& driver);
  // After one run frame of `dt` seconds.
  void Follow(game::HeadlessDriver& driver, float dt);
  // The eye the scene is seen from, as of the last frame.
  glm::vec3 Eye() const { return eye_; }
  glm::quat EyeRotation() const { return eyeRotation_; }
  // The ground into the view, the runner (its shadow, its basket) into the meshes.
  void Append(game::HeadlessDriver& driver, frontend::DrawList& list);

 private:
  void FollowEye(game::HeadlessDriver& driver, float dt);
  void DrawBasket(const GamePlayer& p, frontend::RunnerPose& pose, frontend::DrawList& list);

  frontend::GroundView ground_;
  frontend::DeathView deathView_;
  frontend::RunnerClips clips_;
  float trackHeight_ = 0.0f;
  float runPhase_ = 0.0f;
  glm::vec3 eye_{0.0f};
  glm::quat eyeRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};
