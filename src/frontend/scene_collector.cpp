#include "frontend/scene_collector.h"

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/material.h"
#include "engine/mesh_renderer.h"
#include "engine/render_settings.h"
#include "engine/render_state.h"
#include "frontend/ground_view.h"

namespace frontend {
namespace {

constexpr FogKind kFogKinds[] = {FogKind::Linear, FogKind::Exponential, FogKind::ExponentialSquared};

void CollectView(engine::Engine& engine, ViewSettings& view) {
  if (engine::Camera* camera = engine::Camera::main()) {
    view.cameraPosition = camera->transform().position();
    view.cameraRotation = camera->transform().rotation();
    view.fieldOfView = camera->fieldOfView;
    view.nearClip = camera->nearClipPlane;
    view.farClip = camera->farClipPlane;
  }
  engine::RenderState& render = engine.render();
  const engine::RenderSettings& settings = render.settings();
  view.fog.enabled = settings.fog;
  view.fog.kind = kFogKinds[static_cast<int>(settings.fogMode)];
  view.fog.density = settings.fogDensity;
  view.fog.start = settings.fogStartDistance;
  view.fog.end = settings.fogEndDistance;
  view.fog.color = settings.fogColor;
  view.ambient = settings.ambientLight;
  view.brightness = render.GetGlobalFloat("_AMultiplier", view.brightness);
  if (const engine::Material* sky = render.FindMaterial(SceneCollector::kSkyMaterial)) {
    view.skyTop = sky->GetColor("_TopColor", view.skyTop);
    view.skyHorizon = sky->GetColor("_HorizonColor", view.skyHorizon);
    view.skyTintColor = sky->GetColor("_Color", view.skyTintColor);
    view.skyTintValue = sky->GetFloat("_TintValue", view.skyTintValue);
  }
  const engine::Material* sky = render.FindMaterial(SceneCollector::kSkyMaterial);
  const glm::vec4 grass = GroundView::GrassUnder(view.skyHorizon);
  view.ground.color = sky != nullptr ? sky->GetColor("_GroundColor", grass) : grass;
}

}  // namespace

void SceneCollector::Collect(engine::Engine& engine, DrawList& list) {
  CollectView(engine, list.view);
  for (engine::GameObject* root : engine.scene().roots()) {
    if (root) Walk(*root, list);
  }
}

void SceneCollector::Walk(engine::GameObject& object, DrawList& list) {
  if (!object.activeInHierarchy()) return;
  renderers_.clear();
  object.GetComponents<engine::MeshRenderer>(renderers_);
  for (const engine::MeshRenderer* renderer : renderers_) {
    if (!renderer->isVisible()) continue;
    glm::vec4 color = renderer->color;
    float emissive = 0.0f;
    if (!renderer->material.empty()) {
      const engine::Material& material = renderer->sharedMaterial();
      color *= material.GetColor("_Color", glm::vec4(1.0f));
      color.a *= material.GetFloat("_Alpha", 1.0f);
      emissive = material.GetFloat("_Emission", 0.0f);
    }
    MeshDraw draw;
    draw.emissive = emissive;
    draw.kind = MeshKindFromName(renderer->mesh.shape);
    draw.model = PlacePrimitive(object.transform().localToWorldMatrix(), renderer->mesh.size, renderer->mesh.offset);
    draw.color = color;
    list.meshes.push_back(draw);
  }
  for (const engine::Transform* child : object.transform().children()) Walk(child->gameObject(), list);
}

}  // namespace frontend
