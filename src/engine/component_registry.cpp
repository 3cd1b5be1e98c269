/*
 * Maps type names to factories and C++ types back to names, through one shared registry that fills
 * itself with the built-in components when first asked for. Add writes both maps, Create and Has
 * look in the first, and NameOf looks in the second.
 */
#include "engine/component_registry.h"

#include "engine/animation.h"
#include "engine/audio_source.h"
#include "engine/box_collider.h"
#include "engine/camera.h"
#include "engine/capsule_collider.h"
#include "engine/mesh_renderer.h"
#include "engine/particle_system.h"
#include "engine/sphere_collider.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Shared() {
  static ComponentRegistry registry;
  return registry;
}

ComponentRegistry::ComponentRegistry() {
  Register<BoxCollider>("BoxCollider");
  Register<SphereCollider>("SphereCollider");
  Register<CapsuleCollider>("CapsuleCollider");
  Register<MeshRenderer>("MeshRenderer");
  Register<Camera>("Camera");
  Register<Animation>("Animation");
  Register<AudioSource>("AudioSource");
  Register<ParticleSystem>("ParticleSystem");
}

void ComponentRegistry::Add(std::string typeName, std::type_index type, Factory factory) {
  // The name is copied here because the next line moves it away; swapped, names_ would store a
  // moved-from string.
  names_.insert_or_assign(type, typeName);
  factories_.insert_or_assign(std::move(typeName), std::move(factory));
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
  const auto it = factories_.find(std::string(typeName));
  return it == factories_.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view typeName) const { return factories_.count(std::string(typeName)) > 0; }

std::string_view ComponentRegistry::NameOf(const Component& component) const {
  // typeid through a reference gives the dynamic type, so a class derived from BoxCollider but not
  // itself registered yields "".
  const auto it = names_.find(std::type_index(typeid(component)));
  return it == names_.end() ? std::string_view() : std::string_view(it->second);
}

}  // namespace engine
