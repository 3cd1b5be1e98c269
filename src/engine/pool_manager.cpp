/*
 * Owns the named pools in a vector kept in creation order and finds them by linear search, either
 * by name or by asking each pool whether it owns an object.
 */
#include "engine/pool_manager.h"

#include "engine/engine.h"

namespace engine {

PoolManager& PoolManager::Current() { return Engine::Shared().pools(); }

ObjectPool& PoolManager::GetOrCreate(std::string_view name) {
  if (ObjectPool* existing = Find(name)) return *existing;
  // Each pool is allocated separately, so references handed out earlier stay valid when the vector
  // grows.
  pools_.push_back(std::make_unique<ObjectPool>(std::string(name)));
  return *pools_.back();
}

ObjectPool* PoolManager::Find(std::string_view name) const {
  for (const auto& pool : pools_) {
    if (pool->name() == name) return pool.get();
  }
  return nullptr;
}

bool PoolManager::Destroy(std::string_view name) {
  for (auto it = pools_.begin(); it != pools_.end(); ++it) {
    if ((*it)->name() != name) continue;
    (*it)->DespawnAll();
    // The root is reached through the pool, so this has to happen before the erase.
    Engine::Shared().scene().Destroy((*it)->root());
    pools_.erase(it);
    return true;
  }
  return false;
}

ObjectPool* PoolManager::PoolOf(const GameObject& object) const {
  for (const auto& pool : pools_) {
    if (pool->Owns(object)) return pool.get();
  }
  return nullptr;
}

bool PoolManager::Despawn(GameObject& object) {
  ObjectPool* pool = PoolOf(object);
  return pool && pool->Despawn(object);
}

void PoolManager::ActivateDeferredSpawns() {
  // Goes by index and rereads the size, so the loop stays valid if an activation creates another
  // pool.
  for (std::size_t i = 0; i < pools_.size(); ++i) pools_[i]->ActivateDeferredSpawns();
}

void PoolManager::Clear() { pools_.clear(); }

}  // namespace engine
