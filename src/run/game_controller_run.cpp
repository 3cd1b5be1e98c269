#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "common/bonus_item_proto_data.h"
#include "common/kx.h"
#include "common/safe_math.h"
#include "run/balance_keys.h"
#include "run/game_controller.h"
#include "run/game_input.h"
#include "run/game_player.h"
#include "run/run_audio.h"
#include "run/run_camera.h"
#include "run/run_chasers.h"
#include "run/run_formulas.h"
#include "run/run_hud.h"
#include "run/run_piece.h"
#include "run/run_profile.h"
#include "run/run_track.h"

namespace {

constexpr int kTypeForestStraight = 43;
constexpr int kTypeTransitionTunnelMiddle = 283;
constexpr int kTypeTransitionTunnelMiddle2 = 284;
constexpr int kCountdownBeep = 14;

struct PassStat {
  bool (RunPiece::*is)() const;
  const char* stat;
};

// The one stat a piece left behind counts toward, first match wins.
constexpr PassStat kPassStats[] = {
    {&RunPiece::IsObstacle, "PassAnObstacle"},
    {&RunPiece::IsJumpOver, "JumpOverPassed"},
    {&RunPiece::IsSlideUnder, "SlideUnderPassed"},
    {&RunPiece::IsGap, "PassGap"},
};

}  // namespace

// ---------------------------------------------------------------- distance and score

void GameController::doComputeDistanceTraveled(float dt, float smoothDt) {
  DistanceTraveledPreviousFrame = DistanceTraveled;
  if (Player == nullptr || Player->IsFalling || Player->dying) return;
  tempVec2A = glm::vec2(Player->position.x, Player->position.z);
  tempVec2B = glm::vec2(Player->PreviousLocation.x, Player->PreviousLocation.z);
  const float d = glm::length(tempVec2A - tempVec2B);
  // The ground was covered by the runner's last step, so its step is the one to price it with.
  const float stepDt = Player->lastStepDt > 0.0f ? Player->lastStepDt : dt;
  float delta = RunFormulas::ScoredDistance(stepDt, d);
  RunPiece* piece = Player->OnTrackPiece;
  const bool uncounted = piece != nullptr && (IsTutorialMode || piece->TrackType() == kTypeTransitionTunnelMiddle ||
                                              piece->TrackType() == kTypeTransitionTunnelMiddle2);
  if (!uncounted) {
    if ((Player->HasSuperBoost && Player->boostDistanceLeft > 120.0f) || Player->HasFastTravel) delta *= 5.0f;
    realDist += d;
    DistanceTraveled += delta;
    SetDifficultyDistanceTraveled(diffDistTraveled + delta);
    DistanceTraveledSinceLastTurnSection += delta;
    if (Stats != nullptr) Stats->AddToGenericStat("Distance", delta);
    DistanceRemainder += delta;
    const float whole = std::floor(DistanceRemainder);
    DistanceRemainder -= whole;
    const std::int64_t points = 2 * static_cast<std::int64_t>(SafeMath::TruncateToInt(whole));
    if (points > 0) Player->AddScore(static_cast<int>(std::min<std::int64_t>(points, std::numeric_limits<int>::max())));
    if (Hud != nullptr) Hud->SetDistance(SafeMath::TruncateToInt(DistanceTraveled));
    if (Player->Score != lastSetScore) {
      if (Hud != nullptr) Hud->SetScore(Player->Score);
      lastSetScore = Player->Score;
    }
  }
  if (Player->HasBoostEffect()) {
    Player->boostDistanceLeft -= delta;
    if (Player->boostDistanceLeft <= 0.0f) Player->EndBoost();
  }
  StepHintFade(smoothDt);
}

void GameController::ManipulateDistance(int amount) {
  DistanceTraveled += static_cast<float>(amount);
  SetDifficultyDistanceTraveled(diffDistTraveled + static_cast<float>(amount));
  DistanceTraveledSinceLastTurnSection += static_cast<float>(amount);
  const bool aliveInTutorial = IsTutorialMode && Player != nullptr && !Player->IsDead;
  if (Stats != nullptr && !aliveInTutorial) Stats->AddToGenericStat("Distance", static_cast<float>(amount));
}

