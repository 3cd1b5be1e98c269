#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "track/snap_dragon.h"
#include "track/track_enemy.h"

// A snap dragon taken from the pool: the spawner of its piece tells it when the runner comes
// up, so it never listens to piece changes itself (its own piece stays unset).
class SpawnedSnapDragon : public TrackEnemy {
 public:
  SnapDragon plant;

  void OnPlayerEnteredPreviousTrackPiece() override { plant.OnPlayerEnteredPreviousTrackPiece(); }
  void Kill() override { plant.Kill(); }
  void Step(float dt) override;
  void OnActivated() override { plant.OnEnable(); }
  void OnDisabled() override { plant.OnDisable(); }
};

// The scene side of an enemy from the pool "Enemies": it owns the enemy's logic, puts the
// object where the logic places it, shows its meshes and colliders only while the logic is
// active, and hands it the runner's touch.
class EnemyObject : public engine::Component {
 public:
  // "Monkey" or "SnapDragon".
  std::string kind = "Monkey";
  float GemChance = 0.3f;
  float CoinChance = 1.0f;

  // The enemy's logic, made on first use; none for an unknown kind.
  TrackEnemy* Enemy();

  void Awake() override;
  void Update() override;
  void OnSpawned() override;
  void OnDespawned() override;
  void OnTriggerEnter(engine::Collider& other) override;
  // The runner touched this enemy (the run's own collision test may call it directly).
  void OnRunnerContact();
  // Pose, visibility and colliders from the logic.
  void SyncToScene();

  void ReadFields(const engine::Json& fields) override;
  void WriteFields(engine::Json& fields) const override;

 private:
  void ShowParts(bool shown, bool colliders);

  std::unique_ptr<TrackEnemy> enemy_;
  int shownState_ = -1;
};
