#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/collider.h"
#include "engine/math.h"

namespace engine {

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  float distance = 0.0f;
};

// Trigger contacts and ray casts. Only the contact sources (the runner's collider and any
// other registered mover) are tested against the other colliders, each fixed step; an
// overlap start raises OnTriggerEnter once and its end OnTriggerExit once, on the live
// components of both objects. A contact also ends when either side is disabled, deactivated
// or destroyed.
class Physics {
 public:
  static Physics& Current();

  void AddContactSource(Collider& collider);
  void RemoveContactSource(const Collider& collider);

  // Collider bookkeeping (colliders call these themselves).
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  // Live (active and enabled) colliders: only these can touch anything, and a pooled scene
  // holds many more idle ones.
  void Activate(Collider& collider);
  void Deactivate(const Collider& collider);

  // The frame loop's contact step.
  void StepContacts();

  // Nearest hit along the ray within maxDistance on the masked layers.
  std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                    int layerMask = -1, bool includeTriggers = true) const;
  static bool Overlaps(const WorldShape& a, const WorldShape& b);
  std::size_t ContactCount() const { return contacts_.size(); }
  void Clear();

 private:
  // Raw pointers stay valid: a destroyed collider takes its contacts with it. The
  // generation tells a pooled object handed out again from the one that overlapped.
  struct Contact {
    Collider* source;
    Collider* other;
    std::uint64_t otherGeneration;
    bool seen;
  };
  static bool Usable(const Collider* collider);
  bool IsRegistered(const Collider* collider) const;
  void Deliver(Collider& source, Collider& other, bool enter, bool bothSides);

  std::vector<Collider*> colliders_;
  std::vector<Collider*> live_;  // in registration order, as `colliders_`
  std::uint64_t nextRegistration_ = 1;
  std::vector<Collider*> sources_;
  // The usable colliders' shapes of this step, computed once for all the sources.
  struct ShapeOf {
    Collider* collider;
    WorldShape shape;
  };

  std::vector<Contact> contacts_;
  std::vector<Contact> contactScratch_;
  // Reused every step, so a step that only runs the track allocates nothing.
  std::vector<ShapeOf> shapes_;
  std::vector<Contact> ended_, began_;
};

}  // namespace engine
