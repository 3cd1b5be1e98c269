#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/transform.h"

namespace engine {

class Scene;

// A scene object: name, tag, layer, activation, a transform and components.
// The scene owns it; create objects through Scene::CreateObject or a prefab.
class GameObject {
 public:
  GameObject(Scene& scene, std::uint32_t id, std::uint64_t generation, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);
  void SetLayerRecursively(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // Sets the own flag of this object and of every object under it.
  void SetActiveRecursively(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const;
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  Scene& scene() const { return *scene_; }
  std::uint32_t id() const { return id_; }
  std::uint64_t generation() const { return generation_; }
  bool IsPendingDestroy() const { return pendingDestroy_; }

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AttachComponent(std::move(component));
    return ref;
  }
  Component& AttachComponent(std::unique_ptr<Component> component);

  template <typename T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (component->IsDestroyed()) continue;
      if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    }
    return nullptr;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& component : components_) {
      if (component->IsDestroyed()) continue;
      if (auto* typed = dynamic_cast<T*>(component.get())) out.push_back(typed);
    }
  }
  // Depth first from this object; inactive objects are skipped unless asked for.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const Transform* child : transform_.children()) {
      if (T* found = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (const Transform* child : transform_.children()) {
      child->gameObject().template GetComponentsInChildren<T>(out, includeInactive);
    }
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* at = this; at; at = at->parent()) {
      if (T* found = at->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // A direct child by name or a path ("a/b/c"), inactive ones included.
  GameObject* FindChild(std::string_view nameOrPath) const;

  // Named messages: the method of that name is called on every component of this object
  // that registered one (disabled components included); objects inactive in the hierarchy
  // receive nothing; a missing method is silently nothing.
  void SendMessage(std::string_view name, const std::any& argument = {});
  // The same for this object and everything under it.
  void BroadcastMessage(std::string_view name, const std::any& argument = {});
  // This object and its ancestors.
  void SendMessageUpwards(std::string_view name, const std::any& argument = {});

 private:
  friend class Scene;
  // With wholeTree every descendant is re-checked, even below an unchanged object.
  void RefreshActiveInHierarchy(bool wholeTree = false);
  void SetOwnFlagsInTree(bool active);
  friend class Transform;
  friend class ObjectPool;
  void BroadcastPoolHook(bool spawned);

  Scene* scene_;
  std::uint32_t id_;
  std::uint64_t generation_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool pendingDestroy_ = false;
  bool dontDestroyOnLoad_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace engine
