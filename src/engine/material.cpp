/*
 * Stores a material's float and colour parameters in two separate lists that are searched from the
 * front. Setters overwrite an entry or append a new one, so a key occurs at most once per list and
 * a search can stop at its first match. The same key may exist as a float and as a colour.
 */
#include "engine/material.h"

namespace engine {

void Material::SetFloat(std::string_view key, float value) {
  for (auto& [name, existing] : floats_) {
    if (name == key) {
      existing = value;
      return;
    }
  }
  floats_.emplace_back(std::string(key), value);
}

// A result equal to the fallback does not show that the key is absent; HasFloat tells the two
// apart.
float Material::GetFloat(std::string_view key, float fallback) const {
  for (const auto& [name, value] : floats_) {
    if (name == key) return value;
  }
  return fallback;
}

bool Material::HasFloat(std::string_view key) const {
  for (const auto& entry : floats_) {
    if (entry.first == key) return true;
  }
  return false;
}

void Material::SetColor(std::string_view key, const Color& value) {
  for (auto& [name, existing] : colors_) {
    if (name == key) {
      existing = value;
      return;
    }
  }
  colors_.emplace_back(std::string(key), value);
}

Color Material::GetColor(std::string_view key, const Color& fallback) const {
  for (const auto& [name, value] : colors_) {
    if (name == key) return value;
  }
  return fallback;
}

bool Material::HasColor(std::string_view key) const {
  for (const auto& entry : colors_) {
    if (entry.first == key) return true;
  }
  return false;
}

}  // namespace engine
