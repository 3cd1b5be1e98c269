/*
 * Eases the view from the chase camera's pose up and round to the dead runner, starting afresh
 * after each Release.
 */
#include "frontend/death_view.h"

#include <algorithm>
#include <cmath>

namespace frontend {
namespace {

// The turn that looks along `forward` (+z forward, y up), as the chase camera builds it.
glm::quat LookAlong(glm::vec3 forward, glm::quat fallback) {
  const float length = glm::length(forward);
  // Written negated so that a NaN length also takes the fallback.
  if (!(length > 1e-5f)) return fallback;
  forward /= length;
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  // Looking nearly straight up or down, the cross product with y would vanish, so another up is
  // borrowed.
  if (std::abs(glm::dot(forward, up)) > 0.999f) up = fallback * glm::vec3(0.0f, 0.0f, 1.0f);
  const glm::vec3 right = glm::normalize(glm::cross(up, forward));
  const glm::vec3 trueUp = glm::cross(forward, right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

}  // namespace

void DeathView::Follow(glm::vec3 eye, glm::quat rotation, glm::vec3 runner, float dt) {
  if (!active_) {
    active_ = true;
    seconds_ = 0.0f;
    rotation_ = rotation;
  }
  seconds_ += std::max(dt, 0.0f);
  const float rise = std::min(1.0f, seconds_);
  // Eases out over one second: at 0.5 s the factor is 0.75, a rise of 1.2 m.
  eye_ = eye + glm::vec3(0.0f, kRiseMetres * (rise * (2.0f - rise)), 0.0f);
  const glm::quat look = LookAlong(runner + glm::vec3(0.0f, kLookHeight, 0.0f) - eye_, rotation_);
  // Exponential, so the turn's pace doesn't depend on frame rate.
  const float k = 1.0f - std::exp(-std::max(dt, 0.0f) * kTurnPerSecond);
  rotation_ = glm::normalize(glm::slerp(rotation_, look, k));
}

}  // namespace frontend
