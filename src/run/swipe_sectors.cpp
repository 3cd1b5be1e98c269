/*
 * Turns the line between two touch points into a compass bearing and the bearing into one of four
 * directions.
 */
#include "run/swipe_sectors.h"

#include <cmath>

#include <glm/geometric.hpp>

float MinimumSwipeDistance(float screenDpi) {
  // At 320 dpi the scale is 2, so 50 pixels are needed.
  const float scale = (std::isfinite(screenDpi) && screenDpi > 0.0f) ? screenDpi / kReferenceDpi : 1.0f;
  return kMinSwipePixels * scale;
}

float SwipeBearing(glm::vec2 from, glm::vec2 to) {
  // The two points must differ, since a zero vector cannot be normalized.
  const glm::vec2 u = glm::normalize(to - from);
  // Straight left gives 90 - 180 = -90, which wraps to 270.
  float bearing = (1.57079637f - std::atan2(u.y, u.x)) * kDegreesPerRadian;
  if (bearing < 0.0f) bearing += 360.0f;
  return bearing;
}

SwipeDirection SwipeDirectionForBearing(float bearing, float borderShift) {
  for (const SwipeSector& sector : kSwipeSectors) {
    if (bearing > sector.after + borderShift && bearing <= sector.upTo + borderShift) return sector.direction;
  }
  return SwipeDirection::Up;
}
