#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/autopilot.h"
#include "game/game_options.h"

class AudioManager;
class BonusItemPool;
class EnvironmentSetSwitcher;
class GameController;
class GamePlayer;
class PlacedRunTrack;
class QixGameCamera;
class RunChaserPack;
class RunPickups;
class RunPiece;
class RunnerLook;
class TouchInput;

namespace engine {
class AudioDevice;
class NullAudioDevice;
}  // namespace engine

namespace game {

class ChaseCameraLink;
class GameSession;
class HeadlessHud;

// What a headless run did.
struct HeadlessReport {
  int frames = 0;
  float distance = 0.0f;
  int score = 0;
  int coins = 0;
  int gems = 0;
  int deathType = -2;  // -2: the run did not end
  std::string deathName;
  int stumbles = 0;
  int pieces = 0;
  int saveMes = 0;
  bool ended = false;
  // Cut short by --frames or --max-distance and folded into the profile as if ended there.
  bool stopped = false;
  bool recordsSaved = false;
  // Powers fired and bonus items other than coins collected (coins are counted above).
  int powersUsed = 0;
  int pickups = 0;
  // The environment sets the run played in, by code in order (the first is where it began),
  // and the changes of set it finished.
  std::vector<std::string> sets;
  // Frames played in each entry of `sets` (the tunnel counts to the set being left).
  std::vector<int> framesPerSet;
  int transitions = 0;
  // Balloon rides begun and completed, and the crystals' hits taken on them.
  int balloonRides = 0;
  int balloonRidesFinished = 0;
  int balloonHits = 0;
};

// Steps the game without a window, with the fixed time step, and reports what it did.
class HeadlessDriver {
 public:
  explicit HeadlessDriver(GameOptions options);
  const GameOptions& Options() const { return options_; }
  ~HeadlessDriver();

  int Run(std::ostream& out);
  // Builds the world, starts a run and steps it until it ends or a limit is reached.
  HeadlessReport Play();
  // The same in parts: build and start, then step one frame at a time. A frame is one frame
  // of the engine's loop with the run's steps in it (the order is written at StepFrame).
  void Start();
  // Builds the world and leaves it before its first run, as the menus show it: the track's
  // opening laid, the runner held at the start line. `PlayFromPreRun` starts the run.
  void StartPreRun();
  // Back from a run to the pre-run world (a run left for the menus): `RestartGame`, the
  // opening laid again, the runner held at the start line, the camera at its menu position.
  void EnterPreRun();
  // The play button: `RestartGame` and `doGameStart`, the controller's play.
  void PlayFromPreRun();
  void StepFrame();
  HeadlessReport Report() const;
  // The next run in the same world, as the play button after a run: the game's random source
  // is seeded afresh, the run restarts and the report starts over.
  void NextRun(std::uint32_t seed);
  // Stepped until the run ends, the distance limit is reached or `frames` frames have passed.
  HeadlessReport PlayOn(int frames);
  // One frame of `PlayOn`: stepped unless the run is over; false once it stopped (it
  // ended, `frames` frames passed, a stop was asked for, or the distance limit was reached).
  bool PlayOnFrame(int frames);
  // A run a limit cut short, folded into the session's profile as a run the player ended
  // there: its coins are banked, its records and objectives counted, the profile saved.
  // Nothing for a run that ended by itself or without a session.
  void FoldStoppedRun();
  // Where a boost pickup hovers over a placed piece's path; negative for none.
  static float BoostAlong(const RunPiece& piece);
  // What an autopilot sees of this run and where its finger and tilt go: the touch input
  // of the world, at the run's fixed frame time.
  AutopilotView PilotView();

  // Called every frame before the input is read: an autopilot feeds touches here and reads
  // the runner, its piece and the pieces ahead through the accessors below.
  std::function<void(int frame)> beforeFrame;

  // Where the next world's sound plays (the window's OpenAL device); none: a null device
  // of the world's own, which records what was started. Takes effect at `Start`.
  void UseAudioDevice(engine::AudioDevice* device) { audioDevice_ = device; }

  // Folds every run into the session's profile and objectives; none: the run keeps to itself.
  void AttachSession(GameSession* session) { session_ = session; }

  GameController* Controller();
  GamePlayer* Player();
  PlacedRunTrack* Track();
  TouchInput* Input();
  // The run's pickups, effects and coin meter, and the chasing pack.
  RunPickups* Pickups();
  RunChaserPack* Chasers();
  // The pool "BonusItems" the track lays its coins and items from.
  BonusItemPool* Items();
  // The HUD the run drives without a window (a screen's HUD may take its place).
  HeadlessHud* Hud();
  // The chase camera, stepped after every frame; the window shows the scene from it.
  // The switcher that carries the run from one environment set into another.
  EnvironmentSetSwitcher* Switcher();
  QixGameCamera* Camera();
  ChaseCameraLink* CameraLink();
  // The run's sound, and the null device it plays on when no device was given.
  AudioManager* Audio();
  engine::NullAudioDevice* NullAudio();
  // How the runner looks: its animations and particle effects.
  RunnerLook* Look();

 private:
  struct World;
  // Characters narrower than this are the small one, who carries its effects lower.
  static constexpr float kSmallCharacterRadius = 0.95f;
  // The runner comes out of black into its colours over this long at a run's start.
  static constexpr float kRunnerFadeInSeconds = 2.0f;
  void BuildWorld();
  void FadeRunnerIn();
  void SetUpCharacter();
  glm::vec3 CameraPosition() const;
  void HookIntoFrameLoop();
  void QueueEarlyBalloon();
  void FrameInput();
  void FrameUpdate();
  void FrameLateUpdate();
  void CountFrameInSet();
  GameOptions options_;
  std::unique_ptr<World> world_;
  HeadlessReport report_;
  int frame_ = 0;
  GameSession* session_ = nullptr;
  engine::AudioDevice* audioDevice_ = nullptr;
  int piecesAtStart_ = 0;
  bool stepping_ = false;
  // Before the first run and between runs left for the menus.
  bool preRun_ = false;
};

}  // namespace game
