// The balloon ride: climbing into the basket at the entrance, steering it by tilt, the
// crystals' hits, the drop of a ride that failed and leaving at the next entrance trigger.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "run/audio_effects.h"
#include "run/game_controller.h"
#include "run/game_input.h"
#include "run/game_player.h"

#include "run/anim_type.h"
#include "run/run_audio.h"
#include "run/run_camera.h"
#include "run/run_formulas.h"
#include "run/run_piece.h"
#include "run/run_profile.h"
#include "run/run_track.h"
#include "run/runner_effects.h"

namespace {

constexpr float kMaxTilt = 4.0f;
constexpr float kMaxSideSpeed = 11.0f;
// Squared distance, about 34.6 units, so it can be compared with a dot product without taking a
// root.
constexpr float kEntranceRecentreReachSq = 1200.0f;
constexpr float kHitSpacing = 0.5f;
constexpr float kBasketHideDelay = 1.5f;
constexpr int kRideReward = 1000;
constexpr float kColliderLift = 0.6f;
constexpr float kColliderShare = 0.9f;
constexpr float kCameraShare = 1.0f / 1.5f;

float MoveTowards(float from, float to, float maxStep) {
  // Within one step of the target the target itself is returned, so a weight never overshoots.
  // From 0.2 towards 1 by 0.3 it goes 0.5, 0.8, 1.
  if (std::fabs(to - from) <= maxStep) return to;
  return from + std::copysign(maxStep, to - from);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// ---------------------------------------------------------------- entering

void GamePlayer::EnterBalloon() {
  // An invulnerable runner carries boost, poof and bubble into the ride. Otherwise they end here,
  // before the speed is saved below, so whatever ending a boost does to the velocity is already in
  // the saved value.
  const bool invulnerable = Controller != nullptr && Controller->Invulnerable;
  if (!invulnerable) {
    if (HasBoostEffect()) EndBoost();
    if (HasPoof) BreakPoof();
    if (Effects != nullptr && Effects->HasVelsasBubble) Effects->EndVelsasBubble();
  }
  if (NoStumble) ShowStumbleProofForRide(false);

  // Must be read before the balloon's start speed replaces it: both a failed ride and a normal
  // exit work out their leaving speed from this value.
  speedBeforeBalloon = getRunVelocity();
  if (Stats != nullptr) Stats->AddToGenericStat("BalloonModeEntered", 1.0f);
  IsOnBalloon = true;
  DidBalloonFail = WillBalloonFail = false;
  balloonFallAttached_ = false;
  ++BalloonRidesEntered;

  PlayBalloonAnim(BalloonAnim::kBalloonEnter);
  if (Audio != nullptr) {
    Audio->PlayClip("enter_balloon", 1.0f, 1.0f);
    Audio->StartBalloonMotor();
  }
  ShowBalloon(true, 0.0f);

  SetPlayerVelocity(Profile != nullptr ? Profile->BalloonStartSpeed() : RunProfile{}.BalloonStartSpeed());
  balloonHits = 0;
  currentBalloonOffset = currentBalloonRotation = balloonVelocity = 0.0f;
  // Dating the last hit 1000 seconds back puts it far outside the hit spacing, so the first
  // crystal of a ride counts even right after entry. The clock itself is not reset between rides.
  lastBalloonHit = balloonClock - 1000.0f;

  SunShadowOn = false;
  if (OnTrackPiece != nullptr) {
    OnTrackPiece->HideBalloonProp();
    if (OnTrackPiece->PreviousTrackPiece() != nullptr) OnTrackPiece->PreviousTrackPiece()->HideBalloonProp();
  }
  balloonCoinsStart = CoinCountTotal;
  balloonGemsStart = GemCountTotal;
}

// ---------------------------------------------------------------- steering

void GamePlayer::StepBalloon(float dt) {
  if (!IsOnBalloon) return;
  balloonClock += dt;
  const float x = std::clamp(GameInput::PlayerXOffsetUnclamped(), -kMaxTilt, kMaxTilt);

  // Tilt loses control of the offset when the ride is failing, on an exit or fall piece, and near
  // the start of the entrance path; the side-speed formula is told so through this flag.
  bool recentre = WillBalloonFail;
  if (OnTrackPiece != nullptr) {
    const PieceType type = OnTrackPiece->TrackType();
    if (type == PieceType::kTPBalloonExit || type == PieceType::kTPBalloonFall) recentre = true;
    if (type == PieceType::kTPBalloonEntrance && !OnTrackPiece->GeneratedPath().empty()) {
      const glm::vec3 d = currentPosition - OnTrackPiece->GeneratedPath().front();
      if (glm::dot(d, d) < kEntranceRecentreReachSq) recentre = true;
    }
  }
  // The order matters: the offset moves by this step's new side speed, and the bank follows that
  // same speed.
  balloonVelocity = RunFormulas::StepBalloonSideSpeed(balloonVelocity, currentBalloonOffset, x, recentre, dt);
  currentBalloonOffset = RunFormulas::StepBalloonOffset(currentBalloonOffset, balloonVelocity, dt);
  currentBalloonRotation = RunFormulas::StepBalloonBank(currentBalloonRotation, balloonVelocity, dt);

  PlaceBalloonModel();
  if (Camera != nullptr) Camera->SetBalloonXOffset(currentBalloonOffset * kCameraShare);
  StepBalloonLeanLayers(dt);

  // Spin rate depends on the clamped tilt: 15 per second when level, 15 + 15 * 4 = 75 at full
  // tilt.
  balloonPropellorSpin += (15.0f + 15.0f * std::fabs(x)) * dt;
  // Pitch rises with side speed, not tilt: 0.9 at rest and 1.15 at a speed of 11.
  balloonMotorPitch = 0.9f + 0.25f * std::fabs(balloonVelocity) / kMaxSideSpeed;
  if (Audio != nullptr) Audio->UpdateBalloonMotorPitch(balloonMotorPitch);
}

void GamePlayer::PlaceBalloonModel() {
  // Sideways is taken from the current facing, so the offset stays across the track as it bends.
  // An offset of 2 moves the model by 2 and the collider by 1.8.
  const glm::vec3 right = RightOf(facing);
  balloonModelOffset = right * currentBalloonOffset;
  colliderOffset = right * (currentBalloonOffset * kColliderShare);
  colliderCenterHeight = kColliderLift;
}

void GamePlayer::StepBalloonLeanLayers(float dt) {
  if (balloonAnim == BalloonAnim::kBalloonEnter && IsOnBalloon) {
    // The climb in plays once; then the idle and the leans take over.
    PlayBalloonAnim(BalloonAnim::kBalloonIdle);
    return;
  }
  // Once the ride is failing the three weights stay at their last values.
  if (WillBalloonFail) return;
  // A weight could cross its whole 0 to 1 range in a millisecond, so at ordinary frame times it
  // lands on its target in one step.
  const float rate = dt * 1000.0f;
  // For offsets between -1 and 1 the three targets add up to 1: an offset of 0.3 gives idle 0.7,
  // left 0 and right 0.3.
  balloonIdleWeight = MoveTowards(balloonIdleWeight, Clamp01(1.0f - std::fabs(PlayerXOffset)), rate);
  balloonLeanLeftWeight = MoveTowards(balloonLeanLeftWeight, Clamp01(-PlayerXOffset), rate);
  balloonLeanRightWeight = MoveTowards(balloonLeanRightWeight, Clamp01(PlayerXOffset), rate);
}

// Without a delay the change is immediate and cancels a pending one, which is how entering a
// balloon stops an earlier ride's basket from vanishing. With a delay, BalloonShown keeps its
// value until StepBalloonShow has counted down.
void GamePlayer::ShowBalloon(bool show, float delay) {
  if (delay <= 0.0f) {
    BalloonShown = show;
    balloonShowDelay_ = -1.0f;
    return;
  }
  balloonShowTarget_ = show;
  balloonShowDelay_ = delay;
}

void GamePlayer::StepBalloonShow(float dt) {
  if (balloonShowDelay_ < 0.0f) return;
  balloonShowDelay_ -= dt;
  if (balloonShowDelay_ > 0.0f) return;
  BalloonShown = balloonShowTarget_;
  balloonShowDelay_ = -1.0f;
  // The climb out is over once the basket goes; the runner runs on.
  if (!BalloonShown && !IsOnBalloon) {
    balloonAnim = BalloonAnim::kRun;
    ResumeRunAnimation();
  }
}

// ---------------------------------------------------------------- hits and the fall

void GamePlayer::BalloonHit() {
  // Crystals met within half a second of the last counted hit are ignored, so a tight cluster
  // costs one hit. The time is ride time, which advances in StepBalloon.
  if (!IsOnBalloon || balloonClock - lastBalloonHit <= kHitSpacing) return;
  if (Controller != nullptr) Controller->ShowBalloonDamage();
  if (Audio != nullptr) Audio->PlayFX(static_cast<int>(Effects::qix_BalloonBasketImpact_01), 1.0f, 1.0f);
  ++balloonHits;
  ++BalloonHitsTaken;
  lastBalloonHit = balloonClock;
  if (Camera != nullptr) Camera->Shake(0.15f, 0.15f, 1.0f);
  // The failing variant needs an earlier hit to have doomed the ride, so it is chosen from the
  // third hit on.
  PlayBalloonAnim(WillBalloonFail ? BalloonAnim::kBalloonStumbleFail : BalloonAnim::kBalloonStumble);
  // The second hit dooms the ride: panic replaces the stumble just started and the speed drops to
  // the leaving speed. The ride itself goes on until the track takes the runner out of it.
  if (balloonHits < 2) return;
  WillBalloonFail = true;
  PlayBalloonAnim(BalloonAnim::kBalloonPanic);
  const float speed = RunFormulas::BalloonLeavingSpeed(speedBeforeBalloon);
  SetPlayerVelocity(speed);
}

void GamePlayer::MaybeAttachBalloonFall(RunPiece* next) {
  // Runs on each change of piece, so a ride doomed halfway along a piece gets its fall at the next
  // balloon piece that isn't the exit.
  if (!IsOnBalloon || !WillBalloonFail || balloonFallAttached_ || next == nullptr) return;
  // The exit leads down to its own fall piece already.
  if (!next->IsBalloon() || next->TrackType() == PieceType::kTPBalloonExit) return;
  // Set before the attempt and whatever its result, so attaching is tried once per ride.
  balloonFallAttached_ = true;
  DidBalloonFail = Track != nullptr && Track->AttachBalloonFall(next);
}

void GamePlayer::balloonFall() {
  if (OnTrackPiece == nullptr) return;
  fallNextSegment = true;
  // The switch has to come before PathOf, which picks the path by this flag.
  if (!OnTrackPiece->Alternate_GeneratedPath().empty()) OnTrackPiece->SetUseAlternatePath(true);
  const std::vector<glm::vec3>* path = PathOf(OnTrackPiece);
  if (CurrentSegment + 1 < static_cast<int>(path->size())) {
    const glm::vec3 d = (*path)[static_cast<std::size_t>(CurrentSegment + 1)] - (*path)[static_cast<std::size_t>(CurrentSegment)];
    // A segment with no length has no direction to normalise; the old heading is then kept.
    if (glm::length(d) > 1e-5f) {
      // The speed is read under the old heading and applied again after the new one is in place.
      const float speed = getRunVelocity();
      currentDirection = glm::normalize(d);
      facing = currentDirection;
      SetPlayerVelocity(speed);
    }
  }
  doResetForce();
  fallNextSegment = false;
}

// ---------------------------------------------------------------- leaving

void GamePlayer::LeaveBalloon() {
  // Read first, because EndBalloonRide clears the failure flag.
  const bool completed = !WillBalloonFail;
  if (completed) {
    if (Stats != nullptr) Stats->AddToGenericStat("BalloonModeFinished", 1.0f);
    ++balloonDifficulty;
    ++BalloonRidesFinished;
    AddScore(kRideReward);
  }
  // The exit clip must start after this call, which sets the animation back to running. The basket
  // stays for 1.5 seconds; when it goes, StepBalloonShow resumes the run.
  EndBalloonRide(kBasketHideDelay);
  PlayBalloonAnim(BalloonAnim::kBalloonExitFail);
  SetPlayerVelocity(RunFormulas::BalloonLeavingSpeed(speedBeforeBalloon));
}

void GamePlayer::EndBalloonRide(float hideBasketAfter) {
  // Taken before the flags are cleared. A call with no ride under way still resets the state, but
  // leaves the motor and the stumble-proof glow alone.
  const bool wasRiding = IsOnBalloon || BalloonShown;
  if (Audio != nullptr && wasRiding) Audio->StopBalloonMotor();
  if (Camera != nullptr) Camera->SetBalloonXOffset(0.0f);
  currentBalloonRotation = balloonVelocity = currentBalloonOffset = 0.0f;
  IsOnBalloon = DidBalloonFail = WillBalloonFail = false;
  balloonFallAttached_ = false;
  fallNextSegment = false;
  balloonAnim = BalloonAnim::kRun;
  balloonIdleWeight = balloonLeanLeftWeight = balloonLeanRightWeight = 0.0f;
  ShowBalloon(false, hideBasketAfter);
  balloonModelOffset = colliderOffset = glm::vec3(0.0f);
  colliderCenterHeight = kColliderLift;
  SunShadowOn = true;
  if (wasRiding && NoStumble) ShowStumbleProofForRide(true);
}

// The stumble-proof glow and its loop pause for the ride and come back after it: the
// effects' view shows the cue and passes it on to the sound; without a view only the sound
// hears it.
void GamePlayer::ShowStumbleProofForRide(bool back) {
  const std::string_view cue = back ? "StumbleProof:restart" : "StumbleProof:pause";
  if (Effects != nullptr && Effects->View != nullptr) {
    Effects->View->Show(cue);
  } else if (Audio != nullptr) {
    if (back) Audio->StartStumbleProof();
    else Audio->StopStumbleProof();
  }
}

// The basket's animation numbers are the runner's own: the runner plays it, and the basket
// mirrors the balloon's clips.
void GamePlayer::PlayBalloonAnim(BalloonAnim anim) {
  balloonAnim = anim;
  doPlayAnimation(static_cast<AnimType>(anim));
}
