#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

class GameObject;
class Component;

namespace detail {
bool IsObjectAlive(std::uint32_t id, std::uint64_t generation);
bool IsComponentDestroyed(const Component* component);
std::uint32_t ObjectIdOf(const GameObject& object);
std::uint64_t ObjectGenerationOf(const GameObject& object);
const GameObject& OwnerOf(const Component& component);
}  // namespace detail

// A reference that notices when its object is destroyed or handed out again by a pool
// (each reuse gives the object a new generation). Get() returns null from then on.
template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(T* target) { Set(target); }  // NOLINT: converting on purpose
  Handle(T& target) { Set(&target); }  // NOLINT

  T* Get() const {
    if (!target_ || !detail::IsObjectAlive(id_, generation_)) return nullptr;
    if constexpr (!std::is_base_of_v<GameObject, T>) {
      if (detail::IsComponentDestroyed(target_)) return nullptr;
    }
    return target_;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { target_ = nullptr; }
  bool operator==(const Handle& other) const {
    return target_ == other.target_ && id_ == other.id_ && generation_ == other.generation_;
  }

 private:
  void Set(T* target) {
    target_ = target;
    if (!target) return;
    if constexpr (std::is_base_of_v<GameObject, T>) {
      id_ = detail::ObjectIdOf(*target);
      generation_ = detail::ObjectGenerationOf(*target);
    } else {
      const GameObject& owner = detail::OwnerOf(*target);
      id_ = detail::ObjectIdOf(owner);
      generation_ = detail::ObjectGenerationOf(owner);
    }
  }

  T* target_ = nullptr;
  std::uint32_t id_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace engine