// ---------------------------------------------------------------- countdown and pause

void GameController::doHandleCountDown(float unscaledDt) {
  if (IsStartOfCountDown) {
    if (Audio != nullptr) {
      Audio->StopAllFX(false);
      Audio->PlayFX(kCountdownBeep, 1.0f, 1.0f);
    }
    Has1SoundPlayed = Has2SoundPlayed = IsStartOfCountDown = false;
  } else {
    TimeSinceCountdownStarted += unscaledDt;
  }
  float& t = TimeSinceCountdownStarted;
  if (Hud != nullptr) Hud->SetCountdown(static_cast<int>(std::floor(4.0f - t)));
  if (Player != nullptr && (Player->dying || Player->IsFalling)) {
    t = 3.0f;
    Has1SoundPlayed = Has2SoundPlayed = true;
  } else {
    if (t > 1.0f && !Has1SoundPlayed) {
      Has1SoundPlayed = true;
      if (Audio != nullptr) Audio->PlayFX(kCountdownBeep, 1.0f, 1.0f);
    }
    if (t > 2.0f && !Has2SoundPlayed) {
      Has2SoundPlayed = true;
      if (Audio != nullptr) Audio->PlayFX(kCountdownBeep, 1.0f, 1.0f);
    }
  }
  if (t > 3.0f || !doCountdown) {
    IsInCountdown = IsPaused = false;
    if (Hud != nullptr) {
      Hud->ShowPauseButton(true);
      Hud->EnableBonusButtons(true);
      Hud->SetCountdown(-1);
    }
    TimeScale = 1.0f;
    if (Audio != nullptr) Audio->SwitchToGameMusic(0.5f);
    doCountdown = true;
  }
}

void GameController::OnPauseClickedUI() {
  IsPaused = true;
  TimeScale = 0.0f;
  if (Hud != nullptr) Hud->EnableBonusButtons(false);
  if (Audio != nullptr) {
    Audio->FadeMusicMultiplier(0.15f, 0.4f);
    Audio->StopAllFX(false);
  }
}

void GameController::doUnPause() {
  IsStartOfCountDown = IsInCountdown = true;
  TimeSinceCountdownStarted = 0.0f;
  Has1SoundPlayed = Has2SoundPlayed = false;
  if (MainCamera != nullptr) MainCamera->PlaceBehindRunner();
}

void GameController::OnApplicationPause(bool paused) {
  TimeSinceCountdownStarted = -3.0f;
  const bool runGoing = IsGameStarted && !IsGameOver && Player != nullptr && !Player->dying && !Player->IsFalling;
  if (paused && runGoing && Hud != nullptr) Hud->ShowPauseScreen();
  if (paused && Profile != nullptr) Profile->ResetDeathsPerSession();
}

// ---------------------------------------------------------------- end of the run

void GameController::doEndGame(float delayTime, bool autoRestart) {
  TimeOfDeath = TimeNow;
  if (IsGameOver) return;
  EndGameDelayTime = delayTime;
  AutoRestart = autoRestart;
  FinalizeNegativeObjectiveStats();
  if (Audio != nullptr) Audio->StopAllFX(true);
}

void GameController::FinalizeNegativeObjectiveStats() {
  if (Stats == nullptr) return;
  if (StumblesThisRun == 0) Stats->SetGenericStat("DistanceWithoutStumble", DistanceTraveled);
  if (Player != nullptr && Player->CoinCountTotal == 0) Stats->SetGenericStat("DistanceWithoutCoins", DistanceTraveled);
  if (Stats->GetGenericStat("DistanceWithoutTransition") == 0.0f) {
    Stats->SetGenericStat("DistanceWithoutTransition", DistanceTraveled);
  }
  // Pickup types 1..5: boost, poof, magnet, score bonus, mega coin.
  bool anyPowerup = false;
  for (std::size_t i = 1; i <= 5 && i < collectedBonusItemPerRun.size(); ++i) anyPowerup |= collectedBonusItemPerRun[i] > 0;
  if (!anyPowerup) Stats->SetGenericStat("DistanceWithoutPowerups", DistanceTraveled);
}

