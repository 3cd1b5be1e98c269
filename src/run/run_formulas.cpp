#include "run/run_formulas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace RunFormulas {

float ScoredDistance(float dt, float moved) {
  if (!(dt > std::numeric_limits<float>::denorm_min())) return 0.0f;
  constexpr float kFrame = 1.0f / 60.0f;
  const float perFrame = (moved / dt) * kFrame;
  return (dt / kFrame) * perFrame * perFrame * 4.5f;
}

float ChaseTargetDistance(const ChaseInputs& in) {
  float d = 2.5f;
  if (in.deathByMonkeyTime > 0.0f) {
    d = in.stumbleKillTimer / (2.0f * in.deathByMonkeyTime) * 46.0f - 23.0f;
    if (d < 2.5f) {
      d = 2.5f;
    } else if (d > in.deathByMonkeyTime) {
      d = 10.0f;
    }
  }
  if (in.inCatacombs) d = 2.5f;
  if (in.sliding) {
    d += 1.0f;
  } else if (in.justTurned) {
    d += 5.0f;
  } else if (in.boosting) {
    d += 8.0f;
  }
  if (in.eaten) d = 0.0f;
  return d;
}

float StepFollowDistance(float current, float target, float dt) {
  const float step = 10.0f * std::max(dt, 0.0f);
  if (std::fabs(target - current) <= step) return target;
  return current + (target > current ? step : -step);
}

float AccelerationForPercent(float velocityPercent, const float (&bands)[4]) {
  if (velocityPercent < 0.5f) return bands[0];
  if (velocityPercent <= 0.65f) return bands[1];
  if (velocityPercent <= 0.85f) return bands[2];
  return bands[3];
}

float SlideDurationFor(float speed, float factor) { return std::min(speed * factor, 0.75f); }

int NextResurrectionCost(int cost) {
  if (cost < 1) return 1;
  if (cost > std::numeric_limits<int>::max() / 2) return std::numeric_limits<int>::max();
  return cost * 2;
}

}  // namespace RunFormulas
