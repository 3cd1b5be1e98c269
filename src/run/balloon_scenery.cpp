/*
 * Turns four trigger tags into changes of the shared fog settings and of the current sky's tint.
 * The tags come in start and end pairs, and the object keeps no state of its own, so everything it
 * does lives in those two shared objects.
 */
#include "run/balloon_scenery.h"

#include "engine/render_settings.h"
#include "track/skybox_materials.h"

namespace {

const engine::Color kBalloonFog{0.745f, 0.957f, 0.98f, 1.0f};
constexpr float kBalloonFogDensity = 0.015f;
constexpr float kBalloonSkyTint = 0.3f;

}  // namespace

bool BalloonScenery::OnTag(std::string_view tag) {
  engine::RenderSettings& fog = engine::RenderSettings::Current();
  // A set without a sky object keeps its sky as it is.
  SkyboxMaterials* sky = SkyboxMaterials::Current();
  if (tag == kFogStart) {
    fog.fog = true;
    fog.fogDensity = kBalloonFogDensity;
    fog.fogStartDistance = 5.0f;
    fog.fogEndDistance = 100.0f;
    fog.fogColor = kBalloonFog;
    if (sky != nullptr) sky->SetTintValue(kBalloonSkyTint);
  } else if (tag == kFogEnd) {
    // The fog switch stays on; the end tag only takes the density to 0 and moves the start
    // distance out to 99.
    fog.fogDensity = 0.0f;
    fog.fogStartDistance = 99.0f;
    fog.fogEndDistance = 100.0f;
    if (sky != nullptr) sky->SetTintValue(0.0f);
  } else if (tag == kCatacombsSkyStart) {
    if (sky != nullptr) {
      // The colour is set before the fade begins, so the tint that fades in is already black.
      sky->SetTintColorToBlack();
      sky->FadeInTint(kCatacombsFade, 1.0f);
    }
  } else if (tag == kCatacombsSkyEnd) {
    if (sky != nullptr) {
      sky->ResetToOriginalTintColor();
      sky->FadeOutTint(kCatacombsFade);
    }
  } else {
    return false;
  }
  return true;
}

void BalloonScenery::Reset() {
  SkyboxMaterials* sky = SkyboxMaterials::Current();
  if (sky == nullptr) return;
  // Both fade flags are dropped as well as the tint, since a run can restart in the middle of a
  // catacombs fade.
  sky->fadingIn = sky->fadingOut = false;
  sky->ResetToOriginalTintColor();
  sky->SetTintValue(0.0f);
}
