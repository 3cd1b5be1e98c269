#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "common/bonus_item_type.h"
#include "engine/device_info.h"
#include "pickups/power_driver.h"
#include "run/death_types.h"
#include "run/run_prefs.h"
#include "run/tutorial_lesson.h"
#include "track/piece_type.h"

class BalanceState;
class BonusItemProtoData;
class GameInput;
class GamePlayer;
class RunAudio;
class RunCamera;
class RunChasers;
class RunEnvironmentSwitch;
class RunHud;
class RunPiece;
class RunProfile;
class RunStats;
class RunTrack;
class TutorialPanel;

enum class GameState : int { PRE_RUN = 0, IN_RUN = 1, POST_RUN = 2, IN_MENUS = 3 };

enum class DeviceGeneration : int {
  Unsupported = 0, iPodTouch3 = 1, iPhone3GS = 2, iPodTouch4 = 3, LowEnd = 4, iPhone4 = 5, iPhone4S = 6,
  iPad2 = 7, iPadMini = 8, MedEnd = 9, iPad3 = 10, iPodTouch5 = 11, iPhone5 = 12, iPad4 = 13, HighEnd = 14,
};

// What the device tier is decided from.
struct RunDeviceFacts {
  std::string model;
  int processorCount = 4;
  int memoryMegabytes = 2048;
};

// One frame's clock: scaled and unscaled step, and the smoothed step the hint fade uses.
struct RunFrameTime {
  float dt = 1.0f / 60.0f;
  float unscaledDt = 1.0f / 60.0f;
  float smoothDt = 1.0f / 60.0f;
};

// The single owner of a run: starts it, runs the countdown after a pause, steps input,
// delayed actions, distance and score and pacing every frame, decides when the run is over,
// hands out the save-me offer and restarts the tutorial.
class GameController {
 public:
  using OnPlayerTurnHandler = std::function<void(bool isLeft)>;

  GameController();
  ~GameController();
  GameController(const GameController&) = delete;
  GameController& operator=(const GameController&) = delete;

  static GameController* SharedInstance;
  static int userSelectedQuality;

  // ---- collaborators (any may be missing) ----
  GamePlayer* Player = nullptr;
  GameInput* InputController = nullptr;
  RunTrack* Track = nullptr;
  RunHud* Hud = nullptr;
  RunAudio* Audio = nullptr;
  RunCamera* MainCamera = nullptr;
  RunChasers* Chasers = nullptr;
  RunProfile* Profile = nullptr;
  RunStats* Stats = nullptr;
  BonusItemProtoData* BonusSettings = nullptr;
  RunPrefs* Prefs = nullptr;
  // The environment switcher; without one the world keeps its set and a fast travel is only
  // its long boost.
  RunEnvironmentSwitch* EnvironmentSwitch = nullptr;
  RunDeviceFacts Device;
  // A game started without a seed takes it at start-up from how the device is held (or the
  // clock); otherwise `Seed` is the one the invocation seeded the game's random source with.
  bool SeedFromDevice = false;
  // The device's acceleration along x at start-up, in g; 0 without an accelerometer.
  float StartUpAccelerationX = 0.0f;
  // The screens' stand-ins: the save-me offer and the post-run pages.
  std::function<void()> onSaveMeOffered;
  std::function<void()> onPostRunOpened;
  // The power is lost (a stumble, a death); the powers layer listens.
  std::function<void()> onLosePower;
  // A run has just started (after the runner and the track were reset): the run's pickups
  // and effects start afresh.
  std::function<void()> onRunStarted;

  // The character's power: made ready by a full coin meter, fired by `UsePower`, stepped at
  // the end of every frame.
  PowerDriver powerDriver;
  const std::shared_ptr<BasePower>& activePower() const { return powerDriver.activePower(); }
  // Powers fired this run.
  int PowersUsedThisRun = 0;

  // ---- engine-side frame ----
  void Awake();
  void Update(const RunFrameTime& time);
  void LateUpdate(const RunFrameTime& time);
  void OnApplicationPause(bool paused);
  // The global time scale the frame loop applies to the next frame's step.
  float TimeScale = 1.0f;
  // Seconds of scaled game time since the controller was created.
  float TimeNow = 0.0f;

  // ---- run ----
  void OnCurrentEnvironmentReady();
  void ResetLevelInformation();
  RunPiece* CreateTrackRoot(PieceType pieceType);
  void CreateInitialTrack();
  void DeSpawnTrack();
  void RestartGame();
  void doGameStart();
  void OnRestartClickedUI() {
    RestartGame();
    doGameStart();
  }
  void OnPlayClickedUI() { doGameStart(); }
  void OnPauseClickedUI();
  void OnUnPauseClickedUI() { doUnPause(); }
  void doUnPause();
  void MenusEntered();

