/*
 * Turns requests, trigger hits and deaths into changes of the runner's flags, timers and speed,
 * and starts the clips that go with them. Jumps and slides are refused or begun on the spot, while
 * a turn request is only stored until the piece raises its turn event. A trigger hit leads to the
 * balloon ride, a stumble, a fall or a kill. Kill only arms a death; StepDeathSequence carries it
 * out over later calls, and Resurrect clears the result. When the timed effects are attached,
 * boost, bubble, poof and fast travel are handed to them, and the runner's own simple fields serve
 * otherwise.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include <glm/geometric.hpp>

#include "common/safe_math.h"
#include "run/balloon_scenery.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_audio.h"
#include "run/run_camera.h"
#include "run/run_chasers.h"
#include "run/run_formulas.h"
#include "run/run_hud.h"
#include "run/run_piece.h"
#include "run/run_profile.h"
#include "run/run_track.h"
#include "run/player_fx.h"
#include "run/runner_animation.h"
#include "run/runner_effects.h"

namespace {


struct ImpactTag {
  std::string_view tag;
  DeathTypes death;
};

// What running into an obstacle does, by the collider's tag; any other tag is Unknown.
constexpr std::array<ImpactTag, 4> kImpactTags = {{
    {"impact_Rock", DeathTypes::SceneryRock},
    {"impact_Tree", DeathTypes::SceneryTree},
    {"impact_Fall", DeathTypes::Fall},
    {"impact_Fence", DeathTypes::Fence},
}};

struct DeathSound {
  DeathTypes death;
  std::string_view clip;
};

// Deaths with no row here, such as Fence, play no clip. Fall and Ledge share one.
constexpr std::array<DeathSound, 4> kDeathSounds = {{
    {DeathTypes::Fall, "fail_fall"},
    {DeathTypes::Ledge, "fail_fall"},
    {DeathTypes::SceneryTree, "fail_tree"},
    {DeathTypes::SceneryRock, "fail_rock"},
}};

}  // namespace

// ---------------------------------------------------------------- jump and slide

bool GamePlayer::Jump(float) {
  if (dying || OnTrackPiece == nullptr || OnTrackPiece->TrackType() == PieceType::kTPBalloonExit) return false;
  if (IsJumping || IsStumbling || IsFalling || IsOnBalloon) return false;
  // A slide does not refuse a jump; it is ended first, which raises the collider again. Doing it
  // before the jump clips matters, because StopSliding can start the run clip.
  if (IsSliding) StopSliding();
  // The boost effect can be held on with no distance left. Such a jump is an ordinary one with its
  // own clip.
  useBoostJump = HasBoostEffect() && boostDistanceLeft > 0.0f;
  timeInAir = 0.0f;
  if (Audio != nullptr) Audio->PlayClip("jump", 1.0f, 1.0f);
  // Take-off speed follows running speed within limits. With the defaults of 9 and 10, a run at 7
  // jumps at 9, one at 9.5 jumps at 9.5 and one at 14 jumps at 10.
  CurrentJumpVelocity = std::clamp(getRunVelocity(), MinJumpVelocity, MaxJumpVelocity);
  IsJumping = true;
  IsSliding = false;
  // In a bubble the jump floats; a boost jump is carried and shows no jump of its own.
  if (IsBubbleActive()) {
    doPlayAnimation(AnimType::kFloatingJump);
    doPlayAnimation(AnimType::kFloating, true);
  } else if (!useBoostJump) {
    doPlayAnimation(AnimType::kJump);
  }
  return true;
}

// Returns true only when a slide starts. Unlike Jump it cancels nothing: a jump, boost or bubble
// in progress simply refuses it. The slide's length is worked out once, from the speed at its
// start.
bool GamePlayer::Slide(bool) {
  if (dying || IsSliding || IsFalling || IsJumping) return false;
  if (IsOnMineCart || IsOnBalloon || OnTrackPiece == nullptr) return false;
  if (OnTrackPiece->IsZipLine() || OnTrackPiece->TrackType() == PieceType::kTPBalloonExit) return false;
  if (HasBoostEffect() || IsBubbleActive()) return false;
  IsSliding = true;
  TimeSinceSlideStart = 0.0f;
  SlideDuration = RunFormulas::SlideDurationFor(getRunVelocity(), SlideDurationFactor);
  if (Audio != nullptr) Audio->PlayClip("slide", 1.0f, 1.0f);
  doPlayAnimation(AnimType::kSlide);
  doPlayAnimation(AnimType::kSlideIdle, true);
  if (playerFx != nullptr) playerFx->StartDustSlide();
  // The collider centre drops from 0.6 to 0.2 for the slide. StopSliding puts it back, so a slide
  // ended by clearing IsSliding alone would leave the collider low.
  colliderCenterHeight = 0.2f;
  return true;
}

void GamePlayer::StopSliding() {
  IsSliding = false;
  colliderCenterHeight = 0.6f;
  if (playerFx != nullptr) playerFx->StopDustSlide();
  if (!IsOnBalloon) ResumeRunAnimation();
}

void GamePlayer::doPlayAnimation(AnimType type, bool queued, float fadeTime) {
  if (Animation != nullptr) Animation->doPlayAnimation(type, queued, true, fadeTime);
}

// With the effects attached, a boost in its ending no longer counts as running, so the run clip
// may return while HasBoostEffect is still true.
bool GamePlayer::BoostRunning() const {
  return Effects != nullptr ? Effects->HasBoost() && !Effects->boostEnding : HasBoostEffect();
}

void GamePlayer::ResumeRunAnimation() {
  if (!dying && !BoostRunning() && !IsBubbleActive()) doPlayAnimation(AnimType::kRun);
}

// ---------------------------------------------------------------- turns

void GamePlayer::doTurnLeft() {
  // The request is kept even when ShowTurnRequest shows nothing, and OnTrackPieceTurnEvent uses it
  // up. Clearing the other side makes the latest request win.
  turnLeftNextSegment = true;
  turnRightNextSegment = false;
  ShowTurnRequest("turn_left");
}

void GamePlayer::doTurnRight() {
  turnRightNextSegment = true;
  turnLeftNextSegment = false;
  ShowTurnRequest("turn_right");
}

void GamePlayer::ShowTurnRequest(std::string_view clip) {
  RunPiece* next = OnTrackPiece != nullptr ? OnTrackPiece->NextTrackPiece() : nullptr;
  // Right after a turn, a request gets a lean only if the next piece is a turn too. The stored
  // request is not affected.
  if (justTurned && (next == nullptr || !next->IsTurn())) return;
  const bool tutorial = Controller != nullptr && Controller->IsTutorialMode;
  const bool tunnel = OnTrackPiece != nullptr && OnTrackPiece->IsTransitionTunnel();
  if (tutorial || tunnel || IsSliding || IsJumping || IsOnBalloon || dying || HasBoostEffect() || IsBubbleActive()) return;
  doPlayAnimation(clip == "turn_left" ? AnimType::kTurnLeft : AnimType::kTurnRight);
  doPlayAnimation(AnimType::kRun, true);
  if (Audio != nullptr) Audio->PlayClip(clip, 1.0f, 1.0f);
}

// Settles a corner when the piece reports it: follow the requested side, or hold straight on.
// Events from a piece the runner is not on are ignored, as are those while falling or off the
// ground.
void GamePlayer::OnTrackPieceTurnEvent(RunPiece* trackPiece, int segmentIndex) {
  if (trackPiece == nullptr || trackPiece != OnTrackPiece) return;
  if (IsFalling || !IsOverGround) return;
  const bool left = turnLeftNextSegment;
  const bool right = turnRightNextSegment;
  if (!left && !right) {
    // With autoTurn on, a corner without a request leaves the segment and the direction as they
    // are.
    if (autoTurn) return;
    // Keep running straight along the corner's first segment; a late swipe still turns.
    CurrentSegment = segmentIndex - 1;
    trackPiece->SetCurrentSegmentAndSkipLogic(CurrentSegment);
    heldStraightAtCorner = true;
    return;
  }
  // Right takes the alternate path if it has points, otherwise the main one. A left request leaves
  // the piece's current choice alone.
  if (right) trackPiece->SetUseAlternatePath(!trackPiece->Alternate_GeneratedPath().empty());
  const auto& path = trackPiece->UseAlternatePath() ? trackPiece->Alternate_GeneratedPath() : trackPiece->GeneratedPath();
  // A direction needs a point after the current one. On a path of 5 points with CurrentSegment at
  // 4 there is none, so the old direction stays.
  if (CurrentSegment + 1 < static_cast<int>(path.size())) {
    const glm::vec3 d = path[static_cast<std::size_t>(CurrentSegment + 1)] - path[static_cast<std::size_t>(CurrentSegment)];
    // Two points in the same place give no direction, and normalizing a zero vector would put NaN
    // into the runner's motion.
    if (glm::length(d) > 1e-5f) {
      // Speed is read before the heading changes and applied again after it, so the corner turns
      // the velocity without choosing a new speed.
      const float speed = getRunVelocity();
      currentDirection = glm::normalize(d);
      facing = currentDirection;
      SetPlayerVelocity(speed);
    }
  }
  doResetForce();
  // The request is spent here, so the next corner needs a new one.
  turnLeftNextSegment = turnRightNextSegment = false;
  heldStraightAtCorner = false;
  justTurned = true;
  if (!IsJumping && !HasBoostEffect()) ResumeRunAnimation();
}

// ---------------------------------------------------------------- stumbles

bool GamePlayer::canIgnoreStumble() const {
  // Stumble does not consult this and checks fewer states itself, so a caller that wants these
  // exemptions has to ask first.
  const bool zip = OnTrackPiece != nullptr && OnTrackPiece->IsZipLine();
  return IsJumping || IsSliding || HasBoostEffect() || zip || IsOnMineCart || IsOnBalloon || IsInvicible() ||
         IsInTutorial() || OnTransitionTunnel();
}

// Checks run from exemptions to protections to the timer. Stumble-proofing does not cover a bad
// turn, and a shield absorbs one stumble and is gone.
void GamePlayer::Stumble(float, bool badTurn) {
  if (dying || OnTransitionTunnel() || IsInTutorial()) return;
  if (NoStumble && !badTurn) return;
  // Losing the poof does not absorb the stumble; the checks below still apply.
  if (HasPoof) BreakPoof();
  if (HasShield) {
    HasShield = false;
    return;
  }
  ++StumblesTaken;
  // The timer separates a first stumble from a second. With a window of 10, a timer at 10 or more
  // costs speed and restarts at 0, while one still at 6 goes to the chasers below.
  if (StumbleKillTimer >= DeathByMonkeyTime) {
    if (!IsFalling && Camera != nullptr) Camera->Shake(0.15f, 0.15f, 1.0f);
    if (Controller != nullptr) {
      // Checked before the count goes up, so the distance is recorded for the run's first stumble
      // alone.
      if (Controller->StumblesThisRun == 0 && Stats != nullptr) {
        Stats->SetGenericStat("DistanceWithoutStumble", Controller->DistanceTraveled);
      }
      Controller->StumblesThisRun += 1;
    }
    // Each such stumble costs 7.5 percent of the speed: 16 becomes 14.8.
    SetPlayerVelocity(getRunVelocity() * 0.925f);
    IsStumbling = true;
    TimeSinceStumbleStart = 0.0f;
    StumbleDuration = 0.5f;
    // An invincible runner, or one pulling coins in with the magnet, keeps the power.
    const bool magnetRunning = Effects != nullptr && Effects->HasVacuum;
    if (!IsInvicible() && !magnetRunning && Controller != nullptr) Controller->LosePower();
    StumbleKillTimer = 0.0f;
    if (!IsOnBalloon && !IsBubbleActive()) {
      doPlayAnimation(AnimType::kStumble);
      doPlayAnimation(AnimType::kRun, true);
    }
    return;
  }
  // A second stumble inside the window: the pack catches up. It ends the run rather than
  // being one more stumble of it.
  RunPiece* next = OnTrackPiece != nullptr ? OnTrackPiece->NextTrackPiece() : nullptr;
  // With a balloon piece next, the chasers are not sent in. The stumble has already been counted
  // in StumblesTaken.
  if (next != nullptr && next->IsBalloon()) return;
  // Nothing here marks the runner as dying; this only sets the chasers attacking.
  if (Chasers != nullptr) Chasers->SetAttacking(true);
  if (Audio != nullptr) Audio->PlayClip("baboon_grab", 0.85f, 1.0f);
}

void GamePlayer::BreakPoof() {
  if (Effects != nullptr) return Effects->EndPoof();
  HasPoof = false;
  PoofTimeLeft = 0.0f;
}

// ---------------------------------------------------------------- collisions

void GamePlayer::OnTriggerEnter(const RunCollider& collider) {
  if (!collider.exists) return;
  // Tags are read before the layer is looked at, so they work on any layer, even one that returns
  // early below.
  if (collider.tag == "MonkeyPressureOn") IsInCatacombs = true;
  if (collider.tag == "MonkeyPressureOff") IsInCatacombs = false;
  if (Scenery != nullptr) Scenery->OnTag(collider.tag);
  if (collider.layer == kBalloonEntranceLayer) {
    // The exit's and the fall piece's triggers only end a ride: the fall piece follows the
    // exit, and a runner that just left must not climb into a basket again.
    const PieceType type = OnTrackPiece != nullptr ? OnTrackPiece->TrackType() : PieceType::kTPMaxx;
    const bool rideEnd = type == PieceType::kTPBalloonExit || type == PieceType::kTPBalloonFall;
    // One trigger layer serves both ends of the ride: it lets a riding runner off and takes a
    // running one aboard.
    if (IsOnBalloon) {
      LeaveBalloon();
    } else if (!rideEnd) {
      EnterBalloon();
    }
    lastCollidedLayer = collider.layer;
    return;
  }
  if (collider.layer == kBalloonFailLayer) {
    if (IsOnBalloon) BalloonHit();
    lastCollidedLayer = collider.layer;
    return;
  }
  // Turn, water, obstacle and stumble hits are dropped under this protection without updating
  // lastCollidedLayer. A bubble counts here only through HasInvincibility.
  const bool protectedRun = HasBoostEffect() || HasInvincibility;
  const bool onTurn = OnTrackPiece != nullptr && OnTrackPiece->IsTurn();
  const bool onJunction = OnTrackPiece != nullptr && OnTrackPiece->IsJunction();

  if (collider.layer == kTurnColliderLayer || collider.layer == kWaterColliderLayer) {
    if (protectedRun) return;
    // Away from turn pieces, the rising half of a jump clears the gap. On a turn piece, or once
    // the jump is coming down, the hit counts.
    if (!onTurn && IsJumping && IsJumpingUpPhase) return;
    // No Kill here: the runner is only marked as off the ground, which also makes
    // OnTrackPieceTurnEvent ignore corners.
    IsOverGround = false;
    IsOnMineCart = false;
    doPlayAnimation(AnimType::kDeathFall);
  } else if (collider.layer == kObstacleColliderLayer) {
    if (protectedRun) return;
    // A poof takes an obstacle hit only on pieces that are neither turns nor junctions; on those
    // the hit goes through despite it.
    if (onTurn || onJunction || !HasPoof) {
      if (collider.tag == "impact_Crystal") {
        if (Audio != nullptr) Audio->PlayCrystalSound();
      } else {
        // A tag missing from the table still kills, as Unknown.
        DeathTypes death = DeathTypes::Unknown;
        for (const auto& impact : kImpactTags) {
          if (collider.tag == impact.tag) death = impact.death;
        }
        Kill(death, 0.0f);
      }
    } else {
      BreakPoof();
      if (Audio != nullptr) Audio->PlayFX(6, 1.0f, 1.0f);
    }
  } else if (collider.layer == kStumbleColliderLayer) {
    if (protectedRun) return;
    if (HasPoof) {
      // The poof stands in for the stumble here, so Stumble is not called. A stumble-proof runner
      // keeps the poof.
      if (!NoStumble) BreakPoof();
    } else {
      Stumble(0.0f, false);
    }
  } else {
    return;
  }
  lastCollidedLayer = collider.layer;
}

// ---------------------------------------------------------------- death

void GamePlayer::Kill(DeathTypes deathType, float) {
  if (Hud != nullptr) {
    Hud->ShowPauseButton(false);
    Hud->SetDeathPortrait(static_cast<int>(deathType));
  }
  if (Controller != nullptr) Controller->TimeScale = 1.0f;
  const bool sequenceRunning = dying || deathStep != DeathStep::None || IsDead;
  // A Baboon death may take over a sequence that has not finished: after a Fence kill it replaces
  // the pending type and goes back to Start. Once IsDead is set, no type gets through.
  if (sequenceRunning && deathType != DeathTypes::Baboon) return;
  if (IsDead) return;
  EndBoost();
  // Saved for Resurrect, because the end of the sequence zeroes the velocity.
  DeathRunVelocity = getRunVelocity();
  pendingDeathType = deathType;
  // The sequence counts as started now, so a second kill in the same frame cannot start another.
  deathStep = DeathStep::Start;
  ++deathSequencesStarted;
  if (Chasers != nullptr) Chasers->SetEnabled(false);
}

// Handles one step per call, so a kill needs two calls to reach IsDead: the first starts the sound
// and clip, the second finishes.
void GamePlayer::StepDeathSequence() {
  switch (deathStep) {
    case DeathStep::None:
      return;
    case DeathStep::Start:
      if (Camera != nullptr) Camera->SetEnabled(false);
      dying = true;
      CurrentJumpVelocity = 0.0f;
      HasPoof = false;
      PoofTimeLeft = 0.0f;
      HasShield = false;
      bubbleTimeLeft = 0.0f;
      if (playerFx != nullptr) playerFx->StopScoreBonusEffects();
      PlaySoundForDeathType(pendingDeathType);
      if (pendingDeathType == DeathTypes::WaterFall || pendingDeathType == DeathTypes::SceneryTree ||
          pendingDeathType == DeathTypes::SceneryRock) {
        doPlayAnimation(AnimType::kWallFail, false, 0.1f);
      }
      deathStep = DeathStep::Finish;
      return;
    case DeathStep::Sequence:
    case DeathStep::Finish:
      if (Chasers != nullptr) {
        Chasers->SetEnabled(true);
        Chasers->SetAttacking(false);
      }
      if (Camera != nullptr) Camera->SetEnabled(true);
      IsDead = true;
      // The type becomes public only with IsDead; until then it can still be replaced.
      DeathType = pendingDeathType;
      playerVelocity = glm::vec3(0.0f);
      if (Audio != nullptr) Audio->FadeMusicMultiplier(0.15f, 0.4f);
      if (Track != nullptr) Track->QueuedPiecesToAdd().clear();
      IsVisible = false;
      EndBoost();
      NoStumble = false;
      // IsDead and dying stay set, which keeps further kills and actions out until Resurrect
      // clears them.
      deathStep = DeathStep::None;
      return;
  }
}

void GamePlayer::PlaySoundForDeathType(DeathTypes type) {
  if (Audio == nullptr) return;
  for (const auto& sound : kDeathSounds) {
    if (sound.death == type) Audio->PlayClip(sound.clip, 1.0f, 1.0f);
  }
}

void GamePlayer::Resurrect() {
  // Gives back most of the speed at death, with a floor of 12 by default for runs at least that
  // fast. Death at 20 resumes at 18.5, at 12.5 resumes at 12 rather than 11.56, and at 8 resumes
  // at 8.
  const float speed = playerSpeedMinAfterSaveMe <= DeathRunVelocity
                          ? std::max(playerSpeedMinAfterSaveMe, DeathRunVelocity * 0.925f)
                          : DeathRunVelocity;
  SetPlayerVelocity(speed);
  EndBalloonRide(0.0f);
  IsDead = dying = false;
  deathStep = DeathStep::None;
  DeathByMonkeyTime = 10.0f;
  // The timer starts below the window of 10, so a stumble while it is still there counts as a
  // second one.
  StumbleKillTimer = 7.0f;
  IsVisible = true;
  doResetForce();
  StartVelsasBubble(4.0f);
  NoStumble = false;
  if (Controller != nullptr) Controller->EnemyFollowDistance = 7.5f;
  if (Stats != nullptr) Stats->AddToGenericStat("Resurrects", 1.0f);
  if (Chasers != nullptr) Chasers->StartChase();
}

// ---------------------------------------------------------------- effects and score

void GamePlayer::StartBoost(float distance) {
  if (Effects != nullptr) return Effects->StartBoost(distance);
  // Saved only when no boost is on; otherwise extending a boost would record the boosted speed as
  // the one before it.
  if (!HasBoostEffect()) speedBeforeBoost = getRunVelocity();
  // Distances do not add up; the longer one wins. With 100 left, a boost of 250 gives 250; with
  // 300 left it stays 300.
  boostDistanceLeft = std::max(boostDistanceLeft, distance);
}

float GamePlayer::SpeedBeforeBoost() const {
  return Effects != nullptr ? Effects->VelocityBeforeBoost : speedBeforeBoost;
}

void GamePlayer::EndFastTravel() {
  if (Effects != nullptr) return Effects->EndFastTravel();
  // Without this check, a plain boost would be ended by a call meant for fast travel.
  if (!HasFastTravel) return;
  HasFastTravel = false;
  EndBoost();
}

void GamePlayer::EndBoost() {
  if (Effects != nullptr) return Effects->EndBoost();
  boostDistanceLeft = 0.0f;
  IsMegaBoost = false;
}

void GamePlayer::StartVelsasBubble(float seconds) {
  if (Effects != nullptr) return Effects->StartVelsasBubble(seconds);
  // The bubble's two-second ending keeps the runner safe too.
  bubbleTimeLeft = seconds + 2.0f;
  // The trigger checks and IsInvicible read this flag, not the bubble's time.
  HasInvincibility = true;
}

void GamePlayer::AddScore(int scr, bool ignoreMultiplier) {
  // Zero and negative amounts are ignored, so they cannot lower the score or reach the stats.
  if (scr < 1) return;
  // Widened before multiplying: 100000 points at a multiplier of 30000 make 3000000000, more than
  // a 32-bit int holds.
  const std::int64_t amount = ignoreMultiplier ? scr : static_cast<std::int64_t>(scoreMultiplier) * scr;
  Score = SafeMath::SaturatingAdd(Score, amount);
  if (Stats != nullptr) Stats->AddToGenericStat("Score", static_cast<float>(amount));
  if (Hud != nullptr) Hud->SetScore(Score);
}

// Gems and the bonus meter's points are kept.
void GamePlayer::ResetScoreAndCoins() {
  Score = CoinCountTotal = 0;
}
