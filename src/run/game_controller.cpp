/*
 * Runs the life of a run: it picks the device tier, lays the opening track, resets the run's
 * state, and then steps controls, turns, pacing, death and the chasing pack each frame. A run
 * begins in doGameStart, which settles the tutorial flags before the track is built, since the
 * track depends on them. Update moves the run forward and LateUpdate then adjusts the chase
 * distance from the result. RestartGame has to clear the started flag before doGameStart will set
 * up another run. Collaborators such as the player, track and audio are optional pointers, tested
 * before use.
 */
#include "run/game_controller.h"
#include "run/run_environment_switch.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <glm/geometric.hpp>

#include "common/bonus_item_proto_data.h"
#include "common/kx.h"
#include "common/safe_math.h"
#include "engine/random.h"
#include "profile/settings.h"
#include "profile/stat_tracker.h"
#include "pickups/bonus_item.h"
#include "run/balance_data.h"
#include "run/balance_keys.h"
#include "run/game_input.h"
#include "run/game_player.h"
#include "run/runner_effects.h"
#include "run/run_audio.h"
#include "run/run_camera.h"
#include "run/run_chasers.h"
#include "run/run_formulas.h"
#include "run/run_hud.h"
#include "run/run_piece.h"
#include "run/run_profile.h"
#include "run/run_seed.h"
#include "run/run_track.h"

GameController* GameController::SharedInstance = nullptr;
int GameController::userSelectedQuality = -1;
std::vector<GameController::OnPlayerTurnHandler> GameController::onPlayerTurnEvent;

namespace {

constexpr int kBonusItemTypeCount = 16;
constexpr int kCountdownBeep = 14;
constexpr float kCountdownSeconds = 3.0f;
constexpr float kInvulnerableBoostDistance = 1000000000.0f;

struct DeviceTier {
  DeviceGeneration generation;
  float alphaCull, showCull, budget;
};

// How far ahead the track is shown and how much of it may be built, by device tier.
constexpr DeviceTier kDeviceTiers[] = {
    {DeviceGeneration::LowEnd, 1.0f, 1.0f, 1.0f},
    {DeviceGeneration::MedEnd, 1.0f, 1.25f, 1.25f},
    {DeviceGeneration::HighEnd, 0.5f, 2.0f, 2.0f},
};

// Environment sets outside 1 to 4 report found as false; the segment returned with it is only a
// filler, and the caller then queues no opening.
RunSegment OpeningSegmentFor(int environmentSetId, bool& found) {
  found = true;
  switch (environmentSetId) {
    case 1: return RunSegment::FHIntro;
    case 2: return RunSegment::DFIntro;
    case 3: return RunSegment::AMBIntro;
    case 4: return RunSegment::CVIntro;
    default: found = false; return RunSegment::FHIntro;
  }
}

int ClampedQuality(int stored) { return (stored < -1 || stored > 2) ? -1 : stored; }

}  // namespace

GameController::GameController() {
  SharedInstance = this;
  collectedBonusItemPerRun.assign(kBonusItemTypeCount, 0);
  // The callback captures this controller, so the destructor has to unregister it before the
  // object goes away.
  bonusItemPickupListener_ =
      BonusItem::RegisterForOnBonusItemPickup([this](BonusItemType type) { onBonusItemCollected(type); });
}

GameController::~GameController() {
  BonusItem::UnRegisterForOnBonusItemPickupEvent(bonusItemPickupListener_);
  // A newer controller may have taken over the shared pointer; only the current holder clears it.
  if (SharedInstance == this) SharedInstance = nullptr;
}

// ---------------------------------------------------------------- creation and device tier

void GameController::Awake() {
  SharedInstance = this;
  // A stored tier outside the known ones counts as not chosen, so detection runs.
  userSelectedQuality = ClampedQuality(Prefs != nullptr ? Prefs->GetInt("UserSetQuality", -1) : -1);
  // Unsupported doubles as the mark for "not worked out yet", so setting it forces the next call
  // to choose a tier. The stored quality must already be loaded, because it takes precedence over
  // detection.
  deviceGeneration = DeviceGeneration::Unsupported;
  GetDeviceGeneration();
  UpdateTrackPieceParams();
  showEnvHud = Prefs != nullptr ? Prefs->GetInt("showEnvHud", 1) : 1;
  SeedRandomGenerator();
  abilityTutorialPlayed = Prefs != nullptr && Prefs->GetInt("abilityTutorialPlayedInt", 0) == 1;
  utilityTutorialPlayed = Prefs != nullptr && Prefs->GetInt("utilityTutorialPlayedInt", 0) == 1;
}

