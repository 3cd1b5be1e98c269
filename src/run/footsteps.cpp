#include "run/footsteps.h"

#include <algorithm>

#include "run/audio_manager.h"
#include "run/game_player.h"

void Footsteps::Step(float dt, const GamePlayer& player, AudioManager& audio) {
  const bool striding = player.IsOnGround && !player.IsJumping && !player.IsSliding && !player.IsOnBalloon &&
                        !player.IsDead && player.getRunVelocity() > 0.0f;
  if (!striding) {
    clock_ = 0.0f;
    return;
  }
  const float speed = std::clamp(player.getRunVelocity() / std::max(player._MaxRunVelocity, 0.001f), 0.0f, 1.0f);
  const float rate = kRateMin + (kRateMax - kRateMin) * speed;
  clock_ += dt * rate;
  if (clock_ < kStepSeconds) return;
  clock_ -= kStepSeconds;
  audio.PlayFootsteps();
}
