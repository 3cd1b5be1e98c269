// The loops that share one source: stumble-proof, magnet, poof and the balloon's motor.
// Each fades in over a second when it starts and out over a second when it stops.
#include "run/audio_manager.h"

void AudioManager::StartStumbleProof() { StartLoop(Sound(Effects::qix_StumbleProof_01)); }
void AudioManager::StopStumbleProof() { StopLoop(Sound(Effects::qix_StumbleProof_01)); }
void AudioManager::PlayMagnet() { StartLoop(Sound(Effects::qix_MagicMagnet_01)); }
void AudioManager::StopMagnet() { StopLoop(Sound(Effects::qix_MagicMagnet_01)); }
void AudioManager::PlayPoof() { StartLoop(Sound(Effects::qix_Poof_loop)); }
void AudioManager::StopPoof() { StopLoop(Sound(Effects::qix_Poof_loop)); }
void AudioManager::StartBalloonMotor() { StartLoop(Sound(Effects::qix_BalloonMotorLoop)); }
void AudioManager::StopBalloonMotor() { StopLoop(Sound(Effects::qix_BalloonMotorLoop)); }

void AudioManager::UpdateBalloonMotorPitch(float pitch) {
  if (loopClip_ != nullptr && loopClip_ == Sound(Effects::qix_BalloonMotorLoop)) {
    device_.SetPitch(sources_.StumbleProof, pitch);
  }
}

void AudioManager::ChangeMotorVolume(float volume) {
  if (loopClip_ == nullptr || loopClip_ != Sound(Effects::qix_BalloonMotorLoop)) return;
  loopVolume_ = volume;
  ApplyLoopVolume();
}

void AudioManager::ChangeStumbleProofVolume(float volume) {
  if (loopClip_ == nullptr || loopClip_ != Sound(Effects::qix_StumbleProof_01)) return;
  loopVolume_ = volume;
  ApplyLoopVolume();
}

void AudioManager::ApplyLoopVolume() {
  device_.SetGain(sources_.StumbleProof, loopLevel_ * loopVolume_ * _SoundVolume);
}

void AudioManager::StartLoop(const AudioClip* clip) {
  if (clip == nullptr || DisableAudio) return;
  auto step = [this](float level) {
    loopLevel_ = level;
    ApplyLoopVolume();
  };
  loopStopping_ = false;
  // The same loop asked for again comes back up from where it is, without a restart.
  if (loopClip_ == clip && device_.IsPlaying(sources_.StumbleProof)) {
    loopFade_.Start(loopLevel_, 1.0f, kLoopFadeSeconds, step);
    return;
  }
  loopClip_ = clip;
  loopVolume_ = 1.0f;
  loopLevel_ = 0.0f;
  device_.SetClip(sources_.StumbleProof, clip->buffer);
  device_.SetLooping(sources_.StumbleProof, true);
  device_.SetPitch(sources_.StumbleProof, 1.0f);
  ApplyLoopVolume();
  device_.Play(sources_.StumbleProof);
  loopFade_.Start(0.0f, 1.0f, kLoopFadeSeconds, step);
}

// Only the loop that holds the source stops: a magnet ending does not cut the poof off.
// A stop asked for again while fading out lets the fade run on.
void AudioManager::StopLoop(const AudioClip* clip) {
  if (clip == nullptr || loopClip_ != clip || loopStopping_) return;
  loopStopping_ = true;
  loopFade_.Start(
      loopLevel_, 0.0f, kLoopFadeSeconds,
      [this](float level) {
        loopLevel_ = level;
        ApplyLoopVolume();
      },
      [this] {
        device_.Stop(sources_.StumbleProof);
        loopClip_ = nullptr;
        loopStopping_ = false;
      });
}
