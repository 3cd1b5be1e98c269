#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json.h"
#include "engine/routine.h"

namespace engine {

class Collider;
class GameObject;
class Transform;

// Behaviour attached to a scene object. The engine calls the hooks; a component never
// owns its object. Hooks are called only while the component is enabled and its object
// is active, except Awake (first activation) and OnDestroy.
class Component {
 public:
  using Method = std::function<void(const std::any& argument)>;

  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object that is active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const { return live_; }
  bool IsDestroyed() const { return destroyed_; }
  // The registered type name ("BoxCollider"), or "" for unregistered types.
  std::string_view TypeName() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  // A component that keeps the empty per-frame steps is dropped from the scene's list for
  // that step the first time it runs, so the thousands of pooled colliders and renderers cost
  // the frame loop nothing.
  virtual void Update() { runsUpdate_ = false; }
  virtual void LateUpdate() { runsLateUpdate_ = false; }
  virtual void FixedUpdate() { runsFixedUpdate_ = false; }
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}
  virtual void OnDestroy() {}
  // Pool hooks: OnSpawned when a spawned instance becomes active (after Awake/OnEnable; at
  // the activation step for deferred spawns), OnDespawned before it goes back (still active).
  virtual void OnSpawned() {}
  virtual void OnDespawned() {}

  // Data fields, as prefab files describe them (without "type" and "enabled").
  virtual void ReadFields(const Json& fields) {}
  virtual void WriteFields(Json& fields) const {}

  // Resumable routines, stepped once per frame; stopped when this component is disabled
  // or destroyed, or its object deactivated. Starting on a disabled component or an
  // inactive object does nothing (and returns 0); Awake may start them.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Named methods, reached by delayed calls and messages.
  void RegisterMethod(std::string name, std::function<void()> method);
  void RegisterMethod(std::string name, Method method);
  bool HasMethod(std::string_view name) const;
  // Calls the named method when registered; returns whether it was.
  bool CallMethod(std::string_view name, const std::any& argument = {});

  // Delayed calls by name, in scaled seconds. They keep running while the component is
  // disabled and end with it when it is destroyed.
  void Invoke(std::string_view name, float delay);
  void InvokeRepeating(std::string_view name, float delay, float rate);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

  // Shortcuts to the object's messages.
  void SendMessage(std::string_view name, const std::any& argument = {}) const;
  void BroadcastMessage(std::string_view name, const std::any& argument = {}) const;

  template <typename T>
  T* GetComponent() const;

  std::uint64_t creationIndex() const { return creationIndex_; }

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* gameObject_ = nullptr;
  std::vector<std::pair<std::string, Method>> methods_;
  std::uint64_t creationIndex_ = 0;
  bool enabled_ = true;
  bool live_ = false;
  bool awoken_ = false;
  bool started_ = false;
  bool runsUpdate_ = true;
  bool runsLateUpdate_ = true;
  bool runsFixedUpdate_ = true;
  bool startQueued_ = false;
  bool destroyed_ = false;
};

}  // namespace engine
