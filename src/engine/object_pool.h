#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/handle.h"
#include "engine/json.h"
#include "engine/math.h"

namespace engine {

class GameObject;
class Transform;

// A named pool of scene objects made from templates (Object Pool pattern). An instance is
// either idle (inactive, under the pool root) or spawned; a pool never hands one out twice.
class ObjectPool {
 public:
  using Factory = std::function<GameObject&()>;
  // Decides whether a deferred spawn may be activated this frame.
  using ActivationFilter = std::function<bool(const GameObject&)>;

  explicit ObjectPool(std::string name);
  ~ObjectPool();
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  const std::string& name() const { return name_; }
  GameObject& root();

  // Templates keep their registration order, so they can be indexed (item kinds).
  // Returns the template's index; a name already present is replaced.
  std::size_t AddTemplate(std::string templateName, Json prefab);
  std::size_t AddTemplate(std::string templateName, Factory factory);
  // A slot without a template: spawning it gives nothing.
  std::size_t AddEmptyTemplate(std::string templateName);
  // Destroys the template's idle instances; spawned ones stay until despawned, then go.
  bool RemoveTemplate(std::string_view templateName);
  bool HasTemplate(std::string_view templateName) const;
  std::size_t TemplateCount() const { return templates_.size(); }
  const std::string& TemplateName(std::size_t index) const;
  int TemplateIndex(std::string_view templateName) const;  // -1 when absent
  // Creates idle instances until the template has `count` of them in total.
  void Preload(std::string_view templateName, std::size_t count);

  // Hands an instance out at once, placed at the world pose under `parent`. With
  // deferActivate it stays inactive until the frame's activation step (and the filter
  // lets it through). Null for an unknown or empty template.
  GameObject* Spawn(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                    Transform* parent = nullptr, bool deferActivate = false);
  GameObject* Spawn(std::size_t templateIndex, const Vector3& position, const Quaternion& rotation,
                    Transform* parent = nullptr, bool deferActivate = false);
  // Back to idle: deactivated and under the pool root. False (and nothing done) when the
  // object is not spawned from this pool.
  bool Despawn(GameObject& object);
  void DespawnAll();
  bool IsSpawned(const GameObject& object) const;
  bool Owns(const GameObject& object) const;
  std::size_t SpawnedCount() const;
  std::size_t IdleCount(std::string_view templateName) const;

  void SetActivationFilter(ActivationFilter filter) { filter_ = std::move(filter); }
  // Activates the deferred spawns the filter lets through; others wait for a later frame.
  void ActivateDeferredSpawns();
  std::size_t DeferredCount() const { return deferred_.size(); }

 private:
  struct Template {
    std::string name;
    Json prefab;
    Factory factory;
    bool removed = false;
  };
  struct Instance {
    Handle<GameObject> object;
    GameObject* raw = nullptr;
    std::size_t templateIndex = 0;
    bool spawned = false;
  };
  GameObject* CreateInstance(std::size_t templateIndex);
  Instance* FindInstance(const GameObject& object);
  const Instance* FindInstance(const GameObject& object) const;
  void DropDeadInstances();

  std::string name_;
  Handle<GameObject> root_;
  std::vector<Template> templates_;
  std::vector<Instance> instances_;
  std::vector<Handle<GameObject>> deferred_;
  std::vector<Handle<GameObject>> deferredScratch_;
  ActivationFilter filter_;
};

}  // namespace engine