void GameController::doHandleEndGame() {
  gameState = GameState::POST_RUN;
  IsHandlingEndGame = true;
  if (!IsTutorialMode) {
    if (Profile != nullptr) Profile->AddDeathThisSession();
    UpdateChallengeAndEndGame();
    return;
  }
  if (AutoRestart) RestartTutorialLesson();
}

void GameController::UpdateChallengeAndEndGame() {
  if (Hud != nullptr) Hud->OpenResurrectMenu();
  if (onSaveMeOffered) onSaveMeOffered();
}

void GameController::RestartTutorialLesson() {
  if (TutorialID == 4) monkeyTutorialFailed = true;
  TutorialID -= 1;
  TutorialSegmentID = TutorialID;
  if (Player != nullptr) Player->ClearOldPieces();
  DeSpawnTrack();
  if (Track != nullptr) Track->QueuedPiecesToAdd().clear();
  trackRoot = CreateTrackRoot(kTypeForestStraight);
  if (trackRoot != nullptr) trackRoot->SetTutorialPiece(true);
  if (Track != nullptr) {
    if (TutorialID == -1) {
      TutorialID = 0;
      tutorialObjectShowing = nullptr;
      Track->QueueSegmentWithType(RunSegment::TutorialJump);
    } else {
      Track->QueuedPiecesToAdd().push_back(kTypeForestStraight);
      Track->QueuedPiecesToAdd().push_back(kTypeForestStraight);
    }
  }
  AttachQueuedPieces();
  bool placed = false;
  if (Player != nullptr && trackRoot != nullptr) {
    Player->OnTrackPiece = trackRoot;
    Player->CurrentSegment = 0;
    placed = Player->MovePlayerToNextSafeSpot();
  }
  if (placed) {
    Player->SetPlayerVelocity(Player->playerSpeedInTutorial);
    Player->IsDead = Player->dying = false;
    Player->doSetVisibility(true);
    Player->doResetForce();
    Player->ResetCoinCountForBonus();
    IsHandlingEndGame = IsGameOver = false;
    if (Chasers != nullptr) Chasers->Reset();
  } else {
    // Nowhere to put the runner: the lesson cannot go on, so the run ends as any other would.
    KX::WARN("tutorial restart found no safe spot; ending the run");
    if (onPostRunOpened) onPostRunOpened();
  }
  if (MainCamera != nullptr) MainCamera->Reset();
  if (Hud != nullptr) Hud->ShowPauseButton(true);
  AutoRestart = false;
}

bool GameController::ResurrectAfterPayment() {
  if (Player == nullptr) return false;
  ResurrectionCost = RunFormulas::NextResurrectionCost(ResurrectionCost);
  IsResurrecting = true;
  ResurrectsThisRun += 1;
  if (!Player->MovePlayerToNextSafeSpot()) {
    if (onPostRunOpened) onPostRunOpened();
    return false;
  }
  Player->Resurrect();
  IsHandlingEndGame = IsGameOver = false;
  gameState = GameState::IN_RUN;
  Player->ResetCoinCountForBonus();
  OnPauseClickedUI();
  doUnPause();
  return true;
}

void GameController::DeclineSaveMe() {
  if (onPostRunOpened) onPostRunOpened();
  UpdateAndSaveRecords();
}

void GameController::UpdateAndSaveRecords() {
  if (Player == nullptr || Profile == nullptr) return;
  Profile->UpdateStatsForSession(Player->Score, Player->CoinCountTotal, Player->GemCountTotal,
                                 SafeMath::TruncateToInt(DistanceTraveled));
  Profile->Save();
}

void GameController::LosePower() {
  powerDriver.LosePower();
  if (onLosePower) onLosePower();
}

bool GameController::IsPowerActive() const { return activePower() && activePower()->Active; }

// ---------------------------------------------------------------- piece changes

void GameController::OnTrackChange(RunPiece* previous, RunPiece* current) {
  needSetTrackVisibility = true;
  if (previous == nullptr || Stats == nullptr) return;
  if (IsTutorialMode && !(Player != nullptr && Player->IsDead)) return;
  for (const auto& pass : kPassStats) {
    if ((previous->*pass.is)()) {
      Stats->AddToGenericStat(pass.stat, 1.0f);
      break;
    }
  }
}
