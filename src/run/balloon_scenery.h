#pragma once

#include <string_view>

#include "engine/math.h"

// What the scenery triggers a ride passes do to the world: the balloon's fog and pale sky, and
// the dark sky under the catacombs, faded in and out. They act whenever the runner meets them.
class BalloonScenery {
 public:
  static constexpr std::string_view kFogStart = "balloonfogstart";
  static constexpr std::string_view kFogEnd = "balloonfogend";
  static constexpr std::string_view kCatacombsSkyStart = "CatacombsSkyboxStart";
  static constexpr std::string_view kCatacombsSkyEnd = "CatacombsSkyboxEnd";

  // False when the tag is none of the four.
  bool OnTag(std::string_view tag);
  // The sky tint's fades.
  void Step(float dt);
  // Clear sky, no balloon fog (a run's start).
  void Reset();

  void FadeInTint(float seconds, float to);
  void FadeOutTint(float seconds);
  float SkyTint() const { return tint_; }

 private:
  void SetTint(float tint);

  float tint_ = 0.0f;
  float fadeFrom_ = 0.0f, fadeTo_ = 0.0f;
  float fadeTime_ = 0.0f, fadeLength_ = 0.0f;
  bool fading_ = false;
  engine::Color skyColourAtStart_{1.0f};
  bool skyColourRead_ = false;
};
