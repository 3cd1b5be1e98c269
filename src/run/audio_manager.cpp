/*
 * Turns the run's sound requests into calls on a fixed group of device sources, each with its own
 * job, so a loop, a coin and a footstep don't compete for one channel. Construction creates the
 * sources, fills them with clips and reads the stored volumes; Bind then ties the manager to one
 * controller and runner until Unbind. One-shot requests reach the device at once, while Update
 * decides from the run's state every frame whether the boost loop and the chatter should sound.
 * The shared loop and the music live longer than a call: their state is kept in members and moved
 * by the fades that Update advances.
 */
#include "run/audio_manager.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "common/kx.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_track.h"
#include "run/runner_effects.h"
#include "run/stored_volume.h"
#include "track/environment_set_manager.h"

namespace {

// Pairs a clip name with a pointer to the member that holds it, so one loop in LoadSounds can fill
// all these fields.
struct NamedClip {
  std::string_view name;
  const AudioClip* AudioManager::*field;
};

constexpr std::array<NamedClip, 9> kNamedClips = {{
    {"Music_Launch", &AudioManager::LaunchMusic},
    {"Music_MainMenu", &AudioManager::MainMenuMusic},
    {"Music_Tunnel", &AudioManager::TunnelMusic},
    {"Music_Balloon", &AudioManager::BalloonMusic},
    {"BaboonsFlyIn", &AudioManager::BaboonsFlyIn},
    {"Swish", &AudioManager::Swish},
    {"Recharged", &AudioManager::Recharged},
    {"ScoreBlast", &AudioManager::ScoreBlast},
    {"AngelWings", &AudioManager::AngelWings},
}};

// The game music of each environment set, 0 to 4, when the set's record names none.
constexpr std::array<std::string_view, 5> kSetMusic = {
    "Music_zuvaz", "Music_fernholt", "Music_darkforest", "Music_ambertrail", "Music_corvale"};

// Clips the run plays by name that belong to no effect and no character.
constexpr std::array<std::string_view, 1> kOtherClips = {"MusicBox"};

// The set's record names its music; a set the manager does not know (or a record without a
// name) plays the music its number has always had.
std::string SetMusicName(int set) {
  const EnvironmentSetManager& sets = EnvironmentSetManager::SharedInstance();
  if (sets.IsKnown(set) && !sets.ForId(set).MusicFile.empty()) return sets.ForId(set).MusicFile;
  // The index is not checked here: callers pass 0 to 4 only, LoadSounds by its loop bound and
  // LoadSetSounds by its range test.
  return std::string(kSetMusic[static_cast<std::size_t>(set)]);
}

}  // namespace

AudioManager* AudioManager::sharedInstance = nullptr;

AudioManager::AudioManager(engine::AudioDevice& device)
    : device_(device), library_(device), alive_(std::make_shared<AudioManager*>(this)) {
  sharedInstance = this;
  StartedThisFrame.reserve(AudioEffects::kCount);
  // The order matters: LoadSounds puts clips on sources that must already exist, and
  // UpdateMusicVolume needs both the music source and the volume just read.
  CreateSources();
  LoadSounds();
  _MusicVolume = StoredVolume::Read(StoredVolume::kMusicKey);
  _SoundVolume = StoredVolume::Read(StoredVolume::kSoundKey);
  UpdateMusicVolume();
  SFXready = true;
}

AudioManager::~AudioManager() {
  // A manager created later has taken the pointer over, so only the one still registered clears
  // it.
  if (sharedInstance == this) sharedInstance = nullptr;
  // Unbinding comes first, so the run no longer holds a pointer to this manager while its sources
  // are being stopped.
  Unbind();
  StopFX(true);
  device_.Stop(sources_.Music);
  device_.Stop(sources_.CharacterSound);
}

void AudioManager::CreateSources() {
  for (engine::AudioSourceId* source : {&sources_.Music, &sources_.SoundEffects, &sources_.Boost, &sources_.Coins,
                                        &sources_.StumbleProof, &sources_.CharacterSound,
                                        &sources_.AnimatedObjectSound, &sources_.ChaserSound}) {
    *source = device_.CreateSource();
  }
  device_.SetLooping(sources_.Music, true);
}

