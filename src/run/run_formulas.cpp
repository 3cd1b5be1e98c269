/*
 * Pure arithmetic for scoring, the chase, speed, slides, prices and the balloon ride. Nothing is
 * stored here: callers pass the current value in and keep the result for the next frame. For the
 * basket, the side speed from `StepBalloonSideSpeed` is what `StepBalloonOffset` and
 * `StepBalloonBank` take as their velocity.
 */
#include "run/run_formulas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace RunFormulas {

float ScoredDistance(float dt, float moved) {
  // Written as a negated comparison so that a NaN `dt` is turned away along with zero and
  // negatives, before the division below.
  if (!(dt > std::numeric_limits<float>::denorm_min())) return 0.0f;
  constexpr float kFrame = 1.0f / 60.0f;
  const float perFrame = (moved / dt) * kFrame;
  // At 12 m/s a 1/60 s frame moves 0.2 m and scores 1 x 0.04 x 4.5 = 0.18. A 1/30 s frame moves
  // 0.4 m and scores 0.36, so the frame rate does not change the total.
  return (dt / kFrame) * perFrame * perFrame * 4.5f;
}

float ChaseTargetDistance(const ChaseInputs& in) {
  float d = 2.5f;
  if (in.deathByMonkeyTime > 0.0f) {
    // With `deathByMonkeyTime` at 10, a timer of 12 gives 27.6 - 23 = 4.6 m, a timer of 10 gives 0
    // and is raised to 2.5, and 15 gives 11.5 and is held at 10.
    d = in.stumbleKillTimer / (2.0f * in.deathByMonkeyTime) * 46.0f - 23.0f;
    if (d < 2.5f) {
      d = 2.5f;
    } else if (d > in.deathByMonkeyTime) {
      d = 10.0f;
    }
  }
  if (in.inCatacombs) d = 2.5f;
  // Only the first matching case adds its distance: sliding during a boost adds 1, not 8. These
  // come after the catacombs reset, so they still apply there.
  if (in.sliding) {
    d += 1.0f;
  } else if (in.justTurned) {
    d += 5.0f;
  } else if (in.boosting) {
    d += 8.0f;
  }
  // Must stay last, so that being eaten overrides every distance above.
  if (in.eaten) d = 0.0f;
  return d;
}

float StepFollowDistance(float current, float target, float dt) {
  const float step = 10.0f * std::max(dt, 0.0f);
  // Landing exactly on the target prevents jitter around it. With dt 0.02 the step is 0.2, so 5.0
  // heading for 2.5 becomes 4.8.
  if (std::fabs(target - current) <= step) return target;
  return current + (target > current ? step : -step);
}

float AccelerationForPercent(float velocityPercent, const float (&bands)[4]) {
  // Exactly 0.5 already belongs to the second band, while the other two limits belong to the band
  // below them.
  if (velocityPercent < 0.5f) return bands[0];
  if (velocityPercent <= 0.65f) return bands[1];
  if (velocityPercent <= 0.85f) return bands[2];
  return bands[3];
}

float SlideDurationFor(float speed, float factor) { return std::min(speed * factor, 0.75f); }

int NextResurrectionCost(int cost) {
  if (cost < 1) return 1;
  // Tested before doubling, because signed overflow is undefined. A cost below 1 restarts at 1.
  if (cost > std::numeric_limits<int>::max() / 2) return std::numeric_limits<int>::max();
  return cost * 2;
}

}  // namespace RunFormulas

namespace {

// The basket's reach either side of the path, and how its sideways speed follows the tilt.
constexpr float kBalloonEdge = 5.5f;
constexpr float kMaxBalloonTilt = 4.0f;
constexpr float kMaxBalloonSideSpeed = 11.0f;
constexpr float kBalloonSideAccel = 250.0f;
constexpr float kBalloonRecentreAccel = 375.0f;
// Allowed speed per metre left to the edge, so the limit starts to bite 11 / 5 = 2.2 m before it.
constexpr float kBalloonEdgeSlowing = 5.0f;
constexpr float kMaxBalloonBank = 30.0f;
constexpr float kBalloonBankRate = 3.0f;
constexpr float kLeavingSpeedCap = 15.0f;
constexpr float kLeavingSlowdown = 0.925f;

float MoveTowards(float from, float to, float maxStep) {
  if (std::fabs(to - from) <= maxStep) return to;
  return from + std::copysign(maxStep, to - from);
}

}  // namespace

float RunFormulas::BalloonTargetSideSpeed(float tilt) {
  const float x = std::clamp(tilt, -kMaxBalloonTilt, kMaxBalloonTilt);
  if (x == 0.0f) return 0.0f;
  // The root is taken of the magnitude and the sign put back: a tilt of -2.25 gives -1.5 x 5.5 =
  // -8.25 m/s.
  return std::copysign(std::sqrt(std::fabs(x)), x) * 0.5f * kMaxBalloonSideSpeed;
}

float RunFormulas::BalloonLeavingSpeed(float speedBeforeBalloon) {
  return speedBeforeBalloon > kLeavingSpeedCap ? speedBeforeBalloon * kLeavingSlowdown : speedBeforeBalloon;
}

float RunFormulas::StepBalloonSideSpeed(float velocity, float offset, float tilt, bool recentre, float dt) {
  // The target speed is the negated offset, so 3 m right of the middle asks for -3 m/s and the
  // basket slows as it gets closer. The edge limits below are skipped.
  if (recentre) return MoveTowards(velocity, -offset, kBalloonRecentreAccel * dt);
  velocity = MoveTowards(velocity, BalloonTargetSideSpeed(tilt), kBalloonSideAccel * dt);
  const float lo = std::clamp((-kBalloonEdge - offset) * kBalloonEdgeSlowing, -kMaxBalloonSideSpeed, kMaxBalloonSideSpeed);
  // At offset 4.5 the outward limit is 1 x 5 = 5 m/s; at the edge it is 0, while moving back
  // inward stays possible.
  const float hi = std::clamp((kBalloonEdge - offset) * kBalloonEdgeSlowing, -kMaxBalloonSideSpeed, kMaxBalloonSideSpeed);
  return std::clamp(velocity, lo, hi);
}

float RunFormulas::StepBalloonOffset(float offset, float velocity, float dt) {
  return std::clamp(offset + velocity * dt, -kBalloonEdge, kBalloonEdge);
}

float RunFormulas::StepBalloonBank(float bank, float velocity, float dt) {
  const float target = velocity * kMaxBalloonBank / kMaxBalloonSideSpeed;
  // Clamping the share to 1 keeps a long frame from overshooting: from 1/3 s on, the bank lands on
  // its target.
  return bank + (target - bank) * std::clamp(dt * kBalloonBankRate, 0.0f, 1.0f);
}

