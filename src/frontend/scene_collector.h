#pragma once

#include <vector>

#include "frontend/draw_list.h"

namespace engine {
class Engine;
class GameObject;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace frontend {

// Reads what the engine's scene holds into a draw list: the main camera, fog and ambient
// light, the global brightness "_AMultiplier", the sky material's colours and tint, the
// land's colour (the sky's "_GroundColor", else grass under its horizon), and every mesh
// renderer the engine reports visible, coloured by its material ("_Color", and "_Alpha"
// for the fade materials; "_Emission" lets a material glow past the sun's shading), and
// every live particle as a blended square facing the eye.
class SceneCollector {
 public:
  static constexpr const char* kSkyMaterial = "Sky";

  void Collect(engine::Engine& engine, DrawList& list);

 private:
  void Walk(engine::GameObject& object, DrawList& list);
  void AppendParticles(const engine::ParticleSystem& system, DrawList& list) const;

  std::vector<engine::MeshRenderer*> renderers_;
  std::vector<engine::ParticleSystem*> systems_;
  glm::mat4 facing_{1.0f};
};

}  // namespace frontend
