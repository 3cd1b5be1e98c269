#pragma once

#include <vector>

#include "frontend/draw_list.h"

namespace engine {
class Engine;
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace frontend {

// Reads what the engine's scene holds into a draw list: the main camera, fog and ambient
// light, the global brightness "_AMultiplier", the sky material's colours and tint, the
// land's colour (the sky's "_GroundColor", else grass under its horizon), and every mesh
// renderer the engine reports visible, coloured by its material ("_Color", and "_Alpha"
// for the fade materials; "_Emission" lets a material glow past the sun's shading).
class SceneCollector {
 public:
  static constexpr const char* kSkyMaterial = "Sky";

  void Collect(engine::Engine& engine, DrawList& list);

 private:
  void Walk(engine::GameObject& object, DrawList& list);

  std::vector<engine::MeshRenderer*> renderers_;
};

}  // namespace frontend
