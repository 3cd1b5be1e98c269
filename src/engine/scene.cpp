/*
 * Owns the game objects in numbered slots and drives their components through Awake, OnEnable,
 * Start, the update steps, OnDisable and OnDestroy. RefreshComponent brings one component in line
 * with its enabled and active state and queues its Start; RunStarts empties that queue, and the
 * update steps call only live, started components. Destroy merely queues, and DestroyPending does
 * the work, clearing the component lists before memory is freed. Callbacks can create, disable or
 * destroy things, so flags are set before most calls and lists are often swapped or walked by
 * index.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {

Scene::Scene() = default;

// The engine must still exist here, since retiring components reaches its routines and invokes
// through Engine::Shared().
Scene::~Scene() { Clear(); }

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  std::uint32_t id;
  if (!freeSlots_.empty()) {
    // Freed ids are reused, last freed first, and the new generation tells the objects apart. If
    // slot 3 held generation 10 and is refilled as 11, IsAlive(3, 10) is false.
    id = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    id = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[id] = std::make_unique<GameObject>(*this, id, nextGeneration_++, std::move(name));
  GameObject& object = *slots_[id];
  ++objectCount_;
  roots_.push_back(&object);
  if (parent) object.transform().SetParent(&parent->transform(), false);
  return object;
}

bool Scene::IsAlive(std::uint32_t id, std::uint64_t generation) const {
  return id < slots_.size() && slots_[id] && slots_[id]->generation_ == generation;
}

// Gives the object and everything below it new generations, so an id and generation taken earlier
// no longer pass IsAlive although the objects live on.
void Scene::Regenerate(GameObject& object) {
  object.generation_ = nextGeneration_++;
  for (Transform* child : object.transform().children()) Regenerate(child->gameObject());
}

void Scene::RootAdded(GameObject& object) {
  if (std::find(roots_.begin(), roots_.end(), &object) == roots_.end()) roots_.push_back(&object);
}

void Scene::RootRemoved(GameObject& object) {
  const auto it = std::find(roots_.begin(), roots_.end(), &object);
  if (it != roots_.end()) roots_.erase(it);
  // The mark only counts on a root. Clearing it keeps an object that later becomes a root again
  // from surviving an unload by an old mark.
  object.dontDestroyOnLoad_ = false;
}

void Scene::DontDestroyOnLoad(GameObject& object) {
  // The whole tree is kept or dropped together, so the mark goes on its topmost object.
  object.transform().root().gameObject().dontDestroyOnLoad_ = true;
}

void Scene::RegisterComponent(Component& component) {
  component.creationIndex_ = nextCreationIndex_++;
  components_.push_back(&component);
  // Every component joins all three step lists; RunStep later drops it from those whose runs flag
  // is false.
  updaters_.push_back(&component);
  lateUpdaters_.push_back(&component);
  fixedUpdaters_.push_back(&component);
}

void Scene::RefreshComponent(Component& component) {
  // While a tree is being built nothing wakes up; EndConstruction refreshes it once complete.
  if (component.destroyed_ || constructionDepth_ > 0) return;
  GameObject& object = *component.gameObject_;
  if (object.activeInHierarchy_ && !component.awoken_) {
    component.awoken_ = true;
    component.Awake();
    if (component.destroyed_) return;
  }
  // Worked out after Awake, which may itself have disabled the component or deactivated its
  // object.
  const bool wanted = component.enabled_ && object.activeInHierarchy_ && component.awoken_;
  if (wanted && !component.live_) {
    // Set before OnEnable, so a refresh triggered from inside it does not enable the component
    // twice.
    component.live_ = true;
    component.OnEnable();
    // startQueued_ prevents a second entry when a component is enabled, disabled and enabled again
    // before its Start ran.
    if (!component.started_ && !component.startQueued_) {
      component.startQueued_ = true;
      startQueue_.push_back(&component);
    }
  } else if (!wanted && component.live_) {
    component.live_ = false;
    component.OnDisable();
    Engine::Shared().routines().StopAll(&component);
  }
}

void Scene::EndConstruction(GameObject& root) {
  constructedRoots_.emplace_back(&root);
  if (--constructionDepth_ > 0) return;
  // Trees built inside other trees' Awake wait until the outermost one is complete.
  while (!constructedRoots_.empty()) {
    const Handle<GameObject> next = constructedRoots_.front();
    // Removed before the refresh: an Awake in that tree may finish another construction and run
    // this loop again, which must not meet the same tree.
    constructedRoots_.erase(constructedRoots_.begin());
    // Held as a handle because an earlier tree's Awake may have destroyed this one while it
    // waited.
    if (GameObject* object = next.Get()) RefreshTree(*object);
  }
}

void Scene::RefreshTree(GameObject& object) {
  // Sizes are read again on each pass, so components and children added by an Awake are reached
  // too. Parents are refreshed before their children.
  for (std::size_t i = 0; i < object.components_.size(); ++i) RefreshComponent(*object.components_[i]);
  for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
    RefreshTree(object.transform().GetChild(i)->gameObject());
  }
}

void Scene::RunStarts() {
  // A Start may enable further components; their Starts run in the next round of the same call.
  // After 64 rounds the rest stay queued for the next call, so an endless chain can't hang the
  // frame.
  for (int round = 0; round < 64 && !startQueue_.empty(); ++round) {
    startScratch_.swap(startQueue_);
    for (std::size_t i = 0; i < startScratch_.size(); ++i) {
      Component* component = startScratch_[i];
      if (!component) continue;
      // Cleared even when Start is skipped, so a component disabled in the meantime is queued
      // again when next enabled.
      component->startQueued_ = false;
      if (component->destroyed_ || !component->live_ || component->started_) continue;
      component->started_ = true;
      component->Start();
    }
    startScratch_.clear();
  }
}

void Scene::RunStep(std::vector<Component*>& list, void (Component::*step)(), bool Component::*runs) {
  // Components added during the step wait for the next frame.
  const std::size_t count = list.size();
  bool dropped = false;
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = list[i];
    if (component->live_ && component->started_ && !component->destroyed_) (component->*step)();
    // Read after the call, so a step that clears its own flag is dropped in this pass. Erasing
    // waits until the loop is over to keep the indices right.
    dropped = dropped || !(component->*runs);
  }
  if (dropped) std::erase_if(list, [runs](const Component* c) { return !(c->*runs); });
}

void Scene::RunFixedUpdates() { RunStep(fixedUpdaters_, &Component::FixedUpdate, &Component::runsFixedUpdate_); }

void Scene::RunUpdates() { RunStep(updaters_, &Component::Update, &Component::runsUpdate_); }

void Scene::RunLateUpdates() { RunStep(lateUpdaters_, &Component::LateUpdate, &Component::runsLateUpdate_); }

void Scene::SendApplicationPause(bool paused) {
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = components_[i];
    if (component && component->live_) component->OnApplicationPause(paused);
  }
}

void Scene::SendApplicationQuit() {
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = components_[i];
    if (component && component->live_) component->OnApplicationQuit();
  }
}

void Scene::Destroy(GameObject& object) {
  if (object.pendingDestroy_) return;
  // The object stays alive and can still be found until DestroyPending runs; the flag only stops
  // it from being queued twice.
  object.pendingDestroy_ = true;
  pendingDestroy_.push_back(&object);
}

void Scene::Destroy(Component& component) {
  if (component.destroyed_) return;
  if (std::find(pendingComponentDestroy_.begin(), pendingComponentDestroy_.end(), &component) ==
      pendingComponentDestroy_.end()) {
    pendingComponentDestroy_.push_back(&component);
  }
}

// Empties the whole queue, so objects and components queued earlier go now as well.
void Scene::DestroyImmediate(GameObject& object) {
  Destroy(object);
  DestroyPending();
}

void Scene::CollectTree(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.transform().children()) CollectTree(child->gameObject(), out);
}

namespace {
// Ends the component's routines and pending invokes, so neither calls into it after destruction.
void RetireComponent(Component& component) {
  Engine& engine = Engine::Shared();
  engine.routines().StopAll(&component);
  engine.invokes().CancelAll(&component);
}
}  // namespace

void Scene::DestroyPending() {
  // OnDisable and OnDestroy can queue more work, which the next round takes up; whatever remains
  // after 64 rounds stays queued.
  for (int round = 0; round < 64 && (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()); ++round) {
    // Single components first: their objects live on.
    std::vector<Component*> components;
    components.swap(pendingComponentDestroy_);
    for (Component* component : components) {
      if (component->destroyed_) continue;
      if (component->live_) {
        component->live_ = false;
        component->OnDisable();
      }
      // A component that never woke gets no OnDestroy, so the two calls stay paired.
      if (component->awoken_) component->OnDestroy();
      component->destroyed_ = true;
      RetireComponent(*component);
    }

    destroyScratch_.clear();
    for (GameObject* root : pendingDestroy_) CollectTree(*root, destroyScratch_);
    std::vector<GameObject*> roots;
    roots.swap(pendingDestroy_);
    // Sorting brings duplicates together and serves the binary search below. If A and its child B
    // were both queued, the list A, B, B becomes A, B. The callbacks therefore run in address
    // order, not tree order.
    std::sort(destroyScratch_.begin(), destroyScratch_.end());
    destroyScratch_.erase(std::unique(destroyScratch_.begin(), destroyScratch_.end()), destroyScratch_.end());
    // A copy, because a callback that calls DestroyImmediate enters this function again and
    // refills destroyScratch_.
    std::vector<GameObject*> doomed = destroyScratch_;
    // Everything is disabled before anything is destroyed, as when a whole tree goes away.
    for (GameObject* object : doomed) {
      for (auto& component : object->components_) {
        if (component->live_) {
          component->live_ = false;
          component->OnDisable();
        }
      }
    }
    for (GameObject* object : doomed) {
      for (auto& component : object->components_) {
        if (component->destroyed_) continue;
        if (component->awoken_) component->OnDestroy();
        component->destroyed_ = true;
        RetireComponent(*component);
      }
    }

    // These lists hold plain pointers, so they are cleaned before the slots below free the objects
    // that own the components.
    const auto destroyed = [](const Component* c) { return c->destroyed_; };
    std::erase_if(components_, destroyed);
    std::erase_if(updaters_, destroyed);
    std::erase_if(lateUpdaters_, destroyed);
    std::erase_if(fixedUpdaters_, destroyed);
    std::erase_if(startQueue_, [](const Component* c) { return c->destroyed_; });
    for (auto& slot : startScratch_) {
      // Set to null instead of erased, because RunStarts may be walking this list by index right
      // now.
      if (slot && slot->destroyed_) slot = nullptr;
    }

    // A destroyed component's memory stays with its object (handles to it must be able to
    // ask), hidden from every lookup, and goes when the object goes.

    for (GameObject* root : roots) {
      if (!std::binary_search(doomed.begin(), doomed.end(), root)) continue;
      // Unlinked while parent and child both still exist; the slots are released only afterwards.
      if (root->transform().parent()) {
        root->transform().Detach();
      } else {
        const auto it = std::find(roots_.begin(), roots_.end(), root);
        if (it != roots_.end()) roots_.erase(it);
      }
    }
    for (GameObject* object : doomed) {
      // A root that was moved under a doomed parent already left the list of roots.
      const auto it = std::find(roots_.begin(), roots_.end(), object);
      if (it != roots_.end()) roots_.erase(it);
      const std::uint32_t id = object->id_;
      slots_[id].reset();
      freeSlots_.push_back(id);
      --objectCount_;
    }
  }
}

void Scene::UnloadScene() {
  // Only roots are checked for the mark, so everything under a kept root stays too.
  for (GameObject* root : std::vector<GameObject*>(roots_)) {
    if (!root->dontDestroyOnLoad_) Destroy(*root);
  }
  DestroyPending();
}

void Scene::Clear() {
  // Unlike UnloadScene this also takes the roots marked to survive loading.
  for (GameObject* root : std::vector<GameObject*>(roots_)) Destroy(*root);
  DestroyPending();
  startQueue_.clear();
  cameras_.clear();
}

void Scene::AddCamera(Camera& camera) {
  // Adding a camera twice leaves a single entry, so one RemoveCamera is enough.
  if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void Scene::RemoveCamera(const Camera& camera) { std::erase(cameras_, &camera); }

GameObject* Scene::Find(std::string_view name) const {
  // Searches in slot order, so among equal names the lowest id wins, which need not be the oldest
  // object because slots are reused. Inactive objects are passed over.
  for (const auto& slot : slots_) {
    if (slot && slot->activeInHierarchy_ && slot->name_ == name) return slot.get();
  }
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& slot : slots_) {
    if (slot && slot->activeInHierarchy_ && slot->tag_ == tag) return slot.get();
  }
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& slot : slots_) {
    // Gives active objects in slot order, including those queued for destruction but not yet
    // removed.
    if (slot && slot->activeInHierarchy_ && slot->tag_ == tag) out.push_back(slot.get());
  }
  return out;
}

}  // namespace engine