// A clip that fails to load leaves a null pointer, and the play methods test for that. Set music
// is the exception that gets another try, in LoadSetSounds.
void AudioManager::LoadSounds() {
  for (int number = 0; number < AudioEffects::kCount; ++number) {
    Sounds[number] = library_.Load(AudioEffects::Name(static_cast<Effects>(number)));
  }
  for (const NamedClip& clip : kNamedClips) this->*clip.field = library_.Load(clip.name);
  for (std::size_t set = 0; set < kSetMusic.size(); ++set) setMusic_[set] = library_.Load(SetMusicName(static_cast<int>(set)));
  // The returned pointers are dropped here and below: these clips are fetched by name later,
  // through the library's Find.
  for (std::string_view name : kOtherClips) library_.Load(name);
  for (std::string_view name : PropSound::kClips) library_.Load(name);
  sharedCharacterSounds_ = CharacterSounds::Load(library_, kCharacterPrefix);
  // Until SetCharacter is called, the active character is a plain copy of the shared clips.
  characterSounds_ = sharedCharacterSounds_;
  // Looping is set even when the clip is missing, so the source's mode does not depend on what
  // could be loaded.
  auto put = [this](engine::AudioSourceId source, Effects effect, bool loop) {
    if (const AudioClip* clip = Sound(effect)) device_.SetClip(source, clip->buffer);
    device_.SetLooping(source, loop);
  };
  put(sources_.StumbleProof, Effects::qix_StumbleProof_01, true);
  put(sources_.Coins, Effects::coin, false);
  put(sources_.Boost, Effects::boostLoop, true);
  put(sources_.ChaserSound, Effects::monkeys, true);
  // The loop source has a clip by now, but no loop owns it. Null makes the first StartLoop set
  // everything up from silence.
  loopClip_ = nullptr;
}

// ---------------------------------------------------------------- binding and the frame

void AudioManager::Bind(GameController& controller, GamePlayer& player) {
  // Releases the earlier run first. It also replaces alive_, so the weak pointer taken below must
  // come after this call or the new handler would be dead from the start.
  Unbind();
  Controller = &controller;
  Player = &player;
  controller.Audio = this;
  player.Audio = this;
  // A view that is already set is kept; Unbind likewise removes the view only when it is this
  // manager's own.
  if (player.Effects != nullptr && player.Effects->View == nullptr) player.Effects->View = &effectSounds_;
  // The scenery of this run plays its sounds here.
  PropSound::Register(this);
  std::weak_ptr<AudioManager*> alive = alive_;
  player.RegisterForOnTrackPieceChange([alive](RunPiece* previous, RunPiece* current) {
    if (auto audio = alive.lock()) (*audio)->OnTrackPieceChanged(previous, current);
  });
}

// Reads through the stored pointers, so the bound controller and runner must live until this is
// called. Each link is cleared only if it still points here, which leaves another manager's
// binding intact. A second call finds null pointers and changes no link.
void AudioManager::Unbind() {
  if (Controller != nullptr && Controller->Audio == this) Controller->Audio = nullptr;
  if (Player != nullptr && Player->Audio == this) Player->Audio = nullptr;
  if (Player != nullptr && Player->Effects != nullptr && Player->Effects->View == &effectSounds_) {
    Player->Effects->View = nullptr;
  }
  if (PropSound::Current() == this) PropSound::Register(nullptr);
  // The old runner's piece-change handler goes quiet.
  alive_ = std::make_shared<AudioManager*>(this);
  Controller = nullptr;
  Player = nullptr;
}

void AudioManager::Update(float dt, float unscaledDt) {
  if (Player != nullptr) footsteps_.Step(dt, *Player, *this);
  musicFade_.Update(unscaledDt);
  multiplierFade_.Update(unscaledDt);
  loopFade_.Update(unscaledDt);
  StepRunChanges();
  StepBoostLoop();
  StepChaserChatter();
  // Cleared once per Update, so a clip asked for several times between two Updates starts once.
  // The steps above run before the clearing, so the effects they play are held to the same limit.
  StartedThisFrame.clear();
  AllowScreamIn = std::max(0.0f, AllowScreamIn - dt);
  TimeSinceLastCoin += dt;
  device_.Update(unscaledDt);
}

bool AudioManager::IsRunGoing() const {
  if (Controller == nullptr || Player == nullptr) return false;
  const GameController& c = *Controller;
  return c.IsGameStarted && !c.IsPaused && !c.IsGameOver && !c.IsInCountdown && !Player->Hold && !Player->IsDead;
}

// Falls back to set 0 while no controller or track is there.
int AudioManager::CurrentEnvironmentSetId() const {
  return Controller != nullptr && Controller->Track != nullptr ? Controller->Track->CurrentEnvironmentSetId() : 0;
}

