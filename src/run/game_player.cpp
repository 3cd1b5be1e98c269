/*
 * Moves the runner along the track one step at a time and keeps its jump, fall, slide, stumble and
 * power meter state. A step applies force and gravity, walks the track point forward, settles the
 * height by landing or falling, adds the sideways lean, and then advances the timers that can end
 * an action or kill the runner. The death sequence, effects and meter copy follow the motion in
 * that order. Reset restores the start-of-run state and leaves the runner held, so no motion
 * happens until the hold is lifted.
 */
#include "run/game_player.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "common/kx.h"
#include "profile/settings.h"
#include "run/balloon_scenery.h"
#include "run/game_controller.h"
#include "run/run_audio.h"
#include "run/run_camera.h"
#include "run/run_chasers.h"
#include "run/run_formulas.h"
#include "run/run_hud.h"
#include "run/run_piece.h"
#include "run/run_profile.h"
#include "run/player_fx.h"
#include "run/run_track.h"
#include "run/runner_animation.h"
#include "run/runner_effects.h"

GamePlayer* GamePlayer::SharedInstance = nullptr;

namespace {

constexpr float kSpeedCap = 21.0f;
// Like the normal cap, this is enforced only on steps that apply a force.
constexpr float kSuperBoostSpeedCap = 25.0f;
// Sideways shift at a lean of 1; a lean of -0.5 moves the runner 0.425 the other way.
constexpr float kLeanMetres = 0.85f;
constexpr float kFallDeathSeconds = 0.5f;
// A falling runner further than this below the track is no longer pulled up onto it.
constexpr float kLandingReach = 6.0f;
// Vectors shorter than this have no usable direction, and normalizing them would divide by almost
// nothing.
constexpr float kMinSegmentLength = 1e-5f;
// A walk never crosses more segments than this in one frame; a degenerate track cannot hang it.
constexpr int kMaxSegmentsPerStep = 512;
constexpr int kMaxLookAheadPieces = 256;

float Length(const glm::vec3& v) { return glm::length(v); }

}  // namespace

GamePlayer::GamePlayer() {
  SharedInstance = this;
  // The meter's size until a run start takes the profile's.
  CoinCountForBonusThreshold = Settings::GetInt("power-coin-threshold", kDefaultCoinThreshold);
  Reset();
}

GamePlayer::~GamePlayer() {
  // A player created later may have taken the slot, and destroying the older one must not clear
  // it.
  if (SharedInstance == this) SharedInstance = nullptr;
}

bool GamePlayer::IsInTutorial() const { return Controller != nullptr && Controller->IsTutorialMode; }

bool GamePlayer::OnTransitionTunnel() const { return OnTrackPiece != nullptr && OnTrackPiece->IsTransitionTunnel(); }

// ---------------------------------------------------------------- speed and force

void GamePlayer::SetPlayerVelocity(float speed) {
  speed = std::max(speed, minSpeed);
  PlayerMagnitude = speed;
  // The components lose their sign, so this carries speed rather than heading: direction (-0.6, 0,
  // 0.8) at 10 gives (6, 0, 8), still of length 10. A positive force, which is added equally to
  // all axes, therefore raises the speed whichever way the track runs.
  playerVelocity = glm::abs(currentDirection) * speed;
}

float GamePlayer::getRunVelocity() const { return Length(playerVelocity); }

float GamePlayer::getModfiedMaxRunVelocity() const {
  // The balloon's own limit outranks any boost. Otherwise a boost doubles the maximum, or
  // multiplies it by 2.5 when mega, unless the controller marks the runner invulnerable.
  if (IsOnBalloon && Profile != nullptr) return Profile->BalloonMaxSpeed();
  const bool invulnerable = Controller != nullptr && Controller->Invulnerable;
  if (HasBoostEffect() && !invulnerable) return _MaxRunVelocity * (IsMegaBoost ? 2.5f : 2.0f);
  return _MaxRunVelocity;
}

void GamePlayer::doApplyForcef(float f) {
  PlayerForce += glm::vec3(f);
  HasForce = true;
}

void GamePlayer::doResetForce() {
  PlayerForce = glm::vec3(0.0f);
  HasForce = false;
}

bool GamePlayer::IsAffectedByGravity() const {
  const bool onZip = OnTrackPiece != nullptr && OnTrackPiece->IsZipLine();
  // Zip lines, carts and balloons hold the runner at track height only while there is ground below
  // and no jump is in progress.
  if ((onZip || IsOnMineCart || IsOnBalloon) && !IsJumping) return !IsOverGround;
  return true;
}