void GameController::SeedRandomGenerator() {
  // A seed the invocation chose has already seeded the source: the same seed plays the same run.
  if (SeedFromDevice) {
    Seed = RunSeed::FromAccelerometer(StartUpAccelerationX, RunSeed::CurrentTimeTicks());
    engine::GameRandom::Shared().Seed(static_cast<std::uint32_t>(Seed));
  }
  // The profile receives the seed in both cases, whether it was drawn here or chosen beforehand.
  if (Profile != nullptr) Profile->SetRandomSeed(Seed);
}

// The answer is cached after the first call. A quality of 0 to 2 decides the tier directly;
// otherwise the device's properties do, and the result is written back to userSelectedQuality in
// memory without being saved to the preferences.
DeviceGeneration GameController::GetDeviceGeneration() {
  if (deviceGeneration != DeviceGeneration::Unsupported) return deviceGeneration;
  static constexpr DeviceGeneration kByQuality[] = {DeviceGeneration::LowEnd, DeviceGeneration::MedEnd,
                                                    DeviceGeneration::HighEnd};
  if (userSelectedQuality >= 0 && userSelectedQuality <= 2) {
    deviceGeneration = kByQuality[userSelectedQuality];
    return deviceGeneration;
  }
  std::string model = Device.model;
  // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
  // char can hold for non-ASCII letters.
  std::transform(model.begin(), model.end(), model.begin(), [](unsigned char c) { return std::tolower(c); });
  // The model match comes before the core count, so a matching device with four cores still gets
  // the middle tier. The memory test is reached only when neither applies.
  if (model.find("nexus 7") != std::string::npos) {
    deviceGeneration = DeviceGeneration::MedEnd;
  } else if (Device.processorCount == 4) {
    deviceGeneration = DeviceGeneration::HighEnd;
  } else if (Device.memoryMegabytes < 768) {
    deviceGeneration = DeviceGeneration::LowEnd;
  } else {
    deviceGeneration = DeviceGeneration::MedEnd;
  }
  userSelectedQuality = deviceGeneration == DeviceGeneration::LowEnd   ? 0
                        : deviceGeneration == DeviceGeneration::MedEnd ? 1
                                                                       : 2;
  return deviceGeneration;
}

bool GameController::SetUserDevicegenerationFromSaveID(int quality) {
  // A value out of range is refused before anything changes, so neither the choice in memory nor
  // the stored one is touched.
  if (quality < 0 || quality > 2) {
    KX::WARN("Graphics quality {0} is not low, medium or high; keeping {1}", quality, userSelectedQuality);
    return false;
  }
  userSelectedQuality = quality;
  if (Prefs != nullptr) {
    Prefs->SetInt("UserSetQuality", quality);
    Prefs->Save();
  }
  return true;
}

void GameController::UpdateTrackPieceParams() { ApplyDeviceTier(GetDeviceGeneration()); }

void GameController::ApplyDeviceTier(DeviceGeneration generation) {
  // The scaled values are always computed from the unscaled base fields, so applying a tier
  // repeatedly does not compound. A generation missing from the table keeps the base values. For
  // MedEnd, a base of 1000 vertices becomes 1250.
  _alphaCullDistance = AlphaCullDistance;
  _showCullDistance = ShowCullDistance;
  _pieceMaxVerts = PieceMaxVerts;
  _pieceMaxTris = PieceMaxTris;
  for (const auto& tier : kDeviceTiers) {
    if (tier.generation != generation) continue;
    _alphaCullDistance = AlphaCullDistance * tier.alphaCull;
    _showCullDistance = ShowCullDistance * tier.showCull;
    _pieceMaxVerts = SafeMath::TruncateToInt(static_cast<float>(PieceMaxVerts) * tier.budget);
    _pieceMaxTris = SafeMath::TruncateToInt(static_cast<float>(PieceMaxTris) * tier.budget);
  }
  if (Player != nullptr) {
    const float factor = generation == DeviceGeneration::HighEnd  ? 2.0f
                         : generation == DeviceGeneration::MedEnd ? 1.25f
                                                                  : 1.0f;
    Player->_pieceDistanceToAdd = Player->PieceDistanceToAdd * factor;
  }
}

