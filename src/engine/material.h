#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math.h"

namespace engine {

// A named material with float and colour parameters ("_Color", "_Alpha", ...), the facts a
// renderer needs for fades and tints.
class Material {
 public:
  explicit Material(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  const std::string& shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }

  void SetFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  bool HasFloat(std::string_view key) const;
  void SetColor(std::string_view key, const Color& value);
  Color GetColor(std::string_view key, const Color& fallback = Color(1.0f)) const;
  bool HasColor(std::string_view key) const;
  // The main colour ("_Color").
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& value) { SetColor("_Color", value); }

 private:
  std::string name_;
  std::string shader_;
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, Color>> colors_;
};

}  // namespace engine
