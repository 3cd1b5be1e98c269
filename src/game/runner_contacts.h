#pragma once

#include "engine/component.h"

class GamePlayer;
namespace engine {
class CapsuleCollider;
class GameObject;
class SphereCollider;
}  // namespace engine

// The runner's colliders in the scene: a body capsule that meets obstacles, stumble roots,
// turn edges and balloon triggers, and a foot sphere below it that feels the water of gaps
// and ledge drops. Each frame they follow the runner once it has moved, the engine's frame
// loop works out their trigger contacts in its next fixed step, and what they touched reaches
// the runner's trigger handler as the layer and tag it knows.
class RunnerContacts {
 public:
  explicit RunnerContacts(GamePlayer& runner);
  ~RunnerContacts();
  RunnerContacts(const RunnerContacts&) = delete;
  RunnerContacts& operator=(const RunnerContacts&) = delete;

  // Moves the colliders onto the runner (lower while it slides); the engine's frame loop
  // works out their contacts in its fixed step.
  void Follow();

  // The runner's layer number for a scene collider layer name; -1 when the runner ignores it.
  static int RunLayerOf(int sceneLayer);

  // The capsule's foot stays a little above the runner's soles, so a jump that lifts them
  // over a low obstacle clears it.
  static constexpr float kBodyLift = 0.05f;
  static constexpr float kBodyRadius = 0.35f;
  static constexpr float kBodyHeight = 1.6f;
  static constexpr float kSlideHeight = 0.8f;
  static constexpr float kFootRadius = 0.5f;
  static constexpr float kFootDepth = 0.3f;

 private:
  GamePlayer& runner_;
  engine::GameObject* body_ = nullptr;
  engine::GameObject* foot_ = nullptr;
  engine::CapsuleCollider* bodyCollider_ = nullptr;
  engine::SphereCollider* footCollider_ = nullptr;
};

// Hands the contacts of one of the runner's colliders to the runner.
class RunnerContactRelay : public engine::Component {
 public:
  GamePlayer* runner = nullptr;
  // Only the water is felt by the foot; the body feels everything else.
  bool waterOnly = false;
  void OnTriggerEnter(engine::Collider& other) override;
};
