#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/material.h"
#include "engine/render_settings.h"

namespace engine {

// Everything the front-end draws with that is not a scene object: materials by name,
// global shader parameters and the render settings.
class RenderState {
 public:
  // The material of that name, created (white, no parameters) on first use.
  Material& GetMaterial(std::string_view name);
  Material* FindMaterial(std::string_view name) const;

  void SetGlobalFloat(std::string_view key, float value);
  float GetGlobalFloat(std::string_view key, float fallback = 0.0f) const;
  void SetGlobalColor(std::string_view key, const Color& value);
  Color GetGlobalColor(std::string_view key, const Color& fallback = Color(0.0f)) const;

  RenderSettings& settings() { return settings_; }
  void Reset();

 private:
  std::unordered_map<std::string, std::unique_ptr<Material>> materials_;
  std::unordered_map<std::string, float> globalFloats_;
  std::unordered_map<std::string, Color> globalColors_;
  RenderSettings settings_;
};

// Global shader parameters ("_AMultiplier"), shared by every material.
class Shader {
 public:
  static void SetGlobalFloat(std::string_view key, float value);
  static float GetGlobalFloat(std::string_view key, float fallback = 0.0f);
  static void SetGlobalColor(std::string_view key, const Color& value);
  static Color GetGlobalColor(std::string_view key, const Color& fallback = Color(0.0f));
};

}  // namespace engine
