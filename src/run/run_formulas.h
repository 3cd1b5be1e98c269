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

// The balloon basket. The sideways speed a tilt asks for: sign(x) x sqrt|x| x 5.5, the tilt
// held within +-4 (so at most 11 m/s).
float BalloonTargetSideSpeed(float tilt);
// One frame of the basket's sideways speed: toward the tilt's speed (250 m/s^2), slowed as
// either edge (+-5.5 m) nears; or, recentring, toward the middle (375 m/s^2).
float StepBalloonSideSpeed(float velocity, float offset, float tilt, bool recentre, float dt);
float StepBalloonOffset(float offset, float velocity, float dt);
// Up to 30 degrees of bank at full sideways speed, eased in at dt x 3.
float StepBalloonBank(float bank, float velocity, float dt);
// The running speed after the ride: the speed before it, a little less above 15 m/s.
float BalloonLeavingSpeed(float speedBeforeBalloon);

}  // namespace RunFormulas