  void HandleControls(float dt);
  void doHandleDelayedJumping();
  void doHandleDelayedSliding();
  void doHandleDelayedTurning();
  void doComputeDistanceTraveled(float dt, float smoothDt);
  void doHandleCountDown(float unscaledDt);
  void doEndGame(float delayTime, bool autoRestart);
  // How long a tutorial death waits before its lesson restarts; a death in the meter check
  // goes back to the meter lesson.
  float TutorialDeathDelay();
  void doHandleEndGame();
  void UpdateChallengeAndEndGame();
  void FinalizeNegativeObjectiveStats();
  void UpdateAndSaveRecords();
  void ManipulateDistance(int amount);
  void LosePower();
  void UsePower();
  bool IsPowerActive() const;
  // The save-me after its price was paid: true when the run resumes; otherwise the run ends.
  bool ResurrectAfterPayment();
  // The save-me carried out, paid (the price doubles) or by a watched video (it does not): the
  // runner goes to the next safe spot and the run resumes through the countdown. False when
  // there is no safe spot; the price is then as it was and nothing else changed.
  bool ResurrectFromSaveMe(bool paid);
  // Declining the save-me: the post-run pages take the results.
  void DeclineSaveMe();
  void OnTrackChange(RunPiece* previous, RunPiece* current);
  // Every bonus item picked up: the distance-without statistics are brought up to date, then
  // the pickup kinds that objectives watch are counted.
  void onBonusItemCollected(BonusItemType type);

  bool IsSafeToUpdateWeeklyObjectives() const {
    return gameState == GameState::PRE_RUN || gameState == GameState::IN_MENUS;
  }
  void RegisterForOnPlayerTurn(OnPlayerTurnHandler handler) { onPlayerTurnEvent.push_back(std::move(handler)); }
  static std::vector<OnPlayerTurnHandler> onPlayerTurnEvent;

  // ---- device ----
  DeviceGeneration GetDeviceGeneration();
  // The settings screen's graphics quality (0 low, 1 medium, 2 high): stored as
  // "UserSetQuality" and saved; the tier in force stays until the next start, which reads
  // it. False (nothing stored) for any other value.
  bool SetUserDevicegenerationFromSaveID(int quality);
  // The tier the game plays at: the detected generation folded into LowEnd, MedEnd or
  // HighEnd (the generations below MedEnd are LowEnd, those below HighEnd MedEnd).
  DeviceGeneration GetDeviceTier();
  bool IsDeviceLowEnd() const { return engine::DeviceInfo::IsLowEnd(Device.processorCount, Device.memoryMegabytes); }
  bool LessTrackPieces() { return GetDeviceGeneration() < DeviceGeneration::MedEnd; }
  void UpdateTrackPieceParams();
  float get_showCullDistance() const { return _showCullDistance; }
  int get_pieceMaxVerts() const { return _pieceMaxVerts; }
  int get_pieceMaxTris() const { return _pieceMaxTris; }
  float RealDistanceTraveled() const { return realDist; }

  // ---- pacing ----
  void doHandlePacing();
  void doHandlePacingTutorial();
  void doHandlePacingTutorialBalloon();
  void doHandlePacingTutorialAbility();
  void doHandlePacingTutorialUtility();
  void doHandlePacingTutorialEnv() {}
  void ShowNextTutorial();
  void endTutorial();
  void StartBalloonTutorial();
  // After the main tutorial: the balloon lesson starts `timer` seconds later.
  void StartBalloonTutorialWithDelay(float timer);
  static constexpr float kBalloonTutorialDelay = 2.5f;
  void ShowBalloonDamage();
  void SetBalloonDifficulty() { HasSpawnedGemInBalloon = false; }
  void ResetBalloonDifficulty() {}
  void handleFastTravel();
  // Pieces were attached to the track's end, from `firstNew` on (one attach may lay a piece
  // with the pieces before and after it): an environment-set junction among them makes the
  // new-location hint available.
  void OnTrackPiecesAttached(RunPiece* firstNew);
  void SetTutorialOffTicked(bool ticked) { tutorialOffTicked = ticked; }
  // The settings screen's tutorial box: stored "ShowTutorial" (1 on, 2 off) and saved at
  // once; the next run start plays the tutorial when it is on.
  void SetTutorialWanted(bool on);
  // Whether the next run plays the tutorial, as the box shows it.
  bool TutorialWanted() const;
  // The stored "ShowTutorial"; unset, the setting "default-tutorial-status" (default 0).
  int StoredShowTutorial() const;
  // The HUD's side tutorials were shown: stored, and remembered for this session too.
  void MarkAbilityTutorialPlayed();
  void MarkUtilityTutorialPlayed();

  float DifficultyDistanceTraveled() const { return diffDistTraveled; }
  void SetDifficultyDistanceTraveled(float value) { diffDistTraveled = value < 0.0f ? 0.0f : value; }

