#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio_device.h"
#include "engine/random.h"
#include "run/audio_effects.h"
#include "run/audio_tween.h"
#include "run/character_sounds.h"
#include "run/footsteps.h"
#include "run/run_audio.h"
#include "run/runner_effects_sound.h"
#include "run/sound_library.h"
#include "track/prop_sound.h"

class GameController;
class GamePlayer;
class RunPiece;

// The sound sources, created at creation.
struct AudioSources {
  engine::AudioSourceId Music = -1;
  engine::AudioSourceId SoundEffects = -1;  // one-shot effects
  engine::AudioSourceId Boost = -1;         // the boost loop
  engine::AudioSourceId Coins = -1;
  // The loop shared by the stumble-proof, magnet, poof and balloon-motor loops.
  engine::AudioSourceId StumbleProof = -1;
  engine::AudioSourceId CharacterSound = -1;
  engine::AudioSourceId AnimatedObjectSound = -1;
  engine::AudioSourceId ChaserSound = -1;  // the chasers' chatter loop
};

// The game's sound: the effects, the music with its fades, the loops, the character's clips
// and footsteps, and the two volumes the player sets. It plays what the run asks for
// (`RunAudio`) and, once a frame, keeps the boost loop, the fades and the footsteps going.
// Fades run on real time, so they go on while the game is paused. It draws from a random
// source of its own: what is heard never changes what happens in the run.
class AudioManager : public RunAudio, public PropSound {
 public:
  static constexpr float kCoinStreakSeconds = 0.5f;
  static constexpr float kLoopFadeSeconds = 1.0f;
  static constexpr float kBoostFullVolume = 0.65f;
  static constexpr std::uint32_t kRandomSeed = 0x50a1d;
  // The character clips' resource names: "character_jump", "character_footstep_fh_01".
  static constexpr std::string_view kCharacterPrefix = "character";

  // The game's one audio manager, for the screens' sounds; none before it is created.
  static AudioManager* sharedInstance;

  explicit AudioManager(engine::AudioDevice& device);
  ~AudioManager() override;
  AudioManager(const AudioManager&) = delete;
  AudioManager& operator=(const AudioManager&) = delete;

  // The run's audio from now on: the controller's, the runner's and the runner effects'.
  void Bind(GameController& controller, GamePlayer& player);
  void Unbind();
  // Once a frame, after the run's steps: game time for the footsteps and the coin streak,
  // real time for the fades.
  void Update(float dt, float unscaledDt);

  // ---- effects and clips ----
  void PlayFX(Effects effect, float volumeScale = 1.0f, float pitch = 1.0f);
  void PlayFX(int effect, float volume, float pitch) override;
  void PlayClip(const AudioClip* clip, float volumeScale = 1.0f, float pitch = 1.0f);
  // By name: a character clip ("jump"), an effect, or one of the other clips.
  void PlayClip(std::string_view clip, float volume, float pitch) override;
  void PlayCharacterSound(const AudioClip* clip, float pitch = 1.0f);
  void StopCharacterSound();
  void PlayAnimatedSound(const AudioClip* clip);
  // The scenery props' clips and effects by name.
  void PlayAnimatedSound(std::string_view clip) override;
  void PlayEffectSound(std::string_view effect, float volume, float pitch) override;
  void PlayCrystalSound() override;
  void PlayBasketSound();
  void PlayCoin(bool up = true) override;
  void PlayFootsteps();
  void PlayBaboonsFlyIn() override;
  void StartLaunchMusic();
  void StopFX(bool stopSfx = true);
  void StopAllFX(bool keepLoops) override;
  // The active character's own clips ("<name>_jump", the name in lower case); what it lacks
  // it takes from the shared character clips.
  void SetCharacter(std::string_view name);
  // The chasers' chatter: a loop heard while they are close and the run goes.
  void SetChaserChatter(bool playing, float volume) override;
  float EffectsVolume() const override { return _SoundVolume; }
  bool IsAudioDisabled() const override { return DisableAudio; }

  // ---- music ----
  void SwitchToMainMenuMusic(float time = 0.5f);
  void SwitchToGameMusic(float time = 0.5f) override;
  void SwitchMusic(const AudioClip* clip, float time = 0.5f);
  void FadeOutMusic(float time = 0.5f, float to = 0.0f, float fadeInTime = 0.5f);
  void FadeInMusic(float time = 0.5f);
  void FadeMusicMultiplier(float time, float to) override;
  void SetMusicMultiplier(float to);
  void ChangeMusicVolume(float volume);
  void UpdateMusicVolume();
  bool IsGameMusicPlaying() const override;
  bool IsMenuMusicPlaying() const;
  bool IsMusicPlaying() const;
  // The desktop has no outside music player: the game's music is always heard.
  void UpdateIpodMusicIsOn();
  // The music the pieces switch to as the runner reaches them (tunnel, balloon and back).
  void OnTrackPieceChanged(RunPiece* previous, RunPiece* current);

