/*
 * Flattens the engine's scene into a list of mesh draws plus the view settings they are seen with.
 * Collect fills the view first, because the rotation shared by the particles is built from the
 * camera rotation stored there, then walks the tree from each root. Walk emits an object's own
 * meshes and particles before it goes down to the children. Draws are only appended, so whatever
 * list.meshes already held stays in front of them.
 */
#include "frontend/scene_collector.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/material.h"
#include "engine/mesh_renderer.h"
#include "engine/particle_system.h"
#include "engine/render_settings.h"
#include "engine/render_state.h"
#include "frontend/ground_view.h"

namespace frontend {
namespace {

// Indexed by the numeric value of the engine's fogMode, so the order here has to follow that enum.
constexpr FogKind kFogKinds[] = {FogKind::Linear, FogKind::Exponential, FogKind::ExponentialSquared};

// Without a main camera the camera fields keep the values the view came in with. The brightness
// and sky reads likewise pass the view's present value as their fallback.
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
  // Has to follow the sky block above: the grass is derived from the horizon colour just read.
  const glm::vec4 grass = GroundView::GrassUnder(view.skyHorizon);
  view.ground.color = sky != nullptr ? sky->GetColor("_GroundColor", grass) : grass;
}

}  // namespace

void SceneCollector::Collect(engine::Engine& engine, DrawList& list) {
  CollectView(engine, list.view);
  // A particle is a square facing the eye: the flat plane stood up toward the camera.
  facing_ = glm::mat4_cast(list.view.cameraRotation) *
            glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
  for (engine::GameObject* root : engine.scene().roots()) {
    if (root) Walk(*root, list);
  }
}

void SceneCollector::Walk(engine::GameObject& object, DrawList& list) {
  // An inactive object ends the walk for its whole subtree, not just for itself.
  if (!object.activeInHierarchy()) return;
  // The scratch vectors are members reused by every level of the recursion. That works because
  // both loops are done before the children are visited; recursing inside a loop would refill the
  // vector being iterated.
  renderers_.clear();
  object.GetComponents<engine::MeshRenderer>(renderers_);
  for (const engine::MeshRenderer* renderer : renderers_) {
    if (!renderer->isVisible()) continue;
    glm::vec4 color = renderer->color;
    float emissive = 0.0f;
    if (!renderer->material.empty()) {
      const engine::Material& material = renderer->sharedMaterial();
      color *= material.GetColor("_Color", glm::vec4(1.0f));
      // The alphas multiply: a renderer at 1.0 with "_Color" alpha 0.8 and "_Alpha" 0.5 draws at
      // 0.4.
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
  systems_.clear();
  object.GetComponents<engine::ParticleSystem>(systems_);
  for (const engine::ParticleSystem* system : systems_) {
    if (system->isActiveAndEnabled()) AppendParticles(*system, list);
  }
  for (const engine::Transform* child : object.transform().children()) Walk(child->gameObject(), list);
}

void SceneCollector::AppendParticles(const engine::ParticleSystem& system, DrawList& list) const {
  for (const engine::ParticleSystem::Particle& particle : system.particles()) {
    // Written as negated comparisons so that a NaN size or alpha is skipped along with zero and
    // negative ones.
    if (!(particle.size > 0.0f) || !(particle.color.a > 0.0f)) continue;
    MeshDraw draw;
    draw.kind = MeshKind::Plane;
    // Read from the right: the flat plane is sized along its own x and z, then turned to the eye,
    // then moved into place. Scaling after the turn would stretch it along the wrong axes.
    draw.model = glm::translate(glm::mat4(1.0f), system.WorldPosition(particle)) * facing_ *
                 glm::scale(glm::mat4(1.0f), glm::vec3(particle.size, 1.0f, particle.size));
    // Always drawn blended, however opaque the particle is at its start.
    draw.color = glm::vec4(glm::vec3(particle.color), std::min(particle.color.a, 0.95f));
    draw.emissive = 1.0f;
    list.meshes.push_back(draw);
  }
}

}  // namespace frontend
