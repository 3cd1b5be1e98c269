#pragma once

#include <string_view>

// What the scenery triggers a ride passes do to the world: the balloon's fog and pale sky, and
// the dark sky under the catacombs, faded in and out by the set's sky. They act whenever the
// runner meets them.
class BalloonScenery {
 public:
  static constexpr std::string_view kFogStart = "balloonfogstart";
  static constexpr std::string_view kFogEnd = "balloonfogend";
  static constexpr std::string_view kCatacombsSkyStart = "CatacombsSkyboxStart";
  static constexpr std::string_view kCatacombsSkyEnd = "CatacombsSkyboxEnd";
  static constexpr float kCatacombsFade = 0.5f;

  // False when the tag is none of the four.
  bool OnTag(std::string_view tag);
  // Clear sky, no balloon fog (a run's start).
  void Reset();
};
