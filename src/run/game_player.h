#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "run/death_types.h"
#include "track/piece_type.h"

class GameController;
class RunPiece;
class RunTrack;
class RunAudio;
class RunCamera;
class RunChasers;
class RunHud;
class RunProfile;
class RunStats;
class RunnerEffects;
class BalloonScenery;

// The basket's own animations, by the runner's animation numbers.
enum class BalloonAnim : int {
  kRun = 0,
  kBalloonEnter = 15,
  kBalloonIdle = 16,
  kBalloonStumble = 30,
  kBalloonExitFail = 31,
  kBalloonStumbleFail = 32,
  kBalloonPanic = 33,
};
class RunnerAnimation;
class PlayerFx;
enum class AnimType : int;

// A trigger collider the runner's collider entered.
struct RunCollider {
  int layer = 0;
  std::string tag;
  bool exists = true;
};

// The runner: follows the generated track piece by piece, keeps its speed, leans, jumps,
// slides, turns, stumbles and dies. One instance exists (`SharedInstance`).
class GamePlayer {
 public:
  using OnTrackPieceChangedHandler = std::function<void(RunPiece* oldTrackPiece, RunPiece* newTrackPiece)>;

  // Collider layers, as the scene numbers them.
  static constexpr int kWaterColliderLayer = 4;
  static constexpr int kTurnColliderLayer = 8;
  static constexpr int kObstacleColliderLayer = 9;
  static constexpr int kStumbleColliderLayer = 10;
  static constexpr int kShadowBoxLayer = 11;
  static constexpr int kBalloonEntranceLayer = 12;
  static constexpr int kBalloonFailLayer = 13;

  GamePlayer();
  ~GamePlayer();
  GamePlayer(const GamePlayer&) = delete;
  GamePlayer& operator=(const GamePlayer&) = delete;

  static GamePlayer* SharedInstance;

  // ---- collaborators (any may be missing) ----
  GameController* Controller = nullptr;
  RunTrack* Track = nullptr;
  RunAudio* Audio = nullptr;
  RunCamera* Camera = nullptr;
  RunChasers* Chasers = nullptr;
  RunHud* Hud = nullptr;
  RunProfile* Profile = nullptr;
  RunStats* Stats = nullptr;
  // The timed effects; without them the runner keeps its simple boost and bubble.
  RunnerEffects* Effects = nullptr;
  // The balloon's fog and the catacombs' sky, set by the scenery triggers.
  BalloonScenery* Scenery = nullptr;
  // How the runner looks: its animations and particle effects; either may be missing.
  RunnerAnimation* Animation = nullptr;
  PlayerFx* playerFx = nullptr;

  // ---- frame ----
  // The runner's own frame: motion, timers, falling, then its death sequence.
  void Update(float dt, float timeScale);

  // ---- motion ----
  void SetPlayerVelocity(float speed);
  float getRunVelocity() const;
  float getModfiedMaxRunVelocity() const;
  void SetMaxRunVelocity(float speed) { _MaxRunVelocity = speed; }
  void doApplyForcef(float f);
  void doResetForce();
  void SetDirection(const glm::vec3& direction) { currentDirection = direction; }
  bool IsAffectedByGravity() const;
  void ChooseNextTrackPiece(RunPiece* next);
  // How far the runner still has to go along its current piece's path to the piece's end.
  float DistanceLeftOnPiece() const;
  void CalcPointAlongTrackPiece(RunPiece* track, float previousY, float dt, glm::vec3& point, glm::vec3& forward);
  void AddTrackPieceToEnd(RunPiece* currentPiece, float remain, int vertCount, int triCount, int length, int turn);
  void ClearOldPieces();
  bool MovePlayerToNextSafeSpot();
  void Reset();
  void RegisterForOnTrackPieceChange(OnTrackPieceChangedHandler handler) { pieceChangedHandlers.push_back(std::move(handler)); }
  void ClearOnTrackPieceChangeHandlers() { pieceChangedHandlers.clear(); }

