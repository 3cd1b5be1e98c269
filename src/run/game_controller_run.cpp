#include <algorithm>
#include <cmath>
#include <span>
#include <limits>

#include <glm/geometric.hpp>

#include "common/bonus_item_proto_data.h"
#include "common/kx.h"
#include "profile/stat_tracker.h"
#include "pickups/bonus_item_counts.h"
#include "common/safe_math.h"
#include "run/balance_keys.h"
#include "run/game_controller.h"
#include "run/game_input.h"
#include "run/game_player.h"
#include "run/run_audio.h"
#include "run/run_camera.h"
#include "run/run_chasers.h"
#include "run/run_environment_switch.h"
#include "run/run_formulas.h"
#include "run/run_hud.h"
#include "run/run_piece.h"
#include "run/run_profile.h"
#include "run/run_track.h"
#include "run/runner_effects.h"

namespace {

constexpr int kCountdownBeep = 14;
constexpr float kCountdownSeconds = 3.0f;

struct PassStat {
  bool (RunPiece::*is)() const;
  const char* stat;
};

// Every obstacle left behind counts as passed. Jump-overs, slide-unders and gaps are
// obstacles too, so each also counts its own kind (the first that fits a piece of two kinds);
// as a chain after the obstacle row they could never count at all.
constexpr PassStat kPassedObstacleStat{&RunPiece::IsObstacle, "PassAnObstacle"};
constexpr PassStat kPassStats[] = {
    {&RunPiece::IsJumpOver, "JumpOverPassed"},
    {&RunPiece::IsSlideUnder, "SlideUnderPassed"},
    {&RunPiece::IsGap, "PassGap"},
};

// The pieces a chaser waits on: passing one is passing the baboon.
constexpr PieceType kBaboonPieces[] = {PieceType::kTPEnemyMonkey, PieceType::kTPFarmsAnimated, PieceType::kTPFieldsEnemy,
                                       PieceType::kTPFieldsMonkey};
// Snap dragons and tombstones count only when the runner got past without stumbling.
constexpr PieceType kSnapDragonPieces[] = {PieceType::kTPEnemySnapDragon, PieceType::kTPForestEnemySnapDragon,
                                           PieceType::kTPNarrowsEnemySnapDragon};
constexpr PieceType kTombstonePieces[] = {PieceType::kTPCemetarySlight};
constexpr PieceType kVorkiePieces[] = {PieceType::kTPFarmsStumblesEnemy, PieceType::kTPFieldsJumpOverSlightRight,
                                       PieceType::kTPFieldsEnemyOver, PieceType::kTPFieldsEnemyUnder,
                                       PieceType::kTPGrovesUnderLeft};

bool IsOneOf(PieceType type, std::span<const PieceType> types) { return std::ranges::find(types, type) != types.end(); }

struct CreaturePass {
  std::span<const PieceType> types;
  bool needsNoStumble;
  const char* stat;
};

// What a piece with creatures on it counts when the runner leaves it, each on its own.
constexpr CreaturePass kCreaturePasses[] = {
    {kSnapDragonPieces, true, "PassTheSnapDragons"},
    {kTombstonePieces, true, "PassTheTombstones"},
    {kVorkiePieces, false, "PassTheVorkies"},
};
// The pickups that end a run "without powerups".
constexpr BonusItemType kPowerupPickups[] = {BonusItemType::Boost, BonusItemType::Poof, BonusItemType::Vacuum,
                                             BonusItemType::ScoreBonus, BonusItemType::MegaCoin};

}  // namespace

// ---------------------------------------------------------------- device tier and run start

DeviceGeneration GameController::GetDeviceTier() {
  const DeviceGeneration generation = GetDeviceGeneration();
  if (generation < DeviceGeneration::MedEnd) return DeviceGeneration::LowEnd;
  if (generation < DeviceGeneration::HighEnd) return DeviceGeneration::MedEnd;
  return DeviceGeneration::HighEnd;
}

void GameController::ShowRunStartFastTravel() {
  if (Hud == nullptr) return;
  // The lessons keep the screen to themselves; a side tutorial that opened the bar does too.
  if (IsTutorialMode) {
    Hud->HideFastTravel();
  } else if (!abilityTutorialOn && !utilityTutorialOn) {
    Hud->ShowFastTravel();
  }
}

