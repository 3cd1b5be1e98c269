/*
 * Answers the Handle template's questions where the full types are known; an object counts as
 * alive when the shared engine's scene accepts its id and generation together.
 */
#include "engine/handle.h"

#include "engine/engine.h"

namespace engine::detail {

bool IsObjectAlive(std::uint32_t id, std::uint64_t generation) { return Engine::Shared().scene().IsAlive(id, generation); }
bool IsComponentDestroyed(const Component* component) { return component->IsDestroyed(); }
std::uint32_t ObjectIdOf(const GameObject& object) { return object.id(); }
std::uint64_t ObjectGenerationOf(const GameObject& object) { return object.generation(); }
const GameObject& OwnerOf(const Component& component) { return component.gameObject(); }

}  // namespace engine::detail