void GameController::EnsureBonusSettings() {
  // This can be called at any time and does nothing once the settings are found. They may still be
  // null afterwards, so callers test the pointer or bring their own defaults.
  if (BonusSettings == nullptr) BonusSettings = BonusItemProtoData::SharedInstance;
}

// ---------------------------------------------------------------- run set-up

void GameController::OnCurrentEnvironmentReady() {
  TutorialID = TutorialLesson::None;
  TutorialSegmentID = 0;
  if (Player != nullptr) {
    // The player keeps reporting piece changes to this controller through the captured pointer, so
    // the controller must still exist whenever the callback fires.
    Player->RegisterForOnTrackPieceChange([this](RunPiece* previous, RunPiece* current) { OnTrackChange(previous, current); });
  }
  ResetLevelInformation();
  CreateInitialTrack();
}

void GameController::ResetLevelInformation() {
  DistanceRemainder = DistanceTraveled = realDist = 0.0f;
  DistanceTraveledSinceLastTurnSection = DistanceTraveledPreviousFrame = 0.0f;
  SetDifficultyDistanceTraveled(0.0f);
  StumblesThisRun = ResurrectsThisRun = HeadStartsThisRun = 0;
  EndGameDelayTime = 0.0f;
  collectedBonusItemPerRun.assign(kBonusItemTypeCount, 0);
  if (Chasers != nullptr) Chasers->Reset();
  EnemyFollowDistance = 7.5f;
  IsResurrecting = false;
  TimeSinceResurrectStart = 0.0f;
  IsIntroScene = true;
  ResurrectionCost = 1;
  // Tutorial overrides belong to the tutorial; the next run picks its state afresh.
  currentBalanceState = nullptr;
  if (Track != nullptr) Track->SetFastTurnSection(false);
  if (Player != nullptr) {
    Player->Reset();
    Player->doSetVisibility(true);
    Player->SetDirection(glm::vec3(0.0f, 0.0f, 1.0f));
    // The profile's speeds are applied after the player's Reset, so they have the last word.
    // Without a profile the player's own values are used.
    Player->SetPlayerVelocity(Profile != nullptr ? Profile->GetMinSpeed() : Player->minSpeed);
    Player->_MaxRunVelocity = Profile != nullptr ? Profile->GetMaxSpeed() : Player->_MaxRunVelocity;
    Player->CoinCountForBonusThreshold =
        Profile != nullptr ? SafeMath::TruncateToInt(Profile->GetCoinMeterFillCount()) : Player->CoinCountForBonusThreshold;
    if (Player->Effects != nullptr) Player->Effects->Meter.CoinCountForBonusThreshold = Player->CoinCountForBonusThreshold;
  }
  if (EnvironmentSwitch != nullptr) EnvironmentSwitch->Reset();
  // Pacing is evaluated last, once the distances are back at zero and the balance state is
  // cleared, so it works from the new run's figures.
  doHandlePacing();
}

RunPiece* GameController::CreateTrackRoot(PieceType pieceType) {
  if (Track == nullptr) return nullptr;
  return Track->CreateTrackRoot(pieceType);
}

void GameController::AttachQueuedPieces() {
  if (Track == nullptr || trackRoot == nullptr) return;
  // The count is taken once before the loop, so anything queued while pieces are being attached
  // does not prolong it.
  const std::size_t count = Track->QueuedPiecesToAdd().size();
  for (std::size_t i = 0; i < count; ++i) {
    RunPiece* last = trackRoot;
    // The walk to the tail is repeated for each piece because the chain may have grown. The guard
    // ends it after 4096 links, so a chain that loops back on itself cannot hang the game.
    for (int guard = 0; last->NextTrackPiece() != nullptr && guard < 4096; ++guard) last = last->NextTrackPiece();
    Track->AttachRandomPiece(last, 0);
    OnTrackPiecesAttached(last->NextTrackPiece());
  }
}