void GameController::LogStartingEnvironment() {
  if (Stats != nullptr && Track != nullptr) Stats->LogEnvironmentVisited(Track->CurrentEnvironmentSetId());
}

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
  const bool uncounted = piece != nullptr && (IsTutorialMode || piece->TrackType() == PieceType::kTPTransitionTunnelMiddle ||
                                              piece->TrackType() == PieceType::kTPTransitionTunnelMiddle2);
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
  bool over = t > kCountdownSeconds;
  if (Player != nullptr && (Player->dying || Player->IsFalling || Player->IsDead)) {
    // A fall or a death cannot wait for the count, and stands still until the count is over:
    // the count jumps to its end and ends on the next frame. Setting it back to the end on
    // every frame would hold a falling runner in the air for ever.
    over = t >= kCountdownSeconds;
    t = std::max(t, kCountdownSeconds);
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
  if (over || !doCountdown) {
    IsInCountdown = IsPaused = false;
    if (Hud != nullptr) {
      Hud->ShowPauseButton(true);
      Hud->EnableBonusButtons(true);
      Hud->SetCountdown(-1);
    }
    TimeScale = 1.0f;
    if (Audio != nullptr) Audio->ResumeGameMusic(0.5f);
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
  StatTracker::Stop(TimeNow);
}

float GameController::TutorialDeathDelay() {
  // The boost lesson and the meter check start again at once; the others let the fall be seen.
  const bool quick = TutorialID == TutorialLesson::Kestor || TutorialID == TutorialLesson::MeterCheck;
  if (TutorialID == TutorialLesson::MeterCheck) TutorialID = TutorialLesson::Meter;
  return quick ? 0.1f : 1.1f;
}

void GameController::FinalizeNegativeObjectiveStats() {
  if (Stats == nullptr) return;
  if (StumblesThisRun == 0) Stats->SetGenericStat("DistanceWithoutStumble", DistanceTraveled);
  if (Player != nullptr && Player->CoinCountTotal == 0) Stats->SetGenericStat("DistanceWithoutCoins", DistanceTraveled);
  if (Stats->GetGenericStat("DistanceWithoutTransition") == 0.0f) {
    Stats->SetGenericStat("DistanceWithoutTransition", DistanceTraveled);
  }
  bool anyPowerup = false;
  for (BonusItemType kind : kPowerupPickups) anyPowerup |= BonusItemCounts::Get(collectedBonusItemPerRun, kind) > 0;
  if (!anyPowerup) Stats->SetGenericStat("DistanceWithoutPowerups", DistanceTraveled);
}

void GameController::onBonusItemCollected(BonusItemType type) {
  FinalizeNegativeObjectiveStats();
  if (Stats == nullptr || (IsTutorialMode && !(Player != nullptr && Player->IsDead))) return;
  const std::string_view stat = BonusItemCounts::PickupStatFor(type);
  if (!stat.empty()) Stats->AddToGenericStat(stat, 1.0f);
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
  if (TutorialID == TutorialLesson::Avoid) monkeyTutorialFailed = true;
  TutorialID = PreviousLesson(TutorialID);
  TutorialSegmentID = ToInt(TutorialID);
  if (Player != nullptr) Player->ClearOldPieces();
  DeSpawnTrack();
  if (Track != nullptr) Track->QueuedPiecesToAdd().clear();
  trackRoot = CreateTrackRoot(PieceType::kTPForestStraight);
  if (trackRoot != nullptr) trackRoot->SetTutorialPiece(true);
  if (Track != nullptr) {
    if (TutorialID == TutorialLesson::None) {
      TutorialID = TutorialLesson::Jump;
      tutorialObjectShowing = nullptr;
      Track->QueueSegmentWithType(RunSegment::TutorialJump);
    } else {
      Track->QueuedPiecesToAdd().push_back(PieceType::kTPForestStraight);
      Track->QueuedPiecesToAdd().push_back(PieceType::kTPForestStraight);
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
  if (ResurrectFromSaveMe(true)) return true;
  if (onPostRunOpened) onPostRunOpened();
  return false;
}

bool GameController::ResurrectFromSaveMe(bool paid) {
  if (Player == nullptr) return false;
  const int priceBefore = ResurrectionCost;
  if (paid) ResurrectionCost = RunFormulas::NextResurrectionCost(ResurrectionCost);
  IsResurrecting = true;
  if (!Player->MovePlayerToNextSafeSpot()) {
    ResurrectionCost = priceBefore;
    IsResurrecting = false;
    return false;
  }
  ResurrectsThisRun += 1;
  Player->Resurrect();
  IsHandlingEndGame = IsGameOver = false;
  gameState = GameState::IN_RUN;
  Player->ResetCoinCountForBonus();
  // Paused and at once un-paused: the run comes back through its countdown.
  OnPauseClickedUI();
  doUnPause();
  return true;
}

void GameController::DeclineSaveMe() {
  // Whoever takes the post-run folds the records, after the card prizes; a controller alone
  // folds them itself.
  if (onPostRunOpened) {
    onPostRunOpened();
  } else {
    UpdateAndSaveRecords();
  }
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
  const int stumbles = Player != nullptr ? Player->StumblesTaken : 0;
  const bool stumbledOnPrevious = stumbles != stumblesAtPieceEntry;
  stumblesAtPieceEntry = stumbles;
  if (previous == nullptr || Stats == nullptr) return;
  if (IsTutorialMode && !(Player != nullptr && Player->IsDead)) return;
  if ((previous->*kPassedObstacleStat.is)()) Stats->AddToGenericStat(kPassedObstacleStat.stat, 1.0f);
  for (const auto& pass : kPassStats) {
    if ((previous->*pass.is)()) {
      Stats->AddToGenericStat(pass.stat, 1.0f);
      break;
    }
  }
  CountPassStatistics(previous, stumbledOnPrevious);
}

void GameController::CountPassStatistics(RunPiece* previous, bool stumbled) {
  const PieceType type = previous->TrackType();
  // A baboon piece is an obstacle too; it counts the baboon as well as the obstacle.
  if (IsOneOf(type, kBaboonPieces) || previous->IsAttackingBaboon()) Stats->AddToGenericStat("PassTheBaboon", 1.0f);
  for (const auto& pass : kCreaturePasses) {
    if (IsOneOf(type, pass.types) && !(pass.needsNoStumble && stumbled)) Stats->AddToGenericStat(pass.stat, 1.0f);
  }
}

void GameController::OnTrackPiecesAttached(RunPiece* firstNew) {
  constexpr int kMostPiecesInOneAttach = 64;
  int guard = 0;
  for (RunPiece* piece = firstNew; piece != nullptr && guard < kMostPiecesInOneAttach; piece = piece->NextTrackPiece()) {
    ++guard;
    if (piece->TrackType() == PieceType::kTPEnvSetJunction) envChangeSignAvailable = true;
  }
}

// ---------------------------------------------------------------- fast travel

namespace {
// The boost a journey keeps in hand until its tunnel (above the super boost's 120 m mark).
constexpr float kJourneyBoostFloor = 200.0f;
}  // namespace

void GameController::handleFastTravel() {
  if (Player == nullptr || !Player->HasFastTravel) return;
  RunEnvironmentSwitch* envSwitch = EnvironmentSwitch;
  if (envSwitch == nullptr) {
    // No set to travel to in this world: the journey is its boost and ends as the boost lets go.
    const bool boostOver = Player->Effects != nullptr ? (!Player->Effects->HasBoost() || Player->Effects->boostEnding)
                                                      : !Player->HasBoostEffect();
    if (boostOver) Player->EndFastTravel();
    return;
  }
  // Once the switch is under way the tunnel takes over from the journey.
  if (envSwitch->IsActive()) {
    Player->EndFastTravel();
    return;
  }
  const float travelled = Player->Effects != nullptr ? Player->Effects->FastTravelDistance : 0.0f;
  const int destination = Player->Effects != nullptr ? Player->Effects->FastTravelDestinationEnvironmentSetId : -1;
  if (DistanceTraveled > travelled - envSwitch->TunnelBufferDistance() && !envSwitch->WantsNewSet()) {
    envSwitch->RequestEnvironmentSetChange(destination);
  }
  // The companion carries the runner all the way to the tunnel: the journey's boost, counted
  // five times over, would let go a few hundred metres in, long before the tunnel is laid.
  if (Player->HasFastTravel && Player->boostDistanceLeft < kJourneyBoostFloor) Player->boostDistanceLeft = kJourneyBoostFloor;
}
