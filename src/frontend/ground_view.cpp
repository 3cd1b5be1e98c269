#include "frontend/ground_view.h"

#include <algorithm>
#include <cmath>

namespace frontend {

void GroundView::Follow(float trackHeight, float dt) {
  const float target = trackHeight - kBelowTrack;
  if (!placed_ || !std::isfinite(height_)) {
    placed_ = true;
    height_ = target;
    return;
  }
  const float k = 1.0f - std::exp(-std::max(dt, 0.0f) * 3.0f / kFollowSeconds);
  height_ += (target - height_) * k;
}

void GroundView::Apply(ViewSettings& view) const {
  view.ground.shown = placed_;
  view.ground.height = height_;
}

glm::vec4 GroundView::GrassUnder(glm::vec4 horizon) {
  // Meadow green lit by the sky: a pale sky gives a bright land, a dusk sky a dark one.
  const float light = std::clamp((horizon.r + horizon.g + horizon.b) / 3.0f, 0.15f, 1.0f);
  const glm::vec3 grass{0.42f, 0.56f, 0.3f};
  const glm::vec3 tinted = glm::mix(grass, glm::vec3(horizon), 0.18f) * (0.45f + 0.6f * light);
  return {glm::clamp(tinted, 0.0f, 1.0f), 1.0f};
}

bool GroundView::Shadow(glm::vec3 feet, float trackHeight, MeshDraw& out) {
  const float above = feet.y - trackHeight;
  if (!std::isfinite(above) || above < -0.5f || above > kShadowFadeHeight) return false;
  const float share = 1.0f - std::clamp(above, 0.0f, kShadowFadeHeight) / kShadowFadeHeight;
  const float width = kShadowWidth * (0.6f + 0.4f * share);
  out.kind = MeshKind::Cylinder;
  // Just over the track's surface, so the disc never flickers into the road.
  out.model = PlacePrimitive(glm::mat4(1.0f), {width, 0.01f, width * 1.15f},
                             {feet.x, trackHeight + 0.025f, feet.z});
  out.color = {0.0f, 0.0f, 0.0f, kShadowAlpha * share};
  out.emissive = 1.0f;
  return true;
}

}  // namespace frontend