void GameController::CreateInitialTrack() {
  // An existing root makes this a no-op, so a caller that wants a new track must call DeSpawnTrack
  // first.
  if (trackRoot != nullptr || Track == nullptr) return;
  // The track built when the environment is ready is only the menu's: a run lays its own,
  // so the line names each run's track once.
  if (IsGameStarted) KX::LOG("Track Root Set");
  trackRoot = CreateTrackRoot(PieceType::kTPStraightFlatIntro);
  if (trackRoot == nullptr) return;
  // Segments already queued, or a debug segment, take the place of the usual opening. Otherwise a
  // tutorial run queues its first lesson and a normal run the intro of its environment set.
  if (Track->QueuedPiecesToAdd().empty() && !Track->HasDebugSegment()) {
    if (!IsTutorialMode) {
      bool found = false;
      const RunSegment segment = OpeningSegmentFor(Track->CurrentEnvironmentSetId(), found);
      if (found) Track->QueueSegmentWithType(segment);
    } else {
      ShowNextTutorial();
    }
  }
  AttachQueuedPieces();
  if (IsTutorialMode) trackRoot->SetTutorialPiece(true);
}

void GameController::DeSpawnTrack() {
  if (Track != nullptr) Track->DeSpawnTrack();
  // These pointers refer to pieces of the track just removed. Clearing the root also allows
  // CreateInitialTrack to build again, and clearing the last turn stops a new piece at a reused
  // address from looking already turned.
  trackRoot = nullptr;
  LastTurnPiece = nullptr;
  lastTutorialPiece = nullptr;
  // The junction the new-location sign stood for went with the track; left set, it would
  // keep the balloon tutorial from ever starting.
  envChangeSignAvailable = false;
}

void GameController::RestartGame() {
  TimeSinceGameStart = 0.0f;
  // A negative value means the acceleration has not been read yet; HandleControls fetches it again
  // when it next needs it.
  cachedAccel = -1.0f;
  if (Player != nullptr) Player->ClearOldPieces();
  DeSpawnTrack();
  if (Stats != nullptr) Stats->ClearRunData();
  if (MainCamera != nullptr) MainCamera->Reset();
  IsGameStarted = IsGameOver = false;
  AutoRestart = false;
  IsInCountdown = false;
  IsPaused = false;
}

void GameController::doGameStart() {
  TimeScale = 1.0f;
  TutorialID = TutorialLesson::None;
  cachedAccel = -1.0f;
  abilityTutorialOn = utilityTutorialOn = false;
  // During a run the call ends here: the time scale, tutorial lesson, cached acceleration and two
  // tutorial flags above are reset, but the track and the distances stay as they are.
  if (IsGameStarted) return;
  if (MainCamera != nullptr) MainCamera->SetEnabled(true);
  ResetLevelInformation();
  IsHandlingEndGame = false;
  if (Stats != nullptr) Stats->ClearRunData();
  gameState = GameState::IN_RUN;
  if (Prefs != nullptr) Prefs->SetInt("AdsOff", 1);
  IsGameStarted = true;
  TimeSinceGameStart = 0.0f;
  canShowNextTutorialStep = true;

  tutorialEnvOn = tutorialBalloonOn = didShowBalloonTilt = false;
  balloonTutorialDelay_ = -1.0f;
  IsTutorialMode = false;
  if (!tutorialOffTicked && StoredShowTutorial() != 2) IsTutorialMode = forceTutorialEnvOn = forceTutorialBalloon = true;
  // A debug segment turns the tutorial off, and so does any environment set other than 1 below. A
  // missing track counts as set 1.
  if (Track != nullptr && Track->HasDebugSegment()) IsTutorialMode = false;
  const int setId = Track != nullptr ? Track->CurrentEnvironmentSetId() : 1;
  if (setId == 1 && IsTutorialMode) {
    TimeScale = 1.0f;
    tutorialPowerUsed = kestorPowerUsed = monkeyTutorialFailed = false;
  }
  if (setId != 1) IsTutorialMode = forceTutorialEnvOn = tutorialBalloonOn = false;
  tutorialLessonsShown.clear();

  // The track built for the menu has to go before the run's own is laid, and the queue is emptied
  // so that leftovers do not replace the opening segment. The tutorial mode must be final by now,
  // because CreateInitialTrack reads it.
  if (Player != nullptr) Player->ClearOldPieces();
  DeSpawnTrack();
  if (Track != nullptr) Track->QueuedPiecesToAdd().clear();
  TutorialSegmentID = 0;
  CreateInitialTrack();

  EnsureBonusSettings();
  if (BonusSettings != nullptr && Profile != nullptr) {
    BonusSettings->DistanceToChangeDoubleCoins = Profile->DistanceToChangeDoubleCoins();
    BonusSettings->DistanceToChangeTripleCoins = Profile->DistanceToChangeTripleCoins();
  }
  if (Audio != nullptr) Audio->ResumeGameMusic(0.5f);
  startingSetPieceOn = true;
  StatTracker::Reset();
  StatTracker::Begin(TimeNow);
  powerDriver.OnRunStart();
  PowersUsedThisRun = 0;
  if (onRunStarted) onRunStarted();
  // The run's effects started afresh above; the debug runner then boosts for ever.
  Invulnerable = Settings::GetBool("invulnerable", false);
  if (Invulnerable && Player != nullptr) Player->StartBoost(kInvulnerableBoostDistance);
  ShowRunStartFastTravel();
  LogStartingEnvironment();
}