// Called on each switch to a set's music, so sounds that were missing get another chance. A number
// outside the table is ignored, and GameMusic then falls back to the first set.
void AudioManager::LoadSetSounds(int set) {
  if (set < 0 || set >= static_cast<int>(setMusic_.size())) return;
  if (setMusic_[set] == nullptr) setMusic_[set] = library_.Load(SetMusicName(set));
  bool footsteps = sharedCharacterSounds_.LoadFootsteps(library_, kCharacterPrefix, set);
  // The character's own result is ignored, since the shared footsteps fill its gaps on the next
  // line; only the shared result decides whether footsteps count as missing.
  if (!characterPrefix_.empty()) characterSounds_.LoadFootsteps(library_, characterPrefix_, set);
  characterSounds_.FillFrom(sharedCharacterSounds_);
  // The set without footsteps of its own (set 0) is silent underfoot by design.
  if (set == 0) footsteps = true;
  bool& reported = setSoundsReportedMissing_[static_cast<std::size_t>(set)];
  if ((setMusic_[set] != nullptr && footsteps) || reported) return;
  reported = true;
  KX::WARN("Environment set {0} has no {1} on the device (not built in, nor in a mounted bundle): they stay silent", set,
           setMusic_[set] == nullptr ? (footsteps ? "music" : "music and footsteps") : "footsteps");
}

// The pause stopped every sound; when its countdown is over the loops of the effects still
// running come back. A dead runner is no longer stumble-proof: its loop fades out.
void AudioManager::StepRunChanges() {
  if (Controller == nullptr || Player == nullptr) return;
  const bool countingDown = Controller->IsInCountdown;
  // Acts on the one frame where the countdown turns from on to off. If the run is not going at
  // that moment, the loops are not restarted later for this countdown.
  if (wasCountingDown_ && !countingDown && IsRunGoing()) RestartRunningLoops();
  wasCountingDown_ = countingDown;
  // Runs on every frame of a dead runner; StopLoop ignores the repeats while the fade is under
  // way.
  if (Player->IsDead) StopStumbleProof();
}

// Needs a bound player, which StepRunChanges has checked.
void AudioManager::RestartRunningLoops() {
  const RunnerEffects* effects = Player->Effects;
  if (effects != nullptr && effects->IsBubbleActive()) PlayFX(Effects::qix_VelsasBubble_01);
  // One loop source: of the running effects' loops, the last in this order is heard.
  const AudioClip* loop = nullptr;
  if (Player->IsOnBalloon) loop = Sound(Effects::qix_BalloonMotorLoop);
  if (effects != nullptr && effects->HasVacuum) loop = Sound(Effects::qix_MagicMagnet_01);
  if (Player->HasPoof) loop = Sound(Effects::qix_Poof_loop);
  // Stumble-proof is the fallback, taken only when none of the loops above was chosen. With
  // balloon and magnet both running the magnet is heard; with poof as well, the poof.
  if (loop == nullptr && Player->NoStumble) loop = Sound(Effects::qix_StumbleProof_01);
  // A null loop is ignored by StartLoop. A loop that is still playing fades back up instead of
  // starting over.
  StartLoop(loop);
}

// ---------------------------------------------------------------- the boost loop

void AudioManager::StepBoostLoop() {
  const bool boosting = Player != nullptr && (Player->HasBoostEffect() || Player->IsMegaBoost) && IsRunGoing();
  if (!boosting) {
    if (device_.IsPlaying(sources_.Boost)) device_.Stop(sources_.Boost);
    return;
  }
  device_.SetGain(sources_.Boost, BoostLoopVolume());
  if (!device_.IsPlaying(sources_.Boost)) device_.Play(sources_.Boost);
}

// Full until the boost starts to slow down, then down to a tenth as the distance runs out.
// A slow-down distance of 0 never slows: the loop stays full.
float AudioManager::BoostLoopVolume() const {
  const float left = Player->Effects != nullptr ? Player->Effects->BoostDistanceLeft() : Player->boostDistanceLeft;
  const float slowDown = Player->BoostStartSlowDownDistance;
  if (!(slowDown > 0.0f) || left >= slowDown) return _SoundVolume * kBoostFullVolume;
  return _SoundVolume * (std::max(left, 0.0f) / slowDown * 0.4f + 0.1f);
}

// ---------------------------------------------------------------- the chasers' chatter

