/*
 * Decides once a frame whether a foot has just landed and, if so, asks the audio manager for a
 * footstep. Step follows the run clip's phase when the player has an animation and its own clock
 * otherwise; leaving the ground run resets both.
 */
#include "run/footsteps.h"

#include <algorithm>
#include <cmath>

#include "run/audio_manager.h"
#include "run/game_player.h"
#include "run/runner_animation.h"

void Footsteps::Step(float dt, const GamePlayer& player, AudioManager& audio) {
  const bool striding = player.IsOnGround && !player.IsJumping && !player.IsSliding && !player.IsOnBalloon &&
                        !player.IsDead && player.getRunVelocity() > 0.0f;
  if (!striding) {
    Reset();
    return;
  }
  if (player.Animation != nullptr) {
    if (RunClipStepped(player)) audio.PlayFootsteps();
    return;
  }
  const float speed = std::clamp(player.getRunVelocity() / std::max(player._MaxRunVelocity, 0.001f), 0.0f, 1.0f);
  const float rate = kRateMin + (kRateMax - kRateMin) * speed;
  clock_ += dt * rate;
  if (clock_ < kStepSeconds) return;
  clock_ -= kStepSeconds;
  audio.PlayFootsteps();
}

// The first frame after a reset only records the phase, so it never sounds a step.
bool Footsteps::RunClipStepped(const GamePlayer& player) {
  const engine::Animation::State* run = player.Animation->animateObject().GetState(kRunClip);
  if (run == nullptr || !run->enabled || run->weight < 0.5f || !(run->length > 0.0f)) {
    lastPhase_ = -1.0f;
    return false;
  }
  const float phase = run->time / run->length - std::floor(run->time / run->length);
  const float last = lastPhase_;
  lastPhase_ = phase;
  if (last < 0.0f) return false;
  // Forward through the cycle, wrapping at its end: a foot-down point between the two.
  for (float down : kFootDown) {
    // Going from 0.48 to 0.52 passes 0.5; wrapping from 0.95 to 0.05 passes 0.0.
    const bool passed = last <= phase ? (last < down && down <= phase) : (last < down || down <= phase);
    if (passed) return true;
  }
  return false;
}
