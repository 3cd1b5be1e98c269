#include "run/env_progress_estimate.h"

#include <algorithm>
#include <cmath>

void EnvProgressEstimate::Start(float distance, float estimate) {
  from_ = distance;
  span_ = estimate;
  base_ = shown_ = 0.0f;
}

void EnvProgressEstimate::Revise(float distance, float remaining) {
  base_ = Fraction(distance);
  from_ = distance;
  span_ = remaining;
}

float EnvProgressEstimate::Fraction(float distance) {
  // No number for the way left holds the bar; no way left fills it.
  float fraction = shown_;
  if (std::isfinite(span_) && std::isfinite(distance)) {
    const float covered = std::max(0.0f, distance - from_);
    fraction = span_ > 0.0f ? base_ + (1.0f - base_) * std::min(1.0f, covered / span_) : 1.0f;
  }
  shown_ = std::clamp(fraction, shown_, 1.0f);
  return shown_;
}
