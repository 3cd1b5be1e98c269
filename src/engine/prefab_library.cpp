/*
 * Turns JSON descriptions into live object trees and back. Load parses a resource once and caches
 * the result by path; Instantiate hands such a description to Build, which creates the objects
 * recursively between the scene's BeginConstruction and EndConstruction. Write walks a live tree
 * and produces the same format, and Clone simply chains Write and Instantiate. Bad input is mostly
 * logged and replaced by a default instead of stopping the build.
 */
#include "engine/prefab_library.h"

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/json_fields.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/text_format.h"

namespace engine {

namespace {

// Accepts a layer as a number or a name. A number must lie from 0 to Layers::kCount - 1; a name is
// unknown when NameToLayer returns a negative value. An absent key means layer 0 without a
// warning.
int ReadLayer(const Json& node, const std::string& objectName) {
  const auto it = node.find("layer");
  if (it == node.end()) return 0;
  if (it->is_number_integer()) {
    const auto layer = it->get<std::int64_t>();
    if (layer >= 0 && layer < Layers::kCount) return static_cast<int>(layer);
  } else if (it->is_string()) {
    const int layer = Layers::Current().NameToLayer(it->get<std::string>());
    if (layer >= 0) return layer;
  }
  LogSink::Write(LogLevel::Warning, Format("prefab object {0}: unknown layer {1}, using Default", objectName, it->dump()));
  return 0;
}

void AddComponents(GameObject& object, const Json& node) {
  const auto it = node.find("components");
  if (it == node.end() || !it->is_array()) return;
  for (const Json& description : *it) {
    const std::string type = JsonFields::String(description, "type", "");
    auto component = ComponentRegistry::Shared().Create(type);
    if (!component) {
      LogSink::Write(LogLevel::Warning,
                     Format("prefab object {0}: unknown component type '{1}' skipped", object.name(), type));
      continue;
    }
    // Fields are read before attaching, so the component already has its values when it joins the
    // object.
    component->ReadFields(description);
    Component& attached = object.AttachComponent(std::move(component));
    attached.SetEnabled(JsonFields::Bool(description, "enabled", true));
  }
}

// Creates one object, then its components, then its children by recursion, with this object's
// transform as their parent. Call it only inside the construction bracket that Instantiate sets
// up.
GameObject& Build(const Json& node, Transform* parent) {
  Scene& scene = Engine::Shared().scene();
  const std::string name = JsonFields::String(node, "name", "GameObject");
  GameObject& object = scene.CreateObject(name, parent ? &parent->gameObject() : nullptr);
  object.SetTag(JsonFields::String(node, "tag", "Untagged"));
  object.SetLayer(ReadLayer(node, name));
  Transform& transform = object.transform();
  transform.SetLocalPosition(JsonFields::Vec3(node, "position", Vector3(0.0f)));
  transform.SetLocalEulerAngles(JsonFields::Vec3(node, "rotation", Vector3(0.0f)));
  transform.SetLocalScale(JsonFields::Vec3(node, "scale", Vector3(1.0f)));
  object.SetActive(JsonFields::Bool(node, "active", true));
  AddComponents(object, node);
  const auto children = node.find("children");
  if (children != node.end() && children->is_array()) {
    for (const Json& child : *children) {
      // Entries that are not objects are skipped silently.
      if (child.is_object()) Build(child, &transform);
    }
  }
  return object;
}

}  // namespace

// The returned pointer belongs to the cache and stays valid until that entry is replaced, removed
// or cleared.
const Json* PrefabLibrary::Load(std::string_view resourcePath) {
  const std::string key(resourcePath);
  const auto cached = cache_.find(key);
  if (cached != cache_.end()) return cached->second.get();
  std::shared_ptr<const Json> parsed;
  if (const auto text = Resources::Shared().LoadText(resourcePath)) {
    std::string error;
    auto value = ParseJson(*text, {}, &error);
    if (value && value->is_object()) {
      parsed = std::make_shared<const Json>(std::move(*value));
    } else {
      LogSink::Write(LogLevel::Warning, Format("prefab {0} unreadable: {1}", key, error.empty() ? "not an object" : error));
    }
  } else {
    LogSink::Write(LogLevel::Warning, Format("prefab {0} not found", key));
  }
  // A failed load is remembered too, so a missing prefab warns once.
  return cache_.emplace(key, std::move(parsed)).first->second.get();
}

// Also replaces a remembered failure, so a path that Load could not find becomes usable.
void PrefabLibrary::Add(std::string path, Json prefab) {
  cache_.insert_or_assign(std::move(path), std::make_shared<const Json>(std::move(prefab)));
}

// Looks only in the cache and never loads; a remembered failure counts as absent.
bool PrefabLibrary::Has(std::string_view resourcePath) const {
  const auto it = cache_.find(std::string(resourcePath));
  return it != cache_.end() && it->second;
}

// Forgets a remembered failure as well, so the next Load tries the resource again.
void PrefabLibrary::Remove(std::string_view resourcePath) { cache_.erase(std::string(resourcePath)); }

GameObject& PrefabLibrary::Instantiate(const Json& prefab, Transform* parent) {
  Scene& scene = Engine::Shared().scene();
  scene.BeginConstruction();
  // Something other than an object is built as an empty description, giving a bare object named
  // "GameObject" with default values.
  GameObject& root = Build(prefab.is_object() ? prefab : Json::object(), parent);
  scene.EndConstruction(root);
  return root;
}

GameObject* PrefabLibrary::InstantiateResource(std::string_view resourcePath, Transform* parent) {
  const Json* prefab = Load(resourcePath);
  return prefab ? &Instantiate(*prefab, parent) : nullptr;
}

// Only what Write records is carried over: components without a type name are left out, and the
// others copy just the fields they write.
GameObject& PrefabLibrary::Clone(const GameObject& original, Transform* parent) {
  return Instantiate(Write(original), parent);
}

Json PrefabLibrary::Write(const GameObject& object) {
  Json node = Json::object();
  node["name"] = object.name();
  node["tag"] = object.tag();
  const std::string& layerName = Layers::Current().LayerToName(object.layer());
  // A layer without a name is written as its number, which ReadLayer accepts too.
  node["layer"] = layerName.empty() ? Json(object.layer()) : Json(layerName);
  node["active"] = object.activeSelf();
  const Transform& transform = object.transform();
  node["position"] = JsonFields::Array(transform.localPosition());
  node["rotation"] = JsonFields::Array(transform.localEulerAngles());
  node["scale"] = JsonFields::Array(transform.localScale());
  Json components = Json::array();
  for (const auto& component : object.components()) {
    if (component->IsDestroyed()) continue;
    const std::string_view type = component->TypeName();
    if (type.empty()) continue;  // built in code only; nothing to write it back as
    Json fields = Json::object();
    fields["type"] = std::string(type);
    fields["enabled"] = component->enabled();
    component->WriteFields(fields);
    components.push_back(std::move(fields));
  }
  node["components"] = std::move(components);
  Json children = Json::array();
  for (const Transform* child : transform.children()) children.push_back(Write(child->gameObject()));
  node["children"] = std::move(children);
  return node;
}

}  // namespace engine
