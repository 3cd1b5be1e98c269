/*
 * Reuses game objects by template: Spawn hands out an idle instance or builds one from a factory
 * or prefab, and Despawn parks it again under an inactive root object. Instances refer to their
 * template by index, so removing a template only marks its slot. The scene can destroy objects on
 * its own, so handles decide whether an instance is still alive, and dead entries are dropped
 * before spawning or preloading. Deferred spawns are handed out inactive and wait for
 * ActivateDeferredSpawns.
 */
#include "engine/object_pool.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/text_format.h"

namespace engine {

ObjectPool::ObjectPool(std::string name) : name_(std::move(name)) {}

ObjectPool::~ObjectPool() = default;

GameObject& ObjectPool::root() {
  // The root is held by handle, so one that has been destroyed is noticed here and replaced on the
  // next use.
  if (GameObject* existing = root_.Get()) return *existing;
  GameObject& created = Engine::Shared().scene().CreateObject("Pool_" + name_);
  created.SetActive(false);  // idle instances stay dark under it
  root_ = Handle<GameObject>(&created);
  return created;
}

std::size_t ObjectPool::AddTemplate(std::string templateName, Json prefab) {
  // Must run before templateName is moved from. A live template of the same name is replaced in
  // its slot, so its index stays valid. A removed name is not found and gets a new slot.
  const int existing = TemplateIndex(templateName);
  Template entry{std::move(templateName), std::move(prefab), {}, false};
  if (existing >= 0) {
    templates_[static_cast<std::size_t>(existing)] = std::move(entry);
    return static_cast<std::size_t>(existing);
  }
  templates_.push_back(std::move(entry));
  return templates_.size() - 1;
}

std::size_t ObjectPool::AddTemplate(std::string templateName, Factory factory) {
  const int existing = TemplateIndex(templateName);
  Template entry{std::move(templateName), Json(), std::move(factory), false};
  if (existing >= 0) {
    templates_[static_cast<std::size_t>(existing)] = std::move(entry);
    return static_cast<std::size_t>(existing);
  }
  templates_.push_back(std::move(entry));
  return templates_.size() - 1;
}

// Reserves an index with neither prefab nor factory, so CreateInstance returns null for it and
// nothing spawns. Unlike AddTemplate, it appends even when the name already exists, and lookups by
// name then find the earlier slot.
std::size_t ObjectPool::AddEmptyTemplate(std::string templateName) {
  templates_.push_back(Template{std::move(templateName), Json(), {}, false});
  return templates_.size() - 1;
}

int ObjectPool::TemplateIndex(std::string_view templateName) const {
  for (std::size_t i = 0; i < templates_.size(); ++i) {
    if (!templates_[i].removed && templates_[i].name == templateName) return static_cast<int>(i);
  }
  return -1;
}

bool ObjectPool::HasTemplate(std::string_view templateName) const { return TemplateIndex(templateName) >= 0; }

const std::string& ObjectPool::TemplateName(std::size_t index) const {
  static const std::string kNone;
  // A removed template still reports its name here, although TemplateIndex no longer finds it.
  return index < templates_.size() ? templates_[index].name : kNone;
}

bool ObjectPool::RemoveTemplate(std::string_view templateName) {
  const int index = TemplateIndex(templateName);
  if (index < 0) return false;
  // The slot stays (indices of later templates must not shift) but spawns nothing.
  Template& entry = templates_[static_cast<std::size_t>(index)];
  entry.removed = true;
  entry.prefab = Json();
  entry.factory = {};
  Scene& scene = Engine::Shared().scene();
  for (auto& instance : instances_) {
    GameObject* object = instance.object.Get();
    // Only idle instances go now. Those in use stay alive until Despawn sees the removed flag and
    // destroys them.
    if (object && instance.templateIndex == static_cast<std::size_t>(index) && !instance.spawned) scene.Destroy(*object);
  }
  return true;
}

// Builds one idle instance under the root, or returns null for a template with no source.
// templateIndex must be in range, as it is not checked here.
GameObject* ObjectPool::CreateInstance(std::size_t templateIndex) {
  Template& entry = templates_[templateIndex];
  GameObject* object = nullptr;
  Transform& parking = root().transform();
  if (entry.factory) {
    object = &entry.factory();
    object->transform().SetParent(&parking, false);
  } else if (entry.prefab.is_object()) {
    object = &PrefabLibrary::Instantiate(entry.prefab, &parking);
  } else {
    return nullptr;
  }
  object->SetActive(false);
  // Spawn relies on the new instance being the last element. The push_back may reallocate, so
  // earlier pointers into instances_ must not be used afterwards.
  instances_.push_back(Instance{Handle<GameObject>(object), object, templateIndex, false});
  return object;
}

void ObjectPool::Preload(std::string_view templateName, std::size_t count) {
  const int index = TemplateIndex(templateName);
  if (index < 0) {
    LogSink::Write(LogLevel::Warning, Format("pool {0}: no template {1} to preload", name_, templateName));
    return;
  }
  DropDeadInstances();
  std::size_t have = 0;
  for (const auto& instance : instances_) {
    // Spawned instances count too, so count is a total: with 2 in use and 1 idle, a count of 5
    // creates 2 more.
    if (instance.templateIndex == static_cast<std::size_t>(index)) ++have;
  }
  while (have < count && CreateInstance(static_cast<std::size_t>(index))) ++have;
}

GameObject* ObjectPool::Spawn(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                              Transform* parent, bool deferActivate) {
  const int index = TemplateIndex(templateName);
  if (index < 0) {
    LogSink::Write(LogLevel::Warning, Format("pool {0}: no template {1}", name_, templateName));
    return nullptr;
  }
  return Spawn(static_cast<std::size_t>(index), position, rotation, parent, deferActivate);
}

GameObject* ObjectPool::Spawn(std::size_t templateIndex, const Vector3& position, const Quaternion& rotation,
                              Transform* parent, bool deferActivate) {
  if (templateIndex >= templates_.size() || templates_[templateIndex].removed) return nullptr;
  // Runs before a pointer into instances_ is taken, because erasing shifts the elements.
  DropDeadInstances();
  Instance* chosen = nullptr;
  for (auto& instance : instances_) {
    if (!instance.spawned && instance.templateIndex == templateIndex && instance.object.Get()) {
      chosen = &instance;
      break;
    }
  }
  if (!chosen) {
    if (!CreateInstance(templateIndex)) return nullptr;
    chosen = &instances_.back();
  }
  GameObject& object = *chosen->raw;
  // Old handles to this object (and its children) must see it as a different object now.
  Engine::Shared().scene().Regenerate(object);
  // Taken after Regenerate and stored again, since a handle from before no longer resolves to this
  // object and the pool would treat its own instance as dead.
  const Handle<GameObject> handle(&object);
  chosen->object = handle;
  chosen->spawned = true;
  // Stays inactive while it is reparented and placed, so it becomes active only at its final
  // position.
  object.SetActive(false);
  object.transform().SetParent(parent, false);
  object.transform().SetPositionAndRotation(position, rotation);
  if (deferActivate) {
    deferred_.push_back(handle);
  } else {
    object.SetActive(true);
    object.BroadcastPoolHook(true);
  }
  return &object;
}

ObjectPool::Instance* ObjectPool::FindInstance(const GameObject& object) {
  for (auto& instance : instances_) {
    // The address alone is not enough: after an object is destroyed, a new one may occupy the same
    // memory. The handle rules that out.
    if (instance.raw == &object && instance.object.Get() == &object) return &instance;
  }
  return nullptr;
}

const ObjectPool::Instance* ObjectPool::FindInstance(const GameObject& object) const {
  return const_cast<ObjectPool*>(this)->FindInstance(object);
}

bool ObjectPool::Despawn(GameObject& object) {
  Instance* instance = FindInstance(object);
  if (!instance || !instance->spawned) {
    LogSink::Write(LogLevel::Warning, Format("pool {0}: {1} is not spawned here", name_, object.name()));
    return false;
  }
  // Cleared before the hook runs, so a nested Despawn of the same object is refused instead of
  // running twice.
  instance->spawned = false;
  // An object despawned before its deferred activation must leave the queue, or it would be
  // switched on while parked. Dead handles are cleared out along the way.
  std::erase_if(deferred_, [&](const Handle<GameObject>& h) { return h.Get() == &object || !h.Get(); });
  // The hook runs before deactivation and reparenting, so handlers still find the object where it
  // was used.
  object.BroadcastPoolHook(false);
  object.SetActive(false);
  object.transform().SetParent(&root().transform(), false);
  object.transform().SetLocalPosition(Vector3(0.0f));
  object.transform().SetLocalRotation(IdentityQuat());
  // Completes a RemoveTemplate that happened while this instance was in use.
  if (templates_[instance->templateIndex].removed) Engine::Shared().scene().Destroy(object);
  return true;
}

void ObjectPool::DespawnAll() {
  for (std::size_t i = 0; i < instances_.size(); ++i) {
    GameObject* object = instances_[i].object.Get();
    if (object && instances_[i].spawned) Despawn(*object);
  }
}

bool ObjectPool::IsSpawned(const GameObject& object) const {
  const Instance* instance = FindInstance(object);
  return instance && instance->spawned;
}

bool ObjectPool::Owns(const GameObject& object) const { return FindInstance(object) != nullptr; }

// Includes deferred spawns that are still inactive, because Spawn marks them as spawned straight
// away.
std::size_t ObjectPool::SpawnedCount() const {
  std::size_t count = 0;
  for (const auto& instance : instances_) {
    if (instance.spawned && instance.object.Get()) ++count;
  }
  return count;
}

std::size_t ObjectPool::IdleCount(std::string_view templateName) const {
  const int index = TemplateIndex(templateName);
  std::size_t count = 0;
  for (const auto& instance : instances_) {
    // An unknown name gives index -1, which matches no instance, so the count is 0.
    if (!instance.spawned && instance.object.Get() && static_cast<int>(instance.templateIndex) == index) ++count;
  }
  return count;
}

void ObjectPool::ActivateDeferredSpawns() {
  if (deferred_.empty()) return;
  deferredScratch_.clear();
  // The queue is swapped out first, so entries put back by the filter or added by hooks wait for
  // the next call and do not disturb this loop.
  deferredScratch_.swap(deferred_);
  for (const auto& handle : deferredScratch_) {
    GameObject* object = handle.Get();
    // Objects destroyed while waiting are dropped from the queue without a hook call.
    if (!object) continue;
    if (filter_ && !filter_(*object)) {
      deferred_.push_back(handle);  // not yet: try again next frame
      continue;
    }
    object->SetActive(true);
    object->BroadcastPoolHook(true);
  }
  deferredScratch_.clear();
}

void ObjectPool::DropDeadInstances() {
  // Instances destroyed behind the pool's back (scene unload, Destroy) are forgotten.
  std::erase_if(instances_, [](const Instance& instance) { return !instance.object.Get(); });
}

}  // namespace engine