  // ---- loops on the shared loop source ----
  void StartStumbleProof() override;
  void StopStumbleProof() override;
  void PlayMagnet();
  void StopMagnet();
  void PlayPoof();
  void StopPoof();
  void StartBalloonMotor() override;
  void StopBalloonMotor() override;
  void UpdateBalloonMotorPitch(float pitch) override;
  void ChangeMotorVolume(float volume);
  void ChangeStumbleProofVolume(float volume);

  // ---- volumes, stored at once ----
  float MusicVolume() const { return _MusicVolume; }
  void SetMusicVolume(float volume);
  float SoundVolume() const { return _SoundVolume; }
  void SetSoundVolume(float volume);

  // ---- state ----
  const AudioSources& Sources() const { return sources_; }
  const AudioClip* Sound(Effects effect) const { return Sounds[static_cast<int>(effect)]; }
  const CharacterSounds& Character() const { return characterSounds_; }
  const AudioClip* GameMusic() const;
  // The run is going: not paused, not over, the runner neither held nor dead, no countdown.
  bool IsRunGoing() const;

  std::array<const AudioClip*, AudioEffects::kCount> Sounds{};
  const AudioClip* LaunchMusic = nullptr;
  const AudioClip* MainMenuMusic = nullptr;
  const AudioClip* TunnelMusic = nullptr;
  const AudioClip* BalloonMusic = nullptr;
  const AudioClip* BaboonsFlyIn = nullptr;
  const AudioClip* Swish = nullptr;
  const AudioClip* Recharged = nullptr;
  const AudioClip* ScoreBlast = nullptr;
  const AudioClip* AngelWings = nullptr;
  const AudioClip* NextMusicClip = nullptr;
  float musicMultiplier = 0.85f;
  float internal_music_multiplier = 1.0f;
  bool iPodOn = false;
  bool DisableAudio = false;
  bool SFXready = false;
  float AllowScreamIn = 0.0f;
  float TimeSinceLastCoin = 1.0f;
  int CoinSequenceID = 0;

 private:
  void CreateSources();
  void LoadSounds();
  void OnMusicFadedOut(float fadeInTime);
  void StepBoostLoop();
  void StepChaserChatter();
  void StepRunChanges();
  void RestartRunningLoops();
  float BoostLoopVolume() const;
  void StartLoop(const AudioClip* clip);
  void StopLoop(const AudioClip* clip);
  void ApplyLoopVolume();
  bool StartsThisFrame(const AudioClip* clip);
  const AudioClip* ClipNamed(std::string_view name) const;
  int CurrentEnvironmentSetId() const;
  // The set's music and footsteps, asked for again while missing: a downloaded world's
  // sounds come with its bundle. Still missing, the set plays silent for them, said once.
  void LoadSetSounds(int set);
  // The game music of the set in force, with its sounds asked for first; silence when none.
  void SwitchToSetMusic(float time);

  engine::AudioDevice& device_;
  SoundLibrary library_;
  AudioSources sources_;
  CharacterSounds characterSounds_;
  CharacterSounds sharedCharacterSounds_;
  bool chatterWanted_ = false;
  float chatterVolume_ = 0.0f;
  Footsteps footsteps_;
  RunnerEffectsSound effectSounds_{*this};
  engine::GameRandom random_{kRandomSeed};
  // Index: environment set 0 to 4.
  std::array<const AudioClip*, 5> setMusic_{};
  std::array<bool, 5> setSoundsReportedMissing_{};
  // The active character's clip names start with it ("wren"); empty for the shared clips.
  std::string characterPrefix_;
  std::vector<const AudioClip*> otherClips_;
  const AudioClip* musicClip_ = nullptr;
  const AudioClip* loopClip_ = nullptr;
  float loopLevel_ = 0.0f;
  float loopVolume_ = 1.0f;
  bool wasCountingDown_ = false;
  // The loop on the source is fading out to its stop.
  bool loopStopping_ = false;
  AudioTween musicFade_;
  AudioTween multiplierFade_;
  AudioTween loopFade_;
  std::vector<const AudioClip*> StartedThisFrame;
  // Clip names already reported missing: a missing clip is logged once, not every frame.
  std::vector<std::string> reportedMissing_;
  float _MusicVolume = 0.8f;
  float _SoundVolume = 0.8f;
  GameController* Controller = nullptr;
  GamePlayer* Player = nullptr;
  // Shared with the runner's piece-change handler, which outlives nothing it should not.
  std::shared_ptr<AudioManager*> alive_;
};