void GameController::MenusEntered() {
  gameState = GameState::IN_MENUS;
  if (MainCamera != nullptr) MainCamera->SetEnabled(false);
}

// ---------------------------------------------------------------- the frame

void GameController::Update(const RunFrameTime& time) {
  const float dt = time.dt;
  TimeNow += dt;
  // The countdown uses unscaled time, so it runs even while the time scale is zero. It ends the
  // frame here, which holds back the controls, distance and death handling; only TimeNow has moved
  // on.
  if (IsInCountdown) {
    doHandleCountDown(time.unscaledDt);
    needSetTrackVisibility = true;
    return;
  }
  if (IsPaused) return;
  if (IsGameStarted) {
    TimeSinceGameStart += dt;
    TimeSinceLastPause += dt;
    TimeSinceLastCoin += dt;
  }
  // Controls are stepped in every unpaused frame, including those before the run has started.
  HandleControls(dt);
  if (IsIntroScene && !(MainCamera != nullptr && MainCamera->IsHolding()) && TimeSinceGameStart > 0.1f) {
    IsIntroScene = false;
  }
  if (TimeSinceGameStart > 5.0f && startingSetPieceOn && Player != nullptr && !Player->IsDead) {
    startingSetPieceOn = false;
  }
  if (IsGameStarted) {
    if (Player != nullptr) Player->Hold = false;
    // JustTurned stays set for about a quarter of a second after a turn. The chase distance reads
    // it in LateUpdate, so the turn still counts there for several frames.
    if (InputController != nullptr && InputController->JustTurned) {
      InputController->TimeSinceLastTurn += dt;
      if (InputController->TimeSinceLastTurn > 0.25f) InputController->JustTurned = false;
    }
    // Waiting jumps, slides and turns are tried before the distance is computed, so a turn
    // accepted in this frame already affects it.
    doHandleDelayedJumping();
    doHandleDelayedSliding();
    doHandleDelayedTurning();
    StepBalloonTutorialDelay(dt);
    if (Player != nullptr && !Player->IsDead) {
      doComputeDistanceTraveled(dt, time.smoothDt);
      doHandlePacing();
    }
  }
  if (Player != nullptr && Player->IsDead && !IsGameOver) {
    // Death takes two stages: with no delay running doEndGame is called, and a positive delay is
    // counted down on the following frames. The frame that uses it up sets IsGameOver, and the
    // check below then handles the end within the same frame.
    if (EndGameDelayTime > 0.0f) {
      EndGameDelayTime -= dt;
      // Reaching zero is enough: at a step that lands exactly on it the delay would re-arm for ever.
      if (EndGameDelayTime <= 0.0f) IsGameOver = true;
    } else if (!IsTutorialMode) {
      doEndGame(0.1f, false);
    } else {
      doEndGame(TutorialDeathDelay(), true);
    }
  }
  if (IsGameOver && !IsHandlingEndGame) doHandleEndGame();
  // A spent power is lost through the driver: the meter empties, the stumble hook does not fire.
  powerDriver.Step(time.unscaledDt);
}

void GameController::LateUpdate(const RunFrameTime& time) {
  // This is cleared even when paused, so a visibility request made in Update lasts no longer than
  // its own frame.
  needSetTrackVisibility = false;
  if (IsPaused || !IsGameStarted) return;
  StepChaseDistance(time.dt);
}