glm::vec3 GamePlayer::RightOf(const glm::vec3& direction) const {
  // Dropping the height keeps the lean level on slopes. Facing +z, the right is +x, which is also
  // the fallback for a purely vertical direction.
  glm::vec3 flat(direction.x, 0.0f, direction.z);
  const float len = Length(flat);
  if (len < kMinSegmentLength) return glm::vec3(1.0f, 0.0f, 0.0f);
  flat /= len;
  return glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), flat);
}

// ---------------------------------------------------------------- reset

void GamePlayer::Reset() {
  ClearOldPieces();
  if (Profile != nullptr) {
    minSpeed = Profile->GetMinSpeed();
    scoreMultiplier = Profile->GetScoreMultiplier();
  }
  Hold = true;
  collectCoinsHintShown_ = false;
  PlayerXOffset = PreviousPlayerXOffset = 0.0f;
  OnTrackPiece = nullptr;
  LastTrackPiece = nullptr;
  CurrentSegment = 0;
  currentDirection = glm::vec3(0.0f, 0.0f, 1.0f);
  facing = currentDirection;
  // Needs the direction and minimum speed set above: the request for 1 is raised to the minimum,
  // and the result is what speedBeforeBoost records below.
  SetPlayerVelocity(1.0f);
  HasSuperBoost = false;
  timeInAir = 0.0f;
  IsDead = dying = false;
  TimeSinceDeath = 0.0f;
  DeathType = DeathTypes::Fall;
  IsFalling = IsJumping = IsJumpingUpPhase = IsSliding = IsStumbling = false;
  TimeSinceSlideStart = 0.0f;
  // Starting off the ground but over it lets the landing test in StepMotion settle the runner.
  IsOnGround = false;
  IsOverGround = true;
  EndBalloonRide(0.0f);
  IsOnMineCart = HasFastTravel = IsInCatacombs = false;
  balloonDifficulty = 1;
  balloonClock = 0.0f;
  // Far before the balloon clock's zero, so no hit counts as recent when a ride begins.
  lastBalloonHit = -1000.0f;
  balloonHits = 0;
  BalloonRidesEntered = BalloonRidesFinished = BalloonHitsTaken = 0;
  HasPoof = false;
  PoofTimeLeft = 0.0f;
  HasShield = HasInvincibility = NoStumble = false;
  boostDistanceLeft = 0.0f;
  IsMegaBoost = false;
  bubbleTimeLeft = 0.0f;
  speedBeforeBoost = getRunVelocity();
  Score = CoinCountTotal = GemCountTotal = 0;
  timeSinceLastCountRefesh = 0.0f;
  turnCount = obstacleCount = 0;
  TimeSinceLastPowerup = 0.0f;
  TimeSinceStumbleStart = DeathByMonkeyTime;
  StumbleKillTimer = 7.0f;
  DeathRunVelocity = 0.0f;
  position = StartingPosition;
  PreviousLocation = currentPosition = position;
  newPlayerY = position.y;
  CurrentJumpVelocity = 0.0f;
  useBoostJump = false;
  justTurned = turnLeftNextSegment = turnRightNextSegment = false;
  heldStraightAtCorner = false;
  lastCollidedLayer = -1;
  colliderCenterHeight = 0.6f;
  doResetForce();
  deathStep = DeathStep::None;
  if (Effects != nullptr) Effects->Reset();
  if (Scenery != nullptr) Scenery->Reset();
  if (playerFx != nullptr) playerFx->ResetAll();
  if (Animation != nullptr) {
    Animation->doStopAllAnimation();
    Animation->ResetFrames();
    Animation->doPlayAnimation(AnimType::kRun, false, false);
  }
  if (Hud != nullptr) Hud->SetScore(0);
}

void GamePlayer::ResetCoinCountForBonus() {
  if (Effects != nullptr) Effects->Meter.ResetCoinCountForBonus();
  CoinCountForBonus = 0.0f;
}

void GamePlayer::AddToPowerMeterDirectly(float points) {
  if (Effects != nullptr) Effects->Meter.CoinCountForBonus += points;
  // With Effects present its meter is the authority and this is a copy. Adding to both keeps the
  // copy right until the next mirror.
  CoinCountForBonus += points;
}

float GamePlayer::PowerMeterPoints() const {
  return Effects != nullptr ? Effects->Meter.CoinCountForBonus : CoinCountForBonus;
}

int GamePlayer::PowerMeterThreshold() const {
  return Effects != nullptr ? Effects->Meter.CoinCountForBonusThreshold : CoinCountForBonusThreshold;
}

void GamePlayer::MirrorPowerMeter() {
  if (Effects == nullptr) return;
  CoinCountForBonus = Effects->Meter.CoinCountForBonus;
  CoinCountForBonusThreshold = Effects->Meter.CoinCountForBonusThreshold;
}

void GamePlayer::ClearOldPieces() {
  if (Track != nullptr) {
    // Pieces go back to the track before the list forgets them; with no track, only the pointers
    // are dropped.
    for (RunPiece* piece : OldTrackPieces) Track->ReturnPiece(piece);
  }
  OldTrackPieces.clear();
}

