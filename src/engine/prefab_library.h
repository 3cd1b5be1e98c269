#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/json.h"
#include "engine/math.h"

namespace engine {

class GameObject;
class Transform;

// Prefabs: JSON descriptions of object trees.
//   {"name":"kTPStraight_a","tag":"Untagged","layer":"Default","active":true,
//    "position":[0,0,0],"rotation":[0,0,0],"scale":[1,1,1],
//    "components":[{"type":"BoxCollider","enabled":true, ...fields}],
//    "children":[ ...same shape... ]}
// "rotation" is Euler degrees [x, y, z]; absent keys take their defaults (tag "Untagged",
// layer "Default", active, zero position and rotation, unit scale, nothing attached).
// Loaded prefabs are cached by resource path.
class PrefabLibrary {
 public:
  // The cached prefab, loading it through Resources on first use; null (with one warning)
  // when the resource is missing or not a JSON object.
  const Json* Load(std::string_view resourcePath);
  // Adds or replaces a prefab under a name (generated or built in code).
  void Add(std::string path, Json prefab);
  bool Has(std::string_view resourcePath) const;
  void Remove(std::string_view resourcePath);
  void Clear() { cache_.clear(); }

  // Builds the tree in the scene, under `parent` (local values from the file). Awake and
  // OnEnable run once the whole tree exists, so components see their children and fields.
  static GameObject& Instantiate(const Json& prefab, Transform* parent = nullptr);
  // Loads and instantiates; null when the prefab cannot be loaded.
  GameObject* InstantiateResource(std::string_view resourcePath, Transform* parent = nullptr);
  // A copy of a live object (through its written form).
  static GameObject& Clone(const GameObject& original, Transform* parent = nullptr);
  // The object's tree in the same format, every key written.
  static Json Write(const GameObject& object);

 private:
  std::unordered_map<std::string, std::shared_ptr<const Json>> cache_;
};

}  // namespace engine
