/*
 * Applies changes to an object in the scene tree: activation, components, messages and pool hooks.
 * Parent and child links live in the Transform, so walks up and down go through transform_.
 * activeInHierarchy_ caches the own flag combined with the parent's cached state, and a flip of it
 * makes the scene refresh the components. Loops that call into components count by index, since
 * such a call may grow the vector.
 */
#include "engine/game_object.h"

#include "engine/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::uint32_t id, std::uint64_t generation, std::string name)
    : scene_(&scene), id_(id), generation_(generation), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) { layer_ = layer; }

void GameObject::SetLayerRecursively(int layer) {
  layer_ = layer;
  for (Transform* child : transform_.children()) child->gameObject().SetLayerRecursively(layer);
}

GameObject* GameObject::parent() const {
  return transform_.parent() ? &transform_.parent()->gameObject() : nullptr;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  transform_.SetParent(parent ? &parent->transform() : nullptr, worldPositionStays);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::SetActiveRecursively(bool active) {
  // All own flags are set first, so the refresh works from final values and no component is
  // refreshed in a half-switched tree.
  SetOwnFlagsInTree(active);
  RefreshActiveInHierarchy(true);
}

void GameObject::SetOwnFlagsInTree(bool active) {
  activeSelf_ = active;
  for (Transform* child : transform_.children()) child->gameObject().SetOwnFlagsInTree(active);
}

void GameObject::RefreshActiveInHierarchy(bool wholeTree) {
  const GameObject* up = parent();
  const bool now = activeSelf_ && (!up || up->activeInHierarchy_);
  if (now == activeInHierarchy_) {
    // With the root already active, switching its whole tree on leaves the root unchanged, so only
    // wholeTree reaches an inactive child.
    if (!wholeTree) return;
    for (std::size_t i = 0; i < transform_.childCount(); ++i) {
      transform_.GetChild(i)->gameObject().RefreshActiveInHierarchy(true);
    }
    return;
  }
  // Stored before the children are visited, because each reads it as its parent's state: with
  // false here, a child whose own flag is true still becomes inactive.
  activeInHierarchy_ = now;
  // Parents enable before their children and disable after them, as a tree unfolds.
  if (now) {
    for (std::size_t i = 0; i < components_.size(); ++i) scene_->RefreshComponent(*components_[i]);
  }
  for (std::size_t i = 0; i < transform_.childCount(); ++i) {
    transform_.GetChild(i)->gameObject().RefreshActiveInHierarchy(wholeTree);
  }
  if (!now) {
    for (std::size_t i = 0; i < components_.size(); ++i) scene_->RefreshComponent(*components_[i]);
  }
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component& ref = *component;
  // The owner is set before the scene sees the component; ref outlives the move because only the
  // pointer changes hands.
  ref.gameObject_ = this;
  components_.push_back(std::move(component));
  scene_->RegisterComponent(ref);
  scene_->RefreshComponent(ref);
  return ref;
}

GameObject* GameObject::FindChild(std::string_view nameOrPath) const {
  Transform* found = transform_.Find(nameOrPath);
  return found ? &found->gameObject() : nullptr;
}

void GameObject::SendMessage(std::string_view name, const std::any& argument) {
  if (!activeInHierarchy_) return;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& component = *components_[i];
    if (!component.IsDestroyed()) component.CallMethod(name, argument);
  }
}

void GameObject::BroadcastMessage(std::string_view name, const std::any& argument) {
  if (!activeInHierarchy_) return;
  SendMessage(name, argument);
  for (std::size_t i = 0; i < transform_.childCount(); ++i) {
    transform_.GetChild(i)->gameObject().BroadcastMessage(name, argument);
  }
}

void GameObject::SendMessageUpwards(std::string_view name, const std::any& argument) {
  // Each object tests its own state, so a switched-off start is skipped while its active parent
  // still gets the message.
  for (GameObject* at = this; at; at = at->parent()) at->SendMessage(name, argument);
}

void GameObject::BroadcastPoolHook(bool spawned) {
  // Activity is not tested: inactive objects get the hook too, parents before children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& component = *components_[i];
    if (component.IsDestroyed()) continue;
    if (spawned) {
      component.OnSpawned();
    } else {
      component.OnDespawned();
    }
  }
  for (std::size_t i = 0; i < transform_.childCount(); ++i) transform_.GetChild(i)->gameObject().BroadcastPoolHook(spawned);
}

}  // namespace engine