// ---------------------------------------------------------------- the runner's frame

void GamePlayer::Update(float dt, float timeScale) {
  StepMotion(dt, timeScale);
  // Runs even when StepMotion returned early, because a dead runner no longer moves but its death
  // sequence must still advance.
  StepDeathSequence();
  const bool paused = Controller != nullptr && Controller->IsPaused;
  if (Effects != nullptr && timeScale != 0.0f && !paused) Effects->Update(dt);
  // Comes last so that the copy includes whatever this frame's effects did to the meter.
  MirrorPowerMeter();
}

void GamePlayer::StepMotion(float dt, float timeScale) {
  if (Hold || IsDead) return;
  if (Controller != nullptr && Controller->IsPaused) return;
  if (timeScale == 0.0f) return;
  // The controller prices the ground covered with this step's length, so it is recorded only when
  // the runner really moves.
  lastStepDt = dt;
  StepBalloonShow(dt);

  TimeSinceLastPowerup += dt;
  if (bubbleTimeLeft > 0.0f) {
    bubbleTimeLeft = std::max(0.0f, bubbleTimeLeft - dt);
    // Cleared only on the step that brings the bubble timer to zero; invincibility granted without
    // the timer is left alone here.
    if (bubbleTimeLeft == 0.0f) HasInvincibility = false;
  }

  const float g = IsOnGround ? PlayerGravity : 2.0f * PlayerGravity;
  if (HasForce) {
    playerVelocity += PlayerForce * dt;
    const float cap = HasSuperBoost ? kSuperBoostSpeedCap : kSpeedCap;
    const float speed = Length(playerVelocity);
    // Scales all components alike: at a cap of 21, a speed of 28 is multiplied by 0.75.
    if (speed > cap) playerVelocity *= cap / speed;
    doResetForce();
  }
  const bool boostJump = useBoostJump;
  if (!dying && !boostJump) {
    CurrentJumpVelocity += g * dt;
  } else if (dying) {
    // Dying wins over a boost jump, which otherwise ignores gravity. Off the ground a dying runner
    // gets two fifths of PlayerGravity, since g is already doubled there.
    CurrentJumpVelocity += g * dt / 5.0f;
  }

  PreviousLocation = position;
  // currentPosition is the point on the track, while position is the runner with its height and
  // lean. The track's height before the walk is kept to measure how much it climbs in this step.
  const float y0 = currentPosition.y;
  const float previousHeight = position.y;
  newPlayerY = position.y;
  if (IsJumping || !(IsOverGround && IsOnGround)) {
    newPlayerY = position.y + CurrentJumpVelocity * dt;
    if (boostJump) {
      constexpr float kTwoPi = 6.2831853f;
      // One full cosine wave over a second: 0 above the old track height at the start, 2 at half a
      // second and 0 again at one second, when the landing test below lets it end.
      newPlayerY = y0 + 1.0f - std::cos(kTwoPi * std::clamp(timeInAir, 0.0f, 1.0f));
    }
  }

  if (OnTrackPiece == nullptr && Controller != nullptr && Controller->trackRoot != nullptr) {
    ChooseNextTrackPiece(Controller->trackRoot);
  }

  if (OnTrackPiece != nullptr) {
    CalcPointAlongTrackPiece(OnTrackPiece, y0, dt, currentPosition, currentDirection);
    if (autoTurn && Length(currentDirection) > kMinSegmentLength) {
      // Eases the facing instead of snapping it. A step of 1/60 s covers a quarter of the gap, and
      // steps of 1/15 s or more cover it all.
      const float t = std::clamp(dt * 15.0f, 0.0f, 1.0f);
      const glm::vec3 turned = glm::mix(facing, currentDirection, t);
      if (Length(turned) > kMinSegmentLength) facing = glm::normalize(turned);
      // Lays the same speed along the new direction, which also removes the sideways and upward
      // parts a force added.
      SetPlayerVelocity(getRunVelocity());
    }
  }

  glm::vec3 target = currentPosition;
  // Carries the runner with the slope: if the track climbs from 10 to 10.2, a runner at 11 is
  // placed at 11.2.
  if (IsAffectedByGravity()) target.y = newPlayerY + (currentPosition.y - y0);
  if (dying) {
    // A dying runner drops straight down where it was, and the track point is pulled back to that
    // spot as well.
    target.x = position.x;
    target.z = position.z;
  }
  currentPosition.x = target.x;
  currentPosition.z = target.z;

  glm::vec3 placed = target;
  if (!IsOverGround) IsOnGround = false;
  bool landed = false;
  if (IsOverGround && !boostJump) {
    // Landing needs the track to be at or above the runner's height, so a jump still above the
    // surface goes on.
    const bool above = currentPosition.y < newPlayerY;
    const bool withinReach = !IsFalling || (currentPosition.y - target.y) <= kLandingReach;
    if (!above && withinReach) landed = true;
  } else if (IsOverGround && boostJump && IsJumping && timeInAir >= 1.0f) {
    landed = true;
  }
  if (landed) {
    Land();
    placed.y = currentPosition.y;
    newPlayerY = placed.y;
  }

  // The lean goes only into position, so the walk stays on the track's line and the shift is not
  // added up from step to step. A dying runner already keeps its leaned spot, and leaning again
  // would push it further each step.
  if (!IsFalling && !IsOnBalloon && !dying) placed += RightOf(currentDirection) * (PlayerXOffset * kLeanMetres);
  position = placed;
  StepBalloon(dt);
  if (IsJumping || IsStairsOrBalloon()) facing = glm::vec3(facing.x, 0.0f, facing.z);

  if (IsJumping) timeInAir += dt;

  // The small tolerance keeps rounding from being taken for a fall.
  const bool below = position.y < currentPosition.y - 1e-4f;
  if (below && !IsOnMineCart && !IsOnBalloon && !HasBoostEffect()) {
    if (!IsFalling) {
      TimeSinceFallStart = 0.0f;
      IsFalling = true;
      if (Hud != nullptr) Hud->ShowPauseButton(false);
    } else {
      TimeSinceFallStart += dt;
    }
  } else {
    IsFalling = false;
  }
  // Compared with the height before this step, so the flag drops as soon as the jump stops rising.
  if (IsJumping) IsJumpingUpPhase = position.y > previousHeight;

  StepActionTimers(dt);
  StumbleKillTimer += dt;
  if (IsFalling && TimeSinceFallStart > kFallDeathSeconds) Kill(DeathTypes::Fall, 0.0f);
  StepPaceCounters(dt);
}

