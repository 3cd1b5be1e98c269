/*
 * Builds three small figures from primitive meshes and keeps them where the pack's logic has its
 * models. Follow drives it: missing figures are made first, then visibility and pose are copied
 * one way, from the pack to the scene. The handles are the only state kept between calls, and an
 * empty one means its figure has to be built again.
 */
#include "track/chaser_pack_view.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/mesh_renderer.h"
#include "track/enemy.h"

namespace {

struct Part {
  const char* name;
  const char* shape;
  engine::Vector3 size;
  engine::Vector3 at;
};

// A hunched runner on four legs: body, head and a tail.
constexpr Part kParts[] = {{"body", "box", {0.7f, 0.6f, 1.0f}, {0.0f, 0.6f, 0.0f}},
                           {"head", "box", {0.45f, 0.45f, 0.45f}, {0.0f, 1.0f, 0.55f}},
                           {"tail", "cylinder", {0.08f, 0.08f, 0.7f}, {0.0f, 0.8f, -0.7f}}};

const engine::Color kFur{0.35f, 0.22f, 0.12f, 1.0f};

}  // namespace

ChaserPackView::~ChaserPackView() {
  // A handle whose object is already gone gives null and is skipped.
  for (auto& handle : models_)
    if (engine::GameObject* object = handle.Get()) engine::Engine::Shared().scene().Destroy(*object);
}

void ChaserPackView::MakeModels() {
  auto& scene = engine::Engine::Shared().scene();
  for (std::size_t i = 0; i < models_.size(); ++i) {
    if (models_[i].Get() != nullptr) continue;
    engine::GameObject& root = scene.CreateObject(kNames[i]);
    for (const Part& part : kParts) {
      engine::GameObject& child = scene.CreateObject(part.name);
      child.SetParent(&root, false);
      child.transform().SetLocalPosition(part.at);
      auto& renderer = child.AddComponent<engine::MeshRenderer>();
      renderer.material = "chaser_fur";
      renderer.color = kFur;
      renderer.mesh.shape = part.shape;
      renderer.mesh.size = part.size;
    }
    models_[i] = &root;
  }
}

void ChaserPackView::Follow(const Enemy& pack) {
  MakeModels();
  // Only the yaw is taken, so the figures stay upright whatever pitch or roll the runner's heading
  // has.
  const engine::Quaternion heading = engine::AngleAxis(pack.eulerAngles.y, engine::kUp);
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* object = models_[static_cast<std::size_t>(i)].Get();
    if (object == nullptr) continue;
    const bool shown = pack.enabled && pack.hasModels && pack.models[static_cast<std::size_t>(i)].active;
    // SetActive is called only on a change, and a hidden figure keeps its last pose until shown
    // again.
    if (object->activeSelf() != shown) object->SetActive(shown);
    if (shown) object->transform().SetPositionAndRotation(pack.ModelWorldPosition(i), heading);
  }
}

engine::GameObject* ChaserPackView::Model(int index) const {
  if (index < 0 || index >= 3) return nullptr;
  return models_[static_cast<std::size_t>(index)].Get();
}
