#pragma once

#include <memory>
#include <string_view>

#include <glm/vec3.hpp>

class AttachmentPiece;
class RunnerRoutines;

// An enemy taken from the pool "Enemies" and placed on a piece. The spawner forwards the
// runner's arrival to it as messages; receivers are optional, so the defaults do nothing.
class TrackEnemy {
 public:
  virtual ~TrackEnemy() = default;

  int templateId = -1;
  glm::vec3 position{0.0f};
  float yawDegrees = 0.0f;
  bool active = true;
  bool inPool = false;

  virtual void OnPlayerEnteredTrackPiece() {}
  virtual void OnPlayerEnteredPreviousTrackPiece() {}
  // The "Kill" message: the wand and the arrow shoot enemies down.
  virtual void Kill() {}
  virtual void Step(float dt) {}
  // First activation after leaving the pool.
  virtual void OnActivated() {}
  virtual void OnDisabled() {}
};

// The pool "Enemies".
class EnemyPool {
 public:
  virtual ~EnemyPool() = default;
  // The scene's pool; none while it is missing.
  static EnemyPool* Shared() { return shared_; }
  static void Register(EnemyPool* pool) { shared_ = pool; }
  virtual TrackEnemy* Spawn(int templateId, bool deferActivate) = 0;
  virtual void Despawn(TrackEnemy* enemy) = 0;

 private:
  static inline EnemyPool* shared_ = nullptr;
};

// A drop lying on the track, as the enemies see it; the run's bonus items stand behind it.
class TrackItem {
 public:
  virtual ~TrackItem() = default;
  virtual bool Exists() const = 0;
  virtual bool IsActive() const = 0;
  virtual glm::vec3 Position() const = 0;
  virtual void SetPosition(const glm::vec3& position) = 0;
};

enum class TrackDropKind { Gem, MegaCoin };

// What the track's enemies need of the run: the runner's state, its routines, the track's
// difficulty and the items they leave behind.
class TrackEnemyHost {
 public:
  virtual ~TrackEnemyHost() = default;

  static TrackEnemyHost* Current() { return current_; }
  static void Register(TrackEnemyHost* host) { current_ = host; }

  virtual AttachmentPiece* RunnerPiece() const = 0;
  virtual glm::vec3 RunnerPosition() const = 0;
  virtual float RunSpeed() const = 0;
  virtual float ModifiedMaxRunVelocity() const = 0;
  virtual bool IsInvicible() const = 0;
  virtual bool HasBoost() const = 0;
  virtual bool HasVelsasBubble() const = 0;
  virtual bool HasPoof() const = 0;
  virtual void EndPoof() = 0;
  virtual bool IsTutorialMode() const = 0;
  virtual RunnerRoutines& Routines() = 0;

  // Levels the layouts are chosen by.
  virtual int MaxTrackPieceDifficulty() const = 0;
  virtual int BalloonDifficulty() const = 0;
  // The balloon gem: once per balloon stretch, never too early in the run.
  virtual bool HasSpawnedGemInBalloon() const = 0;
  virtual void SetHasSpawnedGemInBalloon(bool on) = 0;
  virtual float DistanceTraveled() const = 0;
  virtual float MinDistanceBetweenBalloons() const = 0;
  virtual float BalloonGemSpawnChance() const { return 0.1f; }

  // An item of `kind` laid on `piece` (removed with it); nothing when it cannot be made.
  virtual std::unique_ptr<TrackItem> CreateItem(TrackDropKind kind, AttachmentPiece* piece, const glm::vec3& position,
                                                float yawDegrees) = 0;

  // The catch: the runner hangs from the monkey, then is let go and dies.
  virtual void AttachRunnerToMonkey(const glm::vec3& hangPoint) = 0;
  virtual void ReleaseRunner() = 0;
  virtual void KillRunnerByChasers() = 0;
  virtual void CrossFadeRunner(std::string_view clip, float seconds) {}
  // The wand shot flies for this long before the hit.
  virtual float ShootWandParticle(const glm::vec3& target) { return 0.0f; }
  virtual void PlayEffect(std::string_view effect) {}
  virtual void PlaySound(std::string_view clip) {}

 private:
  static inline TrackEnemyHost* current_ = nullptr;
};
