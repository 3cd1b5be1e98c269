#pragma once

#include <cstdint>

// The run's arithmetic, kept apart from the scene so it can be checked on its own.
namespace RunFormulas {

// Scored metres for ground `moved` covered in `dt` seconds: 0.075 x speed x moved, so the
// credited distance grows with the square of the speed. Nothing when dt is not positive.
float ScoredDistance(float dt, float moved);

struct ChaseInputs {
  float stumbleKillTimer = 0.0f;
  float deathByMonkeyTime = 10.0f;
  bool inCatacombs = false;
  bool sliding = false;
  bool justTurned = false;
  bool boosting = false;  // boost, super boost or balloon ride
  bool eaten = false;
};

// Where the pack wants to be behind the runner: close after a stumble, drifting back as the
// stumble window runs out.
float ChaseTargetDistance(const ChaseInputs& in);
// Moves the pack toward its target by at most 10 m/s.
float StepFollowDistance(float current, float target, float dt);

// The acceleration band for the share of top speed reached.
float AccelerationForPercent(float velocityPercent, const float (&bands)[4]);

// A slide lasts longer at speed, but never more than 0.75 s.
float SlideDurationFor(float speed, float factor);

// The save-me price multiplier after one more save-me; doubles, holding at the int limit.
int NextResurrectionCost(int cost);

}  // namespace RunFormulas
