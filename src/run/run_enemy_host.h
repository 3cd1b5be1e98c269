#pragma once

#include <memory>
#include <string_view>

#include "track/track_enemy.h"

class GameController;
class GamePlayer;
class RunnerRoutines;
class TrackBuilder;

// The run as the track's enemies see it: the runner, its effects and routines, the builder's
// difficulty and the drops they leave, which are bonus items from the pool.
class RunEnemyHost : public TrackEnemyHost {
 public:
  RunEnemyHost(GameController& controller, GamePlayer& runner, RunnerRoutines& routines);

  // The builder whose difficulty picks the layouts; none: the easiest.
  const TrackBuilder* Builder = nullptr;

  AttachmentPiece* RunnerPiece() const override;
  glm::vec3 RunnerPosition() const override;
  float RunSpeed() const override;
  float ModifiedMaxRunVelocity() const override;
  bool IsInvicible() const override;
  bool HasBoost() const override;
  bool HasVelsasBubble() const override;
  bool HasPoof() const override;
  void EndPoof() override;
  bool IsTutorialMode() const override;
  RunnerRoutines& Routines() override { return routines_; }

  int MaxTrackPieceDifficulty() const override;
  int BalloonDifficulty() const override;
  bool HasSpawnedGemInBalloon() const override;
  void SetHasSpawnedGemInBalloon(bool on) override;
  float DistanceTraveled() const override;
  float MinDistanceBetweenBalloons() const override;

  std::unique_ptr<TrackItem> CreateItem(TrackDropKind kind, AttachmentPiece* piece, const glm::vec3& position,
                                        float yawDegrees) override;

  void AttachRunnerToMonkey(const glm::vec3& hangPoint) override;
  void ReleaseRunner() override;
  void KillRunnerByChasers() override;

 private:
  GameController& controller_;
  GamePlayer& runner_;
  RunnerRoutines& routines_;
};