void AudioManager::SetChaserChatter(bool playing, float volume) {
  chatterWanted_ = playing;
  chatterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

// Heard only while the run goes: a pause, a death or the countdown silences the pack.
void AudioManager::StepChaserChatter() {
  const bool heard = chatterWanted_ && IsRunGoing() && !DisableAudio && Sound(Effects::monkeys) != nullptr;
  if (!heard) {
    if (device_.IsPlaying(sources_.ChaserSound)) device_.Stop(sources_.ChaserSound);
    return;
  }
  device_.SetGain(sources_.ChaserSound, chatterVolume_);
  if (!device_.IsPlaying(sources_.ChaserSound)) device_.Play(sources_.ChaserSound);
}

// ---------------------------------------------------------------- effects and clips

bool AudioManager::StartsThisFrame(const AudioClip* clip) {
  if (std::find(StartedThisFrame.begin(), StartedThisFrame.end(), clip) != StartedThisFrame.end()) return false;
  StartedThisFrame.push_back(clip);
  return true;
}

void AudioManager::PlayFX(Effects effect, float volumeScale, float pitch) {
  const int number = static_cast<int>(effect);
  if (!AudioEffects::IsEffect(number)) return;
  const AudioClip* clip = Sounds[number];
  if (clip == nullptr || !StartsThisFrame(clip)) return;
  device_.SetPitch(sources_.SoundEffects, pitch);
  if (!DisableAudio) device_.PlayOneShot(sources_.SoundEffects, clip->buffer, _SoundVolume * volumeScale);
}

void AudioManager::PlayFX(int effect, float volume, float pitch) {
  // The number is tested before the cast, so a value outside the effects does nothing.
  if (AudioEffects::IsEffect(effect)) PlayFX(static_cast<Effects>(effect), volume, pitch);
}

void AudioManager::PlayClip(const AudioClip* clip, float volumeScale, float pitch) {
  if (clip == nullptr) {
    // A null clip goes the way of an unknown name: ClipNamed finds nothing for an empty name, so
    // this cannot loop back here, and all null clips share one report.
    PlayClip(std::string_view(), volumeScale, pitch);
    return;
  }
  device_.SetPitch(sources_.SoundEffects, pitch);
  if (!DisableAudio) device_.PlayOneShot(sources_.SoundEffects, clip->buffer, _SoundVolume * volumeScale);
}

void AudioManager::PlayClip(std::string_view name, float volume, float pitch) {
  if (const AudioClip* clip = ClipNamed(name)) {
    PlayClip(clip, volume, pitch);
    return;
  }
  // Asked for every frame it would fill the log: each missing clip is reported once.
  if (std::find(reportedMissing_.begin(), reportedMissing_.end(), name) != reportedMissing_.end()) return;
  reportedMissing_.emplace_back(name);
  KX::ERROR("problem!");
}

const AudioClip* AudioManager::ClipNamed(std::string_view name) const {
  if (name.empty()) return nullptr;
  // The character's clips come first, so a name that exists in both places plays the character's
  // version.
  if (const AudioClip* clip = characterSounds_.Clip(name)) return clip;
  return library_.Find(name);
}

// Footsteps, character clips and the launch music share this one source, so a new sound takes it
// over from the one before. The gain is set at the start only; a later volume change reaches the
// next sound.
void AudioManager::PlayCharacterSound(const AudioClip* clip, float pitch) {
  if (clip == nullptr || DisableAudio) return;
  device_.SetClip(sources_.CharacterSound, clip->buffer);
  device_.SetPitch(sources_.CharacterSound, pitch);
  device_.SetGain(sources_.CharacterSound, _SoundVolume);
  device_.Play(sources_.CharacterSound);
}

void AudioManager::StopCharacterSound() { device_.Stop(sources_.CharacterSound); }

void AudioManager::PlayAnimatedSound(const AudioClip* clip) {
  // A sound still playing wins: the new request is dropped, not queued.
  if (clip == nullptr || DisableAudio || device_.IsPlaying(sources_.AnimatedObjectSound)) return;
  device_.SetClip(sources_.AnimatedObjectSound, clip->buffer);
  device_.SetGain(sources_.AnimatedObjectSound, _SoundVolume);
  device_.Play(sources_.AnimatedObjectSound);
}

void AudioManager::PlayAnimatedSound(std::string_view clip) { PlayAnimatedSound(library_.Find(clip)); }

void AudioManager::PlayEffectSound(std::string_view effect, float volume, float pitch) {
  const auto& names = AudioEffects::Names();
  const auto it = std::find(names.begin(), names.end(), effect);
  // The position in the name list is the effect's number, so the list must keep the order of the
  // enum.
  if (it != names.end()) PlayFX(static_cast<Effects>(it - names.begin()), volume, pitch);
}

void AudioManager::PlayCrystalSound() {
  // The upper bound of Range is exclusive, so this picks one of three effects. Their enum values
  // must stay consecutive; the basket sounds below rely on the same for two.
  PlayFX(static_cast<Effects>(static_cast<int>(Effects::qix_CrystalHit_01) + random_.Range(0, 3)));
}

void AudioManager::PlayBasketSound() {
  PlayFX(static_cast<Effects>(static_cast<int>(Effects::qix_turnBasket_01) + random_.Range(0, 2)));
}

void AudioManager::PlayCoin(bool up) {
  // A coin less than half a second after the last one continues the streak; a longer gap starts
  // again at 0.
  CoinSequenceID = TimeSinceLastCoin < kCoinStreakSeconds ? CoinSequenceID + 1 : 0;
  TimeSinceLastCoin = 0.0f;
  // The third coin of a streak has step 2: pitch 0.7 going up, 5.3 going down. After 50 coins the
  // step wraps to 0 and the pitch starts over.
  const int step = CoinSequenceID % 50;
  const float pitch = static_cast<float>(up ? step : 50 - step) / 10.0f + 0.5f;
  const AudioClip* clip = Sound(Effects::coin);
  // The streak has already moved on, so a coin that is not heard, such as a second one in the same
  // frame, still raises the pitch of the next.
  if (clip == nullptr || DisableAudio || !StartsThisFrame(clip)) return;
  device_.SetPitch(sources_.Coins, pitch);
  device_.PlayOneShot(sources_.Coins, clip->buffer, _SoundVolume);
}

// A step is heard only while the run goes, from the current set's list, at a pitch between
// 0.9 and 1.1. A set without a list (set 0, the tunnel) is silent.
void AudioManager::PlayFootsteps() {
  if (!IsRunGoing()) return;
  const std::vector<const AudioClip*>* steps = characterSounds_.FootstepsFor(CurrentEnvironmentSetId());
  if (steps == nullptr || steps->empty()) return;
  const AudioClip* clip = (*steps)[random_.Range(0, static_cast<int>(steps->size()))];
  const float pitch = 1.0f + (0.5f - random_.Value()) * 0.2f;
  PlayCharacterSound(clip, pitch);
}

void AudioManager::PlayBaboonsFlyIn() {
  if (BaboonsFlyIn != nullptr) PlayClip(BaboonsFlyIn);
}

void AudioManager::StartLaunchMusic() { PlayCharacterSound(LaunchMusic); }

void AudioManager::SetCharacter(std::string_view name) {
  std::string prefix(name);
  std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Replaces the whole set, so no clip of the previous character stays behind. With an empty name
  // everything comes from the shared clips.
  characterSounds_ = prefix.empty() ? CharacterSounds{} : CharacterSounds::Load(library_, prefix);
  characterSounds_.FillFrom(sharedCharacterSounds_);
  characterPrefix_ = std::move(prefix);
}

void AudioManager::StopFX(bool stopSfx) {
  if (stopSfx) device_.Stop(sources_.SoundEffects);
  device_.Stop(sources_.Boost);
  // The fade is cancelled and the loop's state reset by hand, so no later fade step touches the
  // stopped source and the next StartLoop begins afresh.
  loopFade_.Cancel();
  device_.Stop(sources_.StumbleProof);
  loopClip_ = nullptr;
  loopStopping_ = false;
  device_.Stop(sources_.AnimatedObjectSound);
  device_.Stop(sources_.ChaserSound);
  // Without this the next going frame would start the chatter again; now it stays silent until
  // SetChaserChatter asks for it.
  chatterWanted_ = false;
}

// With keepLoops the shared loop and its fade are left running. The boost loop is stopped all the
// same, because StepBoostLoop restarts it as long as the boost lasts and the run goes.
void AudioManager::StopAllFX(bool keepLoops) {
  if (!keepLoops) {
    StopFX(true);
    return;
  }
  device_.Stop(sources_.SoundEffects);
  device_.Stop(sources_.Boost);
  device_.Stop(sources_.AnimatedObjectSound);
}

// ---------------------------------------------------------------- volumes

void AudioManager::SetMusicVolume(float volume) {
  // The member takes what Write returns, not the argument, so it follows the stored value.
  _MusicVolume = StoredVolume::Write(StoredVolume::kMusicKey, volume);
  UpdateMusicVolume();
}

void AudioManager::SetSoundVolume(float volume) {
  _SoundVolume = StoredVolume::Write(StoredVolume::kSoundKey, volume);
  // Only the shared loop needs a push: the boost loop's gain is computed every frame, and
  // one-shots take the volume when they start.
  ApplyLoopVolume();
}
