#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/handle.h"

namespace engine {

class Camera;

// Owns every scene object and drives the component hooks (Update Method pattern).
// Objects live in numbered slots; a slot's generation changes when its object is
// destroyed or reused by a pool, which is what Handle<T> checks.
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Destruction happens at the end of the frame (DestroyPending); the object and its
  // children stay usable until then.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  void DestroyImmediate(GameObject& object);
  // Runs the pending destructions now (the frame loop's last step).
  void DestroyPending();

  // Keeps the object's root across LoadScene.
  void DontDestroyOnLoad(GameObject& object);
  // Destroys every object not kept across loads, at once (between frames).
  void UnloadScene();
  // Destroys everything, kept objects included.
  void Clear();

  bool IsAlive(std::uint32_t id, std::uint64_t generation) const;
  // Gives the object and everything under it a new generation (pool reuse).
  void Regenerate(GameObject& object);

  // Active objects only, as the engine's lookups do.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* component : components_) {
      if (!component || component->IsDestroyed()) continue;
      if (!includeInactive && !component->isActiveAndEnabled()) continue;
      if (auto* typed = dynamic_cast<T*>(component)) return typed;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* component : components_) {
      if (!component || component->IsDestroyed()) continue;
      if (!includeInactive && !component->isActiveAndEnabled()) continue;
      if (auto* typed = dynamic_cast<T*>(component)) out.push_back(typed);
    }
    return out;
  }
  const std::vector<GameObject*>& roots() const { return roots_; }
  // The cameras made so far, in creation order: the main camera is looked up among these
  // every frame rather than among all components.
  void AddCamera(Camera& camera);
  void RemoveCamera(const Camera& camera);
  const std::vector<Camera*>& cameras() const { return cameras_; }
  std::size_t ObjectCount() const { return objectCount_; }

  // Frame-loop steps (see FrameLoop for their order).
  void RunStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  // While building a tree (prefab instantiation) Awake/OnEnable wait for EndConstruction.
  void BeginConstruction() { ++constructionDepth_; }
  void EndConstruction(GameObject& root);

  // Brings a component's hooks in line with its flags and its object's activation.
  void RefreshComponent(Component& component);
  void RegisterComponent(Component& component);

 private:
  friend class GameObject;
  friend class Transform;
  void RefreshTree(GameObject& object);
  void DestroyTree(GameObject& object);
  void CollectTree(GameObject& object, std::vector<GameObject*>& out);
  void RootAdded(GameObject& object);
  void RootRemoved(GameObject& object);
  void CompactComponents();
  static void RunStep(std::vector<Component*>& list, void (Component::*step)(), bool Component::*runs);

  std::vector<std::unique_ptr<GameObject>> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> components_;  // creation order; null once destroyed
  // The components each per-frame step still calls, in creation order: a component whose
  // step is the empty default leaves that list after its first call.
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<Component*> fixedUpdaters_;
  std::vector<Camera*> cameras_;
  std::vector<Component*> startQueue_;
  std::vector<Component*> startScratch_;
  std::vector<GameObject*> pendingDestroy_;
  std::vector<GameObject*> destroyScratch_;
  std::vector<Component*> pendingComponentDestroy_;
  std::uint64_t nextGeneration_ = 1;
  std::uint64_t nextCreationIndex_ = 1;
  std::size_t objectCount_ = 0;
  std::size_t deadComponents_ = 0;
  int constructionDepth_ = 0;
  std::vector<Handle<GameObject>> constructedRoots_;
};

}  // namespace engine
