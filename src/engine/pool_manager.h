#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object_pool.h"

namespace engine {

// The named pools ("TrackPiece", "TrackMesh", "BonusItems", "Enemies").
class PoolManager {
 public:
  static PoolManager& Current();

  // The pool of that name, created on first use.
  ObjectPool& GetOrCreate(std::string_view name);
  // Null when no pool of that name exists.
  ObjectPool* Find(std::string_view name) const;
  bool Destroy(std::string_view name);
  // The pool that owns the object, if any.
  ObjectPool* PoolOf(const GameObject& object) const;
  bool Despawn(GameObject& object);

  // Every pool, in creation order (the frame's activation step).
  void ActivateDeferredSpawns();
  void Clear();

 private:
  std::vector<std::unique_ptr<ObjectPool>> pools_;
};

}  // namespace engine