  // ---- state ----
  GameState gameState = GameState::PRE_RUN;
  int Seed = 1;
  float TimeSinceGameStart = 0.0f;
  float TimeSinceResurrectStart = 0.0f;
  float TimeSinceLastPause = 0.0f;
  float TimeSinceLastCoin = 0.0f;
  float TimeSinceTutorialEnded = 0.0f;
  float TimeSinceTutorialEndedDelay = 0.0f;
  float TimeOfDeath = 0.0f;
  float DistanceRemainder = 0.0f;
  float DistanceTraveled = 0.0f;
  float diffDistTraveled = 0.0f;
  float DistanceTraveledPreviousFrame = 0.0f;
  float DistanceTraveledSinceLastTurnSection = 0.0f;
  float EndGameDelayTime = 0.0f;
  float AlphaCullDistance = 80.0f;
  float ShowCullDistance = 120.0f;
  float _alphaCullDistance = 80.0f;
  float _showCullDistance = 120.0f;
  int PieceMaxVerts = 20000;
  int PieceMaxTris = 15000;
  int _pieceMaxVerts = 20000;
  int _pieceMaxTris = 15000;
  float MaxTurnDistance = 10.0f;
  float EnemyFollowDistance = 7.5f;
  int ResurrectionCost = 1;
  std::vector<int> collectedBonusItemPerRun;
  int StumblesThisRun = 0;
  int ResurrectsThisRun = 0;
  int HeadStartsThisRun = 0;
  bool HasSpawnedGemInBalloon = false;
  int NeededSkyBox = 0;
  bool IsGameStarted = false;
  bool IsGameOver = false;
  bool IsResurrecting = false;
  bool IsPaused = false;
  bool IsIntroScene = false;
  bool IsTutorialMode = false;
  bool IsHandlingEndGame = false;
  TutorialLesson TutorialID = TutorialLesson::None;
  int TutorialSegmentID = 0;
  int TutorialTrackPieceCounter = 0;
  bool tutorialPowerUsed = false;
  bool kestorPowerUsed = false;
  bool tutorialEnvOn = false;
  bool forceTutorialEnvOn = false;
  bool forceTutorialBalloon = false;
  bool tutorialBalloonOn = false;
  bool didShowBalloonTilt = false;
  float monkeyTrackDisntace = 0.0f;
  bool monkeyTutorialFailed = false;
  int showEnvHud = 1;
  bool abilityTutorialPlayed = false;
  bool abilityTutorialOn = false;
  bool utilityTutorialPlayed = false;
  bool utilityTutorialOn = false;
  bool envChangeSignAvailable = false;
  TutorialPanel* tutorialObjectShowing = nullptr;
  bool AutoRestart = true;
  RunPiece* trackRoot = nullptr;
  float TrackGrowCount = 30.0f;
  RunPiece* LastTurnPiece = nullptr;
  bool startingSetPieceOn = false;
  float TiltOffset = 1.0f;
  float BaseCenteringForce = 10.0f;
  bool IsInCountdown = false;
  float TimeSinceCountdownStarted = 0.0f;
  bool IsStartOfCountDown = false;
  bool Has2SoundPlayed = false;
  bool Has1SoundPlayed = false;
  DeviceGeneration FakeDevice = DeviceGeneration::HighEnd;
  DeviceGeneration deviceGeneration = DeviceGeneration::Unsupported;
  bool needSetTrackVisibility = false;
  bool canShowNextTutorialStep = true;
  RunPiece* lastTutorialPiece = nullptr;
  float EvalForceMag = 0.0f;
  float velocityMagnitude = 0.0f;
  float maxRunVelocity = 0.0f;
  float velocityPercent = 0.0f;
  float cachedAccel = -1.0f;
  const BalanceState* currentBalanceState = nullptr;
  bool doCountdown = true;
  glm::vec2 tempVec2A{0.0f};
  glm::vec2 tempVec2B{0.0f};
  int lastSetScore = -1;
  float realDist = 0.0f;
  // Lessons in the order they were shown; a restart shows a lesson again.
  std::vector<TutorialLesson> tutorialLessonsShown;
  // The debug setting "invulnerable", read at run start: the runner starts on an endless boost.
  bool Invulnerable = false;

 private:
  void ApplyDeviceTier(DeviceGeneration generation);
  void SeedRandomGenerator();
  void ShowNewLocationHint();
  bool CanShowSideTutorial(bool utility) const;
  void CountPassStatistics(RunPiece* previous, bool stumbled);
  void StepBalanceState();
  // Run start, after the track and the pickups: the HUD's fast-travel offer, and the run's
  // list of visited environments begins with the one it starts in.
  void ShowRunStartFastTravel();
  void LogStartingEnvironment();
  void RestartTutorialLesson();
  void AttachQueuedPieces();
  void StepChaseDistance(float dt);
  void StepHintFade(float smoothDt);
  void ShowTutorialPanel(TutorialPanel* panel, float delay);
  void ApplyBalanceState(const BalanceState& state);
  RunPiece* FindAhead(RunPiece* root, float distance, PieceType type) const;
  void TutorialMessage(const char* key);
  void EnsureBonusSettings();
  void StepBalloonTutorialDelay(float dt);

  bool tutorialOffTicked = false;
  float balloonTutorialDelay_ = -1.0f;  // negative: no balloon lesson waiting
  // The runner's stumble count when it entered its piece: a piece is passed cleanly when it
  // did not change.
  int stumblesAtPieceEntry = 0;
  bool openingTileSpawned = false;
  int bonusItemPickupListener_ = 0;
};
