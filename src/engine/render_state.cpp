/*
 * Keeps the materials, global shader values and render settings of the running engine in one
 * RenderState. The static functions of Shader and RenderSettings::Current forward to the instance
 * behind Engine::Shared().render(), so callers need no pointer to it. Values are stored under
 * string keys and stay until overwritten or until Reset.
 */
#include "engine/render_state.h"

#include "engine/engine.h"

namespace engine {

RenderSettings& RenderSettings::Current() { return Engine::Shared().render().settings(); }

Material& RenderState::GetMaterial(std::string_view name) {
  const std::string key(name);
  auto it = materials_.find(key);
  // The map holds pointers, so a returned reference stays good when later inserts rehash the
  // table; Reset ends it.
  if (it == materials_.end()) it = materials_.emplace(key, std::make_unique<Material>(key)).first;
  return *it->second;
}

Material* RenderState::FindMaterial(std::string_view name) const {
  const auto it = materials_.find(std::string(name));
  return it == materials_.end() ? nullptr : it->second.get();
}

void RenderState::SetGlobalFloat(std::string_view key, float value) { globalFloats_[std::string(key)] = value; }

float RenderState::GetGlobalFloat(std::string_view key, float fallback) const {
  const auto it = globalFloats_.find(std::string(key));
  // A miss does not create an entry, and a stored 0 comes back as 0, not as the fallback.
  return it == globalFloats_.end() ? fallback : it->second;
}

void RenderState::SetGlobalColor(std::string_view key, const Color& value) { globalColors_[std::string(key)] = value; }

Color RenderState::GetGlobalColor(std::string_view key, const Color& fallback) const {
  const auto it = globalColors_.find(std::string(key));
  return it == globalColors_.end() ? fallback : it->second;
}

void RenderState::Reset() {
  materials_.clear();
  globalFloats_.clear();
  globalColors_.clear();
  // Assigned in place, so references from settings() stay valid and now read the defaults, such as
  // fog off.
  settings_ = RenderSettings();
}

void Shader::SetGlobalFloat(std::string_view key, float value) { Engine::Shared().render().SetGlobalFloat(key, value); }
float Shader::GetGlobalFloat(std::string_view key, float fallback) {
  return Engine::Shared().render().GetGlobalFloat(key, fallback);
}
void Shader::SetGlobalColor(std::string_view key, const Color& value) {
  Engine::Shared().render().SetGlobalColor(key, value);
}
Color Shader::GetGlobalColor(std::string_view key, const Color& fallback) {
  return Engine::Shared().render().GetGlobalColor(key, fallback);
}

}  // namespace engine