void GameController::StepChaseDistance(float dt) {
  if (Player == nullptr) return;
  RunFormulas::ChaseInputs in;
  in.stumbleKillTimer = Player->StumbleKillTimer;
  in.deathByMonkeyTime = Player->DeathByMonkeyTime;
  in.inCatacombs = Player->IsInCatacombs;
  in.sliding = Player->IsSliding;
  in.justTurned = InputController != nullptr && InputController->JustTurned;
  in.boosting = Player->HasBoostEffect() || Player->HasSuperBoost || Player->IsOnBalloon;
  in.eaten = Player->IsDead && Player->DeathType == DeathTypes::Eaten;
  // The follow distance is updated even without chasers and is stepped from its previous value, so
  // it has to run once per frame with that frame's dt.
  EnemyFollowDistance = RunFormulas::StepFollowDistance(EnemyFollowDistance, RunFormulas::ChaseTargetDistance(in), dt);
  if (Chasers == nullptr) return;
  // The pack waits at the start line (the origin) and our track leaves it toward +z: it flies
  // in at once and runs behind the runner as soon as the runner is its follow distance past
  // the line, not only after ten seconds.
  const float pastStartLine = Player->position.z;
  if (!Chasers->HasFlownIn()) {
    // With a follow distance of 7.5 the threshold is -4.5, so a runner standing at the origin
    // already passes it. The return means Step is called on a later frame at the earliest.
    if (pastStartLine > EnemyFollowDistance - 12.0f) Chasers->FlyIn();
    return;
  }
  // The ten-second alternative keeps the pack moving when turns have taken the runner back to a
  // small or negative z.
  if (!Player->IsFalling && (pastStartLine > EnemyFollowDistance || TimeSinceGameStart > 10.0f)) {
    Chasers->Step(EnemyFollowDistance, dt);
  }
}

// ---------------------------------------------------------------- controls and delayed actions

void GameController::HandleControls(float dt) {
  if (Player == nullptr || InputController == nullptr) return;
  const bool flyMode = IsIntroScene || (MainCamera != nullptr && MainCamera->InFlyMode());
  const float target = InputController->update(flyMode);
  Player->PreviousPlayerXOffset = Player->PlayerXOffset;
  if (Player->IsStumbling) {
    Player->PlayerXOffset = target;
  } else {
    // The offset closes a share of the gap each frame: a dt of 0.02 covers 10 percent. The clamp
    // reaches 1 at 0.2 seconds, so a long frame lands on the target instead of overshooting. A
    // stumbling runner takes the target at once.
    Player->PlayerXOffset += (target - Player->PlayerXOffset) * std::clamp(dt * 5.0f, 0.0f, 1.0f);
  }

  velocityMagnitude = Player->getRunVelocity();
  maxRunVelocity = Player->getModfiedMaxRunVelocity();
  // A maximum of zero counts as full speed, which avoids the division.
  velocityPercent = maxRunVelocity > 0.0f ? velocityMagnitude / maxRunVelocity : 1.0f;
  const bool boosting = Player->HasBoostEffect();
  const bool onZip = Player->OnTrackPiece != nullptr && Player->OnTrackPiece->IsZipLine();
  EnsureBonusSettings();
  const float boostAcceleration = BonusSettings != nullptr ? BonusSettings->BoostAcceleration : 150.0f;

  float force = 0.0f;
  // Above the maximum the runner is braked gently, at -1.5 with the default boost acceleration of
  // 150. An excess below 0.1 is left alone so the speed does not flutter around the limit. An
  // ordinary boost skips this branch, since it is meant to exceed the maximum.
  if (velocityMagnitude > maxRunVelocity && (!boosting || Invulnerable) && Player->OnTrackPiece != nullptr && !onZip) {
    if (velocityMagnitude - maxRunVelocity < 0.1f) return;
    Player->doApplyForcef(boostAcceleration * -0.01f);
    return;
  }
  if (velocityMagnitude >= maxRunVelocity && !boosting) return;
  float bands[4] = {30.0f, 10.0f, 1.5f, 0.75f};
  if (Profile != nullptr) Profile->GetAccelBands(bands, Player->IsOnBalloon);
  // The profile's acceleration is read once and kept until a start or restart sets the cache back
  // to a negative value.
  if (cachedAccel < 0.0f) cachedAccel = Profile != nullptr ? Profile->GetAcceleration() : 1.0f;
  force = RunFormulas::AccelerationForPercent(velocityPercent, bands) * cachedAccel;
  if (boosting) {
    const float slowDown = BonusSettings != nullptr ? BonusSettings->BoostStartSlowDownDistance : 50.0f;
    // A boost pushes at full strength until its last stretch, 50 by default. From there it brakes
    // while the runner is faster than before the boost, and falls back to the normal acceleration
    // once that speed is reached.
    if (Player->boostDistanceLeft > slowDown) {
      force = boostAcceleration;
    } else if (velocityMagnitude > Player->SpeedBeforeBoost()) {
      force = boostAcceleration * -0.01f;
    }
  }
  // The scale applies to normal and boost forces alike: a boost of 150 becomes 15, and a super
  // boost raises that back to 150. The braking branch above returns earlier and is not scaled.
  force *= 0.1f;
  if (Player->HasSuperBoost) force *= 10.0f;
  // At a time scale of 0.1 or less no force is applied, so the runner gains no speed while the
  // game is almost frozen.
  if (TimeScale <= 0.1f) force = 0.0f;
  EvalForceMag = force;
  Player->doApplyForcef(force);
}

