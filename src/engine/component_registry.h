#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/component.h"

namespace engine {

// Makes components by type name, for prefab and data files. Lives for the whole process
// (registrations survive Engine::Reset); the engine's own types are registered up front.
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  static ComponentRegistry& Shared();

  template <typename T>
  void Register(std::string typeName) {
    Add(std::move(typeName), std::type_index(typeid(T)), [] { return std::make_unique<T>(); });
  }
  void Add(std::string typeName, std::type_index type, Factory factory);

  // Null for an unknown name.
  std::unique_ptr<Component> Create(std::string_view typeName) const;
  bool Has(std::string_view typeName) const;
  // "" when the type was never registered.
  std::string_view NameOf(const Component& component) const;

 private:
  ComponentRegistry();
  std::unordered_map<std::string, Factory> factories_;
  std::unordered_map<std::type_index, std::string> names_;
};

}  // namespace engine