  // ---- actions ----
  bool Jump(float withDelay);
  bool Slide(bool longSlide);
  void StopSliding();
  void doTurnLeft();
  void doTurnRight();
  void OnTurnLeftInput() {}
  void OnTurnRightInput() {}
  void OnTrackPieceTurnEvent(RunPiece* trackPiece, int segmentIndex);
  void Stumble(float delay, bool badTurn);
  bool canIgnoreStumble() const;
  void Kill(DeathTypes deathType, float delay);
  void Resurrect();
  void PlaySoundForDeathType(DeathTypes type);
  // A turn request's lean and clip ("turn_left", "turn_right"), where the runner can show one.
  void ShowTurnRequest(std::string_view clip);
  void OnTriggerEnter(const RunCollider& collider);

  // ---- the balloon ride ----
  void EnterBalloon();
  void LeaveBalloon();
  // Every ride ends here, however it ends (the exit, a resurrection, a run reset): the
  // motor, the basket, the camera's offset, the shadow and the fail state all go back.
  void EndBalloonRide(float hideBasketAfter);
  void ShowStumbleProofForRide(bool back);
  void BalloonHit();
  // Sends the runner down the current piece's fall path.
  void balloonFall();
  // After `delay` seconds the basket is shown or hidden.
  void ShowBalloon(bool show, float delay);
  // Where the character model stands: on the balloon, beside the path by the basket's offset.
  glm::vec3 CharacterModelPosition() const { return position + balloonModelOffset; }

  // ---- effects the run consults (boost, bubble, poof, shield) ----
  void StartBoost(float distance);
  void EndBoost();
  void StartVelsasBubble(float seconds);
  bool HasBoostEffect() const { return boostDistanceLeft > 0.0f || boostEffectHeld; }
  bool IsInvicible() const { return HasInvincibility || HasBoostEffect(); }
  bool IsBubbleActive() const { return bubbleTimeLeft > 0.0f || bubbleActiveHeld; }
  // The speed the running boost started from: the effects' when the runner has them.
  float SpeedBeforeBoost() const;
  void EndFastTravel();

  // ---- score ----
  void AddScore(int scr, bool ignoreMultiplier = false);
  void ResetScoreAndCoins();
  void doSetVisibility(bool visible) { IsVisible = visible; }
  // The coin meter is the effects' meter when the runner has them; the two fields below then
  // mirror it for readers that only know the runner.
  void ResetCoinCountForBonus();
  // Points straight onto the meter, granting nothing (the tutorial's top-up).
  void AddToPowerMeterDirectly(float points);
  float PowerMeterPoints() const;
  int PowerMeterThreshold() const;
  // The first piece of `type` ahead of `root` (the runner's piece when none) within `distance`.
  RunPiece* FindNearestPieceOfTypeWithInDistance(RunPiece* root, float distance, PieceType type) const;

  bool IsTurningLeft() const { return turnLeftNextSegment; }
  bool IsTurningRight() const { return turnRightNextSegment; }
  bool JustTurned() const { return justTurned; }

