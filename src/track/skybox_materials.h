#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class Material;
}  // namespace engine

// The sky's tint: a colour laid over the sky ("_Color") by an amount ("_TintValue") of the
// sky's material, set at once or faded in and out. It lives on the set's sky object; the
// scenery triggers (the balloon's pale sky, the catacombs' dark one) tint the sky through it.
class SkyboxMaterials : public engine::Component {
 public:
  static constexpr const char* kSkyMaterial = "Sky";

  // The sky of the world being played; none before a set's sky object came.
  static SkyboxMaterials* Current() { return current_; }

  float tintFadeInTime = 0.5f;
  float tintFadeOutTime = 0.5f;
  float fadeInMaxValue = 1.0f;
  bool fadingIn = false;
  bool fadingOut = false;
  engine::Color originalTintColor{1.0f};

  void SetTintValue(float tintValue);
  float GetTintValue() const;
  void SetTintColorToWhite();
  void SetTintColorToBlack();
  void ResetToOriginalTintColor();
  // From no tint up to `maxValue` over `time` seconds.
  void FadeInTint(float time, float maxValue);
  // Down to no tint over `time` seconds, once a fade in is over.
  void FadeOutTint(float time);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void ReadFields(const engine::Json& fields) override;
  void WriteFields(engine::Json& fields) const override;

  void Step(float dt);

 private:
  engine::Material& Sky() const;

  static inline SkyboxMaterials* current_ = nullptr;
};
