#pragma once

#include <glm/glm.hpp>

#include "frontend/draw_list.h"

namespace frontend {

// The land under the track and the runner's shadow on the track. The ground plane lies a
// little below the track under the runner and follows it up and down hills slowly, so the
// horizon stays steady; its colour comes from the sky (a "_GroundColor" the sky material
// gives, or the horizon's colour turned to grass).
class GroundView {
 public:
  // How far the land lies under the track.
  static constexpr float kBelowTrack = 2.5f;
  // Seconds for the land to catch up most of a change of the track's height.
  static constexpr float kFollowSeconds = 1.5f;
  static constexpr float kShadowWidth = 0.9f;
  static constexpr float kShadowAlpha = 0.38f;
  // A shadow fades out and shrinks over this height above the track.
  static constexpr float kShadowFadeHeight = 3.0f;

  // One frame: the track's height under the runner and the frame's time.
  void Follow(float trackHeight, float dt);
  // Shows the ground in the view at the height it follows (the collector gives its colour).
  void Apply(ViewSettings& view) const;
  // The land's colour under a sky with this horizon.
  static glm::vec4 GrassUnder(glm::vec4 horizon);
  // A dark disc on the track under feet that are `feet` (the runner's position); false when
  // the runner is too high above the track for one.
  static bool Shadow(glm::vec3 feet, float trackHeight, MeshDraw& out);

  float Height() const { return height_; }

 private:
  bool placed_ = false;
  float height_ = 0.0f;
};

}  // namespace frontend