  // ---- state ----
  RunPiece* OnTrackPiece = nullptr;
  RunPiece* LastTrackPiece = nullptr;
  bool HasForce = false;
  glm::vec3 PlayerForce{0.0f};
  bool Hold = false;
  bool IsDead = false;
  bool IsOnGround = false;
  bool IsOverGround = true;
  bool IsOnMineCart = false;
  bool IsHangingFromWire = false;
  bool IsOnBalloon = false;
  bool IsFalling = false;
  bool IsJumping = false;
  bool IsJumpingUpPhase = false;
  bool IsSliding = false;
  bool IsStumbling = false;
  bool dying = false;
  bool IsVisible = true;
  float PlayerXOffset = 0.0f;
  float PreviousPlayerXOffset = 0.0f;
  bool HasSuperBoost = false;
  // Authored: a negative pull, so jumps come back down.
  float PlayerGravity = -20.0f;
  float MaxJumpVelocity = 10.0f;
  float MinJumpVelocity = 9.0f;
  float SmoothFollow = 0.05f;
  glm::vec3 playerVelocity{0.0f};
  glm::vec3 currentPosition{0.0f};
  glm::vec3 currentDirection{0.0f, 0.0f, 1.0f};
  float PlayerMagnitude = 0.0f;
  glm::vec3 position{0.0f};  // where the runner stands (its transform)
  glm::vec3 facing{0.0f, 0.0f, 1.0f};
  glm::vec3 PreviousLocation{0.0f};
  glm::vec3 StartingPosition{0.0f};
  float playerSpeedMinAfterSaveMe = 12.0f;
  float playerSpeedMinAfterHeadstart = 14.0f;
  float playerSpeedInTutorial = 16.0f;
  int MinPiecesBeforeAdding = 5;
  int MinPieceHistoryToKeep = 3;
  float PieceDistanceToAdd = 20.0f;
  float _pieceDistanceToAdd = 20.0f;
  float TunnelPieceDistanceToAdd = 45.0f;
  float BonusItemActivateDistance = 30.0f;
  float TimeSinceFallStart = 0.0f;
  std::vector<RunPiece*> OldTrackPieces;
  float _MaxRunVelocity = 18.0f;
  float minSpeed = 10.0f;
  float timeSinceLastCountRefesh = 0.0f;
  int turnCount = 0;
  int obstacleCount = 0;
  int isOnHardSurface = 0;
  bool justTurned = false;
  float timeInAir = 0.0f;
  float CurrentJumpVelocity = 0.0f;
  bool useBoostJump = false;
  float newPlayerY = 0.0f;
  int CurrentSegment = 0;
  bool autoTurn = false;
  bool turnLeftNextSegment = false;
  bool turnRightNextSegment = false;
  // Held straight past a turn's corner without a turn request.
  bool heldStraightAtCorner = false;

  // actions, stumbles and deaths
  bool NoStumble = false;
  bool HasPoof = false;
  float PoofTimeLeft = 0.0f;
  bool HasShield = false;
  bool HasInvincibility = false;
  bool IsInCatacombs = false;
  bool WillBalloonFail = false;
  bool DidBalloonFail = false;

  // balloon ride
  int balloonDifficulty = 1;
  float currentBalloonRotation = 0.0f;  // degrees of bank, right positive
  float speedBeforeBalloon = 10.0f;
  float balloonVelocity = 0.0f;
  float currentBalloonOffset = 0.0f;  // metres right of the path
  float lastBalloonHit = -1000.0f;
  int balloonHits = 0;
  int balloonCoinsStart = 0;
  int balloonGemsStart = 0;
  bool fallNextSegment = false;
  // The basket model's state: shown, its animation and the lean layers' weights.
  bool BalloonShown = false;
  BalloonAnim balloonAnim = BalloonAnim::kRun;
  float balloonIdleWeight = 0.0f;
  float balloonLeanLeftWeight = 0.0f;
  float balloonLeanRightWeight = 0.0f;
  float balloonPropellorSpin = 0.0f;  // radians
  float balloonMotorPitch = 0.9f;
  // The character model's and the collider's shift from the runner's origin.
  glm::vec3 balloonModelOffset{0.0f};
  glm::vec3 colliderOffset{0.0f};
  // The runner's sun shadow; off during the ride.
  bool SunShadowOn = true;
  // The run's clock the hit spacing is measured on.
  float balloonClock = 0.0f;
  // Rides this run: entered, completed, and the hits taken.
  int BalloonRidesEntered = 0;
  int BalloonRidesFinished = 0;
  int BalloonHitsTaken = 0;
  bool HasFastTravel = false;
  float TimeSinceDeath = 0.0f;
  DeathTypes DeathType = DeathTypes::Fall;
  float TimeSinceSlideStart = 0.0f;
  float SlideDuration = 0.0f;
  float SlideDurationFactor = 0.07f;
  float TimeSinceStumbleStart = 0.0f;
  float StumbleDuration = 0.5f;
  float DeathByMonkeyTime = 10.0f;
  float StumbleKillTimer = 7.0f;
  float DeathRunVelocity = 0.0f;
  int lastCollidedLayer = -1;
  float colliderCenterHeight = 0.6f;

