// The music: switching with fades, the two multipliers and the music volume.
#include <array>

#include "run/audio_manager.h"
#include "run/run_piece.h"

namespace {

enum class RunMusic { Game, Tunnel, Balloon };

struct PieceMusic {
  PieceType piece;
  RunMusic music;
};

// The pieces whose arrival changes the music.
constexpr std::array<PieceMusic, 5> kPieceMusic = {{
    {PieceType::kTPBalloonEntrance, RunMusic::Balloon},
    {PieceType::kTPBalloonExit, RunMusic::Game},
    {PieceType::kTPBalloonFall, RunMusic::Game},
    {PieceType::kTPTransitionTunnelEntrance, RunMusic::Tunnel},
    {PieceType::kTPTransitionTunnelExit, RunMusic::Game},
}};

constexpr float kPieceMusicFadeSeconds = 0.5f;
// A switch fades the old music down to almost nothing before the new one comes in.
constexpr float kSwitchFadeLevel = 0.01f;

}  // namespace

const AudioClip* AudioManager::GameMusic() const {
  const int set = CurrentEnvironmentSetId();
  // A set the game has no music table for plays the first set's; a known set without its
  // music (its bundle missing) is silent.
  if (set < 0 || set >= static_cast<int>(setMusic_.size())) return setMusic_[0];
  return setMusic_[static_cast<std::size_t>(set)];
}

void AudioManager::SwitchToSetMusic(float time) {
  LoadSetSounds(CurrentEnvironmentSetId());
  if (const AudioClip* music = GameMusic()) {
    SwitchMusic(music, time);
    return;
  }
  NextMusicClip = nullptr;
  FadeOutMusic(time, 0.0f);
}

void AudioManager::UpdateMusicVolume() {
  const float volume = iPodOn ? 0.0f : _MusicVolume * musicMultiplier * internal_music_multiplier;
  device_.SetGain(sources_.Music, volume);
}

void AudioManager::ChangeMusicVolume(float volume) { SetMusicVolume(volume); }

bool AudioManager::IsMusicPlaying() const { return device_.IsPlaying(sources_.Music); }

bool AudioManager::IsGameMusicPlaying() const {
  return musicClip_ != nullptr && musicClip_ == GameMusic() && IsMusicPlaying();
}

bool AudioManager::IsMenuMusicPlaying() const {
  return musicClip_ != nullptr && musicClip_ == MainMenuMusic && IsMusicPlaying();
}

void AudioManager::UpdateIpodMusicIsOn() {
  iPodOn = false;
  UpdateMusicVolume();
}

void AudioManager::SwitchToMainMenuMusic(float time) { SwitchMusic(MainMenuMusic, time); }
void AudioManager::SwitchToGameMusic(float time) { SwitchToSetMusic(time); }

void AudioManager::SwitchMusic(const AudioClip* clip, float time) {
  if (clip == nullptr || clip == NextMusicClip) return;
  if (clip == musicClip_ && IsMusicPlaying()) {
    // Back to the music that plays while another was coming: the other one is called off
    // and this one comes back up, never restarted.
    if (NextMusicClip != nullptr) {
      NextMusicClip = nullptr;
      FadeInMusic(time);
    }
    return;
  }
  NextMusicClip = clip;
  const bool silent = !IsMusicPlaying() || _MusicVolume * musicMultiplier * internal_music_multiplier <= 0.0f;
  FadeOutMusic(silent ? 0.0f : time, kSwitchFadeLevel);
}

void AudioManager::FadeOutMusic(float time, float to, float fadeInTime) {
  musicFade_.Start(
      internal_music_multiplier, to, time,
      [this](float value) {
        internal_music_multiplier = value;
        UpdateMusicVolume();
      },
      [this, fadeInTime] { OnMusicFadedOut(fadeInTime); });
}

void AudioManager::OnMusicFadedOut(float fadeInTime) {
  if (musicMultiplier == 0.0f || internal_music_multiplier == 0.0f) {
    device_.Stop(sources_.Music);
    musicMultiplier = 1.0f;
  }
  if (NextMusicClip == nullptr) return;
  musicClip_ = NextMusicClip;
  NextMusicClip = nullptr;
  device_.SetClip(sources_.Music, musicClip_->buffer);
  UpdateMusicVolume();
  device_.Play(sources_.Music);
  FadeInMusic(fadeInTime);
}

void AudioManager::FadeInMusic(float time) {
  musicFade_.Start(internal_music_multiplier, 1.0f, time, [this](float value) {
    internal_music_multiplier = value;
    UpdateMusicVolume();
  });
}

void AudioManager::FadeMusicMultiplier(float time, float to) {
  multiplierFade_.Start(musicMultiplier, to, time, [this](float value) { SetMusicMultiplier(value); });
}

void AudioManager::SetMusicMultiplier(float to) {
  musicMultiplier = to;
  UpdateMusicVolume();
  if (to > 0.0f && !IsMusicPlaying() && musicClip_ != nullptr) {
    device_.Play(sources_.Music);
  } else if (to <= 0.0f && IsMusicPlaying()) {
    device_.Pause(sources_.Music);
  }
}

void AudioManager::OnTrackPieceChanged(RunPiece*, RunPiece* current) {
  if (current == nullptr) return;
  for (const PieceMusic& entry : kPieceMusic) {
    if (entry.piece != current->TrackType()) continue;
    if (entry.music == RunMusic::Game) {
      SwitchToSetMusic(kPieceMusicFadeSeconds);
    } else {
      SwitchMusic(entry.music == RunMusic::Tunnel ? TunnelMusic : BalloonMusic, kPieceMusicFadeSeconds);
    }
  }
}