void GameController::doHandleDelayedJumping() {
  if (Player == nullptr || InputController == nullptr || !InputController->ShouldJump || Player->IsDead) return;
  // A refused jump leaves the request set, so it is tried again on the next frame. The flag and
  // its timer are cleared only once the jump has been accepted.
  if (!Player->Jump(0.0f)) return;
  RunPiece* piece = Player->OnTrackPiece;
  const bool obstacleAhead = piece != nullptr && (piece->IsObstacle() || (piece->NextTrackPiece() != nullptr &&
                                                                          piece->NextTrackPiece()->IsObstacle()));
  if (obstacleAhead && Chasers != nullptr) {
    const auto lead = Chasers->LeadPosition();
    const float speed = Player->getRunVelocity();
    // Without a pack or without speed there is nobody to jump along.
    if (lead && speed > 0.0f) {
      const glm::vec2 a(Player->currentPosition.x, Player->currentPosition.y);
      const glm::vec2 b(lead->x, lead->y);
      Chasers->Jump(glm::length(a - b) / speed);
    }
  }
  InputController->ShouldJump = false;
  InputController->TimeSinceShouldJump = 0.0f;
}

void GameController::doHandleDelayedSliding() {
  if (Player == nullptr || InputController == nullptr || !InputController->ShouldSlide || Player->IsDead) return;
  // As with jumping, a slide that cannot start yet stays requested.
  if (!Player->Slide(false)) return;
  InputController->ShouldSlide = false;
  InputController->TimeSinceShouldSlide = 0.0f;
}

void GameController::doHandleDelayedTurning() {
  if (Player == nullptr || InputController == nullptr || Player->IsDead) return;
  RunPiece* piece = Player->OnTrackPiece;
  // A balloon ride passes this test on pieces that are not turns, because a failing ride has to be
  // dropped from whichever piece it is over. The second IsTurn test then stops those pieces from
  // reaching the turn code.
  if (piece == nullptr || (!piece->IsTurn() && !Player->IsOnBalloon)) return;
  // A failing ride drops onto the fall piece laid on this piece's other branch.
  if (Player->DidBalloonFail && Player->IsOnBalloon) {
    Player->DidBalloonFail = false;
    Player->balloonFall();
  }
  if (!piece->IsTurn()) return;
  bool turn = false;
  bool left = false;
  // A vulnerable runner turns only on request and only where the piece allows it; left is tested
  // first and wins if both are requested. An invincible runner is steered automatically, with a
  // random side at junctions.
  if (!Player->IsInvicible()) {
    if (InputController->ShouldTurnLeft() && piece->CanTurnLeft()) {
      turn = left = true;
    } else if (InputController->ShouldTurnRight() && piece->CanTurnRight()) {
      turn = true;
    }
  } else if (LastTurnPiece != piece) {
    if (piece->IsJunction()) {
      left = engine::GameRandom::Shared().Range(0, 2) == 0;
      turn = true;
    } else if (piece->CanTurnLeft()) {
      turn = left = true;
    } else if (piece->CanTurnRight()) {
      turn = true;
    }
  }
  if (!turn) return;
  if (left) {
    Player->doTurnLeft();
  } else {
    Player->doTurnRight();
  }
  InputController->JustTurned = true;
  InputController->TimeSinceLastTurn = 0.0f;
  // Both requests are dropped after a turn, so a leftover one cannot trigger a second turn on this
  // piece or the next.
  InputController->SetShouldTurnLeft(false);
  InputController->SetShouldTurnRight(false);
  LastTurnPiece = piece;
  // The handlers are called from a copy, so one that registers or removes handlers does not
  // invalidate the loop.
  const auto handlers = onPlayerTurnEvent;
  for (const auto& handler : handlers) handler(left);
}