bool GamePlayer::IsStairsOrBalloon() const {
  return OnTrackPiece != nullptr && (OnTrackPiece->IsBalloon() || OnTrackPiece->IsStairs());
}

// Also reached on steps where the runner is already grounded, so the animation and dust depend on
// a jump or fall having just ended. IsFalling still holds the previous step's answer here, as
// StepMotion updates it later.
void GamePlayer::Land() {
  const bool wasJumping = IsJumping;
  if (IsJumping) {
    IsJumping = false;
    timeInAir = 0.0f;
  }
  if (!IsOnBalloon) {
    if (wasJumping || IsFalling) ResumeRunAnimation();
    if (wasJumping && playerFx != nullptr) playerFx->StartDustLand();
    lastCollidedLayer = -1;
    if (!useBoostJump && Audio != nullptr) Audio->PlayClip("land", 1.0f, 1.0f);
  }
  useBoostJump = false;
  // Gravity is added on ordinary ground steps too; without this the stored speed would pile up and
  // spoil the next drop.
  CurrentJumpVelocity = 0.0f;
  IsOnGround = true;
}

void GamePlayer::StepActionTimers(float dt) {
  if (IsSliding) {
    TimeSinceSlideStart += dt;
    if (TimeSinceSlideStart > SlideDuration) StopSliding();
  }
  if (IsStumbling) {
    TimeSinceStumbleStart += dt;
    if (TimeSinceStumbleStart > StumbleDuration) IsStumbling = false;
  }
  // This countdown applies only to a runner without Effects; otherwise the poof state is not
  // touched here.
  if (HasPoof && Effects == nullptr) {
    PoofTimeLeft -= dt;
    if (PoofTimeLeft <= 0.0f) {
      HasPoof = false;
      PoofTimeLeft = 0.0f;
    }
  }
}

void GamePlayer::StepPaceCounters(float dt) {
  timeSinceLastCountRefesh += dt;
  // Counts a piece once on entry rather than on every step spent on it. A piece that is both a
  // turn and an obstacle raises both counts.
  if (OnTrackPiece != LastTrackPiece) {
    LastTrackPiece = OnTrackPiece;
    if (OnTrackPiece != nullptr && OnTrackPiece->IsTurn()) ++turnCount;
    if (OnTrackPiece != nullptr && OnTrackPiece->IsObstacle()) ++obstacleCount;
  }
  // Tested after counting, so a piece entered on the step that passes 30 seconds is wiped with the
  // rest.
  if (timeSinceLastCountRefesh > 30.0f) {
    timeSinceLastCountRefesh = 0.0f;
    turnCount = obstacleCount = 0;
  }
}

void GamePlayer::SetUpCharacter(int position, float colliderRadius) {
  characterPosition = position;
  // A size of nothing (or less) would let the runner pass through everything.
  characterColliderRadius = colliderRadius > 0.0f ? colliderRadius : 1.0f;
}
