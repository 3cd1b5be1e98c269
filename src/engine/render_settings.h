#pragma once

#include "engine/math.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide fog and ambient values.
struct RenderSettings {
  bool fog = false;
  FogMode fogMode = FogMode::Linear;
  float fogDensity = 0.01f;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};

  static RenderSettings& Current();  // the running engine's settings
};

}  // namespace engine