  // ---- the character ----
  // The character the runner plays (its position in the profile's list) and its collider's
  // size against the standard one; set up at start and when another character is chosen.
  int characterPosition = -1;
  float characterColliderRadius = 1.0f;
  void SetUpCharacter(int position, float colliderRadius);

  // effects
  float boostDistanceLeft = 0.0f;
  bool IsMegaBoost = false;
  float speedBeforeBoost = 0.0f;
  float BoostStartSlowDownDistance = 50.0f;
  float bubbleTimeLeft = 0.0f;
  // Held by the timed effects: the boost stays on through its ending, the bubble until it pops.
  bool boostEffectHeld = false;
  bool bubbleActiveHeld = false;
  float TimeSinceLastPowerup = 0.0f;

  // score
  int Score = 0;
  int CoinCountTotal = 0;
  int GemCountTotal = 0;
  int scoreMultiplier = 1;
  float CoinCountForBonus = 0.0f;
  static constexpr int kDefaultCoinThreshold = 50;
  int CoinCountForBonusThreshold = kDefaultCoinThreshold;

  // The step of the last motion frame; the distance it covered is priced with it.
  float lastStepDt = 0.0f;
  // How many death sequences ran; one death never runs two.
  int deathSequencesStarted = 0;
  // Stumbles that reached the runner (not stopped by stumble-proofing or a shield), fatal
  // ones included.
  int StumblesTaken = 0;

 private:
  enum class DeathStep { None, Start, Sequence, Finish };

  void StepMotion(float dt, float timeScale);
  void StepDeathSequence();
  void StepActionTimers(float dt);
  void StepPaceCounters(float dt);
  void Land();
  void MoveToNextPiece();
  void RaisePieceChanged(RunPiece* oldPiece, RunPiece* newPiece);
  void TrimHistory();
  const std::vector<glm::vec3>* PathOf(RunPiece* piece) const;
  glm::vec3 RightOf(const glm::vec3& direction) const;
  bool IsInTutorial() const;
  bool OnTransitionTunnel() const;
  bool IsStairsOrBalloon() const;
  // A poof breaks on a stumble or an obstacle: through the effects, so the meter's window closes too.
  void BreakPoof();
  void MirrorPowerMeter();
  // The tilt lesson's flat straight asks for its coins; any other piece takes the hint away.
  void UpdateCollectCoinsHint(const RunPiece& piece);
  void StepBalloon(float dt);
  void PlayBalloonAnim(BalloonAnim anim);
  void StepBalloonShow(float dt);
  void PlaceBalloonModel();
  void StepBalloonLeanLayers(float dt);
  // A failing ride's next balloon piece gets the fall branch, once per ride.
  void MaybeAttachBalloonFall(RunPiece* next);
  void doPlayAnimation(AnimType type, bool queued = false, float fadeTime = 0.2f);
  // The run clip comes back after an action, unless dying, boosting or in an active bubble.
  void ResumeRunAnimation();
  bool BoostRunning() const;

  std::vector<OnTrackPieceChangedHandler> pieceChangedHandlers;
  bool collectCoinsHintShown_ = false;
  DeathStep deathStep = DeathStep::None;
  DeathTypes pendingDeathType = DeathTypes::Unknown;
  bool pieceChangedThisWalk = false;
  bool balloonFallAttached_ = false;
  float balloonShowDelay_ = -1.0f;  // negative: nothing pending
  bool balloonShowTarget_ = false;
};
