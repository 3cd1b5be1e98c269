/*
 * Sets the colour and amount of the sky material's tint, and fades the amount a frame at a time
 * through Step. The amount is not kept here but read back from the material, so a SetTintValue in
 * mid-fade moves the point the fade goes on from. A fade in goes first: a fade out asked for
 * meanwhile keeps its flag and starts on a later step.
 */
#include "track/skybox_materials.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/json_fields.h"
#include "engine/material.h"
#include "engine/render_state.h"
#include "engine/time.h"

engine::Material& SkyboxMaterials::Sky() const { return engine::Engine::Shared().render().GetMaterial(kSkyMaterial); }

void SkyboxMaterials::Start() { originalTintColor = Sky().GetColor("_Color", originalTintColor); }

void SkyboxMaterials::OnEnable() { current_ = this; }

void SkyboxMaterials::OnDisable() {
  // When another sky has been enabled since, it keeps its place as the current one.
  if (current_ == this) current_ = nullptr;
}

void SkyboxMaterials::SetTintValue(float tintValue) { Sky().SetFloat("_TintValue", tintValue); }

float SkyboxMaterials::GetTintValue() const { return Sky().GetFloat("_TintValue", 0.0f); }

void SkyboxMaterials::SetTintColorToWhite() { Sky().SetColor("_Color", engine::Color(1.0f, 1.0f, 1.0f, 1.0f)); }

void SkyboxMaterials::SetTintColorToBlack() { Sky().SetColor("_Color", engine::Color(0.0f, 0.0f, 0.0f, 1.0f)); }

void SkyboxMaterials::ResetToOriginalTintColor() { Sky().SetColor("_Color", originalTintColor); }

void SkyboxMaterials::FadeInTint(float time, float maxValue) {
  tintFadeInTime = time;
  fadeInMaxValue = maxValue;
  fadingIn = true;
  // A fade out that is running or waiting is dropped.
  fadingOut = false;
  SetTintValue(0.0f);
  // A fade of no length arrives at once.
  if (!(time > 0.0f)) Step(0.0f);
}

void SkyboxMaterials::FadeOutTint(float time) {
  tintFadeOutTime = time;
  fadingOut = true;
  // While a fade in runs, even a fade out of no length waits, as Step would only advance the fade
  // in.
  if (!(time > 0.0f) && !fadingIn) Step(0.0f);
}

void SkyboxMaterials::Update() { Step(engine::Time::Current().deltaTime()); }

void SkyboxMaterials::Step(float dt) {
  if (fadingIn) {
    // The step does not depend on fadeInMaxValue: with tintFadeInTime 0.5, a frame of 0.1 seconds
    // adds 0.2.
    const float value = tintFadeInTime > 0.0f ? GetTintValue() + dt / tintFadeInTime : fadeInMaxValue;
    if (value >= fadeInMaxValue) fadingIn = false;
    SetTintValue(std::min(value, fadeInMaxValue));
    return;
  }
  if (!fadingOut) return;
  const float value = tintFadeOutTime > 0.0f ? GetTintValue() - dt / tintFadeOutTime : 0.0f;
  if (value <= 0.0f) fadingOut = false;
  SetTintValue(std::max(value, 0.0f));
}

void SkyboxMaterials::ReadFields(const engine::Json& fields) {
  using engine::JsonFields;
  tintFadeInTime = JsonFields::Float(fields, "tintFadeInTime", tintFadeInTime);
  tintFadeOutTime = JsonFields::Float(fields, "tintFadeOutTime", tintFadeOutTime);
}

void SkyboxMaterials::WriteFields(engine::Json& fields) const {
  using engine::JsonFields;
  fields["tintFadeInTime"] = JsonFields::Number(tintFadeInTime);
  fields["tintFadeOutTime"] = JsonFields::Number(tintFadeOutTime);
}
