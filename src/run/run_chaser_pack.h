#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "run/run_chasers.h"
#include "track/chaser_pack_view.h"
#include "track/enemy.h"
#include "track/runner_routines.h"

class GamePlayer;

// The chasing pack as the run drives it: the track's pack behind the run's interface, with
// the runner standing in as the pack's host. The catch runs on `Routines`, which the run
// steps with the runner.
class RunChaserPack : public RunChasers, public ChaserHost {
 public:
  explicit RunChaserPack(GamePlayer& player);

  Enemy Pack;
  RunnerRoutines Routines_;
  // The pack's three models in the scene, posed after every chase step.
  ChaserPackView View;

  // RunChasers
  void Reset() override { Pack.Reset(); }
  bool HasFlownIn() const override { return Pack.HasFlownIn(); }
  void FlyIn() override { Pack.FlyIn(); }
  void Step(float followDistance, float dt) override;
  // The runner's routines (the pack's grab, a monkey's carry, enemy drops) step every running
  // frame, whether or not the pack is chasing yet.
  void StepRunnerRoutines(float dt) { Routines_.Step(dt); }
  void Jump(float seconds) override { Pack.Jump(seconds); }
  void SetAttacking(bool on) override { Pack.isAttacking = on; }
  bool IsAttacking() const override { return Pack.isAttacking; }
  void StartChase() override { Pack.StartChase(); }
  void SetEnabled(bool on) override { Pack.enabled = on; }
  std::optional<glm::vec3> LeadPosition() const override { return Pack.LeadPosition(); }

  // ChaserHost
  bool Dying() const override;
  void SetDying(bool on) override;
  bool IsDead() const override;
  int DeathType() const override;
  bool Hold() const override;
  glm::vec3 CurrentPosition() const override;
  glm::vec3 Position() const override;
  glm::vec3 EulerAngles() const override;
  glm::vec3 Forward() const override;
  float CurrentSpeed() const override;
  RunnerRoutines& Routines() override { return Routines_; }
  void KillByChasers(float runVelocity) override;
  // The carry plays on the runner; the fly-in and the chatter are heard on the run's sound.
  void CrossFadeRunner(std::string_view clip, float seconds) override;
  bool DisableAudio() const override;
  float SoundVolume() const override;
  void PlayFlyInSound() override;

 private:
  GamePlayer& player_;
};
