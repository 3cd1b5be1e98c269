#include "run/run_chaser_pack.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_audio.h"
#include "run/run_hud.h"
#include "run/runner_animation.h"

RunChaserPack::RunChaserPack(GamePlayer& player) : player_(player) {
  Pack.Host = this;
  // The formation: the leader in the middle, the other two a little back on either side.
  Pack.models[Enemy::kLeft].offset = glm::vec3(-1.2f, 0.0f, -0.6f);
  Pack.models[Enemy::kRight].offset = glm::vec3(1.2f, 0.0f, -0.6f);
  // The pack chatters from its creation on, heard from the leader's root, which stands at the
  // pack's own place; the run's sound decides whether it is heard.
  Pack.rootXformOffset = glm::vec3(0.0f);
  Pack.hasChatterSource = Pack.hasChatterClip;
}

void RunChaserPack::Step(float followDistance, float dt) {
  const float timeScale = player_.Controller != nullptr ? player_.Controller->TimeScale : 1.0f;
  Pack.StepRoutines(dt);
  Pack.doUpdate(dt, dt, timeScale, followDistance);
  View.Follow(Pack);
  if (player_.Audio != nullptr) player_.Audio->SetChaserChatter(Pack.enabled && Pack.chatterPlaying, Pack.chatterVolume);
}

void RunChaserPack::CrossFadeRunner(std::string_view clip, float seconds) {
  if (player_.Animation != nullptr) player_.Animation->CrossFadeClip(clip, seconds);
}

// Without the run's sound the pack keeps its chatter state as before, at full volume.
bool RunChaserPack::DisableAudio() const { return player_.Audio != nullptr && player_.Audio->IsAudioDisabled(); }
float RunChaserPack::SoundVolume() const { return player_.Audio != nullptr ? player_.Audio->EffectsVolume() : 1.0f; }

void RunChaserPack::PlayFlyInSound() {
  if (player_.Audio != nullptr) player_.Audio->PlayBaboonsFlyIn();
}

bool RunChaserPack::Dying() const { return player_.dying; }
void RunChaserPack::SetDying(bool on) { player_.dying = on; }
bool RunChaserPack::IsDead() const { return player_.IsDead; }
int RunChaserPack::DeathType() const { return static_cast<int>(player_.DeathType); }
bool RunChaserPack::Hold() const { return player_.Hold; }
glm::vec3 RunChaserPack::CurrentPosition() const { return player_.currentPosition; }
glm::vec3 RunChaserPack::Position() const { return player_.position; }
glm::vec3 RunChaserPack::Forward() const { return player_.facing; }
float RunChaserPack::CurrentSpeed() const { return player_.getRunVelocity(); }

glm::vec3 RunChaserPack::EulerAngles() const {
  // Heading about the vertical axis; +z is 0 degrees, +x is 90.
  return glm::vec3(0.0f, glm::degrees(std::atan2(player_.facing.x, player_.facing.z)), 0.0f);
}

void RunChaserPack::KillByChasers(float runVelocity) {
  if (player_.Controller != nullptr) player_.Controller->TimeScale = 1.0f;
  if (player_.Hud != nullptr) {
    player_.Hud->ShowPauseButton(false);
    player_.Hud->SetDeathPortrait(static_cast<int>(DeathTypes::Baboon));
  }
  player_.DeathRunVelocity = runVelocity;
  player_.Kill(DeathTypes::Baboon, 0.0f);
}
