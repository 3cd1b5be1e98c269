/*
 * Decides each frame what a run offers the runner: which lesson, hint or side tutorial appears,
 * whether bonus items and richer coins may spawn, and which balance state tunes the track. The
 * pacing step runs the side lessons first and then either the main tutorial or the normal pacing.
 * A lesson asks the HUD for a panel, the hint fade shows and hides it on its own clock, and once
 * it is hidden the lesson looks for the piece where the swipe hint belongs. These steps share the
 * current panel, the last piece found and the flag that lets the next lesson start.
 */
#include <algorithm>

#include "common/bonus_item_proto_data.h"
#include "common/kx.h"
#include "pickups/bonus_buttons.h"
#include "common/safe_math.h"
#include "profile/settings.h"
#include "run/balance_data.h"
#include "run/balance_keys.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_camera.h"
#include "run/run_hud.h"
#include "run/run_piece.h"
#include "run/run_track.h"

RunPiece* GameController::FindAhead(RunPiece* root, float distance, PieceType type) const {
  if (Player == nullptr) return nullptr;
  return Player->FindNearestPieceOfTypeWithInDistance(root, distance, type);
}

void GameController::TutorialMessage(const char* key) {
  if (Hud != nullptr) Hud->ShowTutorialMessage(key, TutorialMessageType::SUCESS);
}

// Restarts the fade clock and zeroes the alpha, so StepHintFade brings the panel in from nothing.
// It also reopens the gate that ShowNextTutorial closed, even for a null panel, so a lesson
// without a panel does not block the one after it.
void GameController::ShowTutorialPanel(TutorialPanel* panel, float delay) {
  TimeSinceTutorialEndedDelay = delay;
  tutorialObjectShowing = panel;
  if (panel != nullptr) panel->alpha = 0.0f;
  TimeSinceTutorialEnded = 0.0f;
  canShowNextTutorialStep = true;
}

// ---------------------------------------------------------------- the pacing step

void GameController::doHandlePacing() {
  if (tutorialBalloonOn) doHandlePacingTutorialBalloon();
  if (!abilityTutorialPlayed) doHandlePacingTutorialAbility();
  if (!utilityTutorialPlayed) doHandlePacingTutorialUtility();
  // The early return keeps bonus gating, balance states and fast travel out of the main tutorial,
  // where the lessons control those settings themselves.
  if (IsTutorialMode) {
    doHandlePacingTutorial();
    return;
  }
  if (envChangeSignAvailable && Player != nullptr && !Player->IsOnBalloon && showEnvHud == 1) ShowNewLocationHint();
  EnsureBonusSettings();
  if (BonusSettings != nullptr) {
    // Without a player no bonus items are allowed; with one, enough time must have passed since
    // the last powerup.
    BonusSettings->AllowBonusItems =
        Player != nullptr && Player->TimeSinceLastPowerup >= BonusSettings->MaxTimeBetweenBonusItems;
    BonusSettings->AllowDoubleCoins = DistanceTraveled >= BonusSettings->DistanceToChangeDoubleCoins;
    BonusSettings->AllowTripleCoins = DistanceTraveled >= BonusSettings->DistanceToChangeTripleCoins;
  }
  StepBalanceState();
  if (Player != nullptr && Player->HasFastTravel) handleFastTravel();
}

// Looks up the state for the difficulty distance in the current environment's table and applies it
// only when it differs from the one in force. States are compared by address, so an equal row in
// another table still counts as a change, and clearing currentBalanceState forces a fresh apply. A
// negative index leaves the tuning as it is.
void GameController::StepBalanceState() {
  const std::string code = Track != nullptr ? Track->CurrentEnvironmentSetCode() : std::string();
  const BalanceData& table = BalanceData::Current(code);
  const int index = table.StateIndexFor(diffDistTraveled);
  if (index < 0) return;
  const BalanceState& state = table.BalanceInfo[static_cast<std::size_t>(index)];
  if (&state == currentBalanceState) return;
  currentBalanceState = &state;
  ApplyBalanceState(state);
}

void GameController::ShowNewLocationHint() {
  const RunPiece* junction = FindAhead(lastTutorialPiece, 46.0f, PieceType::kTPEnvSetJunction);
  if (junction == nullptr) return;
  // The hint is used up as soon as a junction is found, before the HUD is checked, so it is spent
  // even when there is no HUD to draw it.
  showEnvHud = 0;
  if (Prefs != nullptr) Prefs->SetInt("showEnvHud", 0);
  envChangeSignAvailable = false;
  if (Hud == nullptr) return;
  // The arrow points down the branch the junction's sign sends to the tunnel; a junction
  // without a sign leaves it as it was drawn.
  const int side = junction->TunnelBranchSide();
  if (side != 0) Hud->SetEnvChangeArrow(side > 0 ? 90.0f : -90.0f);
  Hud->ShowEnvChangeHud("Tut_NewLocation");
}

// ---------------------------------------------------------------- ability and utility tutorials

bool GameController::CanShowSideTutorial(bool utility) const {
  // True only when a HUD exists, which is why both callers use Hud afterwards without a check of
  // their own.
  if (IsTutorialMode || Hud == nullptr || DistanceTraveled < 5.0f) return false;
  if (MainCamera != nullptr && MainCamera->IsHolding()) return false;
  const BonusButtons* bar = Hud->BonusBarButtons();
  if (bar == nullptr || !Hud->TutorialButtonVisible(utility)) return false;
  return utility ? bar->CanShowConsumables() : bar->CanShowModifiers();
}

void GameController::doHandlePacingTutorialAbility() {
  if (abilityTutorialOn || !CanShowSideTutorial(false)) return;
  abilityTutorialOn = true;
  Hud->EnableAllCountLabels(false);
  Hud->ShowAbilityTutorial(false);
}

void GameController::doHandlePacingTutorialUtility() {
  // The utility tutorial waits while the ability one is on. The ability step also runs first in
  // the frame, so it wins when both become possible together.
  if (utilityTutorialOn || abilityTutorialOn || !CanShowSideTutorial(true)) return;
  utilityTutorialOn = true;
  Hud->EnableAllCountLabels(false);
  Hud->ShowAbilityTutorial(true);
}

void GameController::ApplyBalanceState(const BalanceState& state) {
  EnsureBonusSettings();
  if (BonusSettings != nullptr) {
    // Exists only to give the BalanceKeys template the builder member names it needs; no object of
    // it is created here.
    struct NoBuilder {
      bool AllowTurns, AllowObstacles, AllowTurnAfterObstacle;
      float MinDistanceBetweenTurns, MaxDistanceBetweenTurns, MinDistanceBetweenObstacles,
          MaxDistanceBetweenObstacles, MinDistanceAfterTurnForObstacle, DistanceToTurnSection, DoubleObstaclePercent;
      int MaxTrackPieceDifficulty;
    };
    // The builder's half goes through the track; only the bonus settings are written here.
    for (const auto& key : BalanceKeys<NoBuilder>()) {
      if (key.bonusBool == nullptr && key.bonusFloat == nullptr && key.bonusInt == nullptr) continue;
      const BalanceParameter* parameter = state.Find(key.key);
      // A key the state does not list keeps its present value, so settings from the previous state
      // carry over.
      if (parameter == nullptr) continue;
      if (key.bonusBool) BonusSettings->*key.bonusBool = parameter->BoolValue;
      if (key.bonusFloat) BonusSettings->*key.bonusFloat = parameter->Value;
      if (key.bonusInt) BonusSettings->*key.bonusInt = SafeMath::TruncateToInt(parameter->Value);
    }
  }
  if (Track != nullptr) Track->ApplyBalance(state);
}

// ---------------------------------------------------------------- the tutorial

void GameController::doHandlePacingTutorial() {
  // Works in three stages: off a tutorial piece it moves to the next lesson, on one without a
  // panel it asks for the lesson's panel, and once that panel is hidden it watches for the place
  // to show the gesture.
  if (IsIntroScene || Player == nullptr || Player->OnTrackPiece == nullptr) return;
  if (!Player->OnTrackPiece->IsTutorialPiece()) {
    // A failed meter check leaves the lesson at MeterCheck; this test stops later frames from
    // stepping past it.
    if (TutorialID != TutorialLesson::MeterCheck) ShowNextTutorial();
    return;
  }
  if (Hud == nullptr || Hud->TutorialLabelVisible()) return;
  if (tutorialObjectShowing == nullptr) {
    TutorialPanel* panel = nullptr;
    float delay = 0.0f;
    switch (TutorialID) {
      case TutorialLesson::Jump:
        KX::LOG("showing jump tutorial ......");
        delay = 2.0f;
        panel = Hud->ShowJumpInstruction();
        break;
      case TutorialLesson::Kestor: panel = Hud->ShowKestorInstruction(); break;
      case TutorialLesson::Turn: panel = Hud->ShowTurnInstruction(); break;
      case TutorialLesson::Slide: panel = Hud->ShowSlideInstruction(); break;
      case TutorialLesson::Avoid:
        // A fixed starting value for the distance counted below; the swipe windows there are
        // measured on the same scale.
        monkeyTrackDisntace = 681.0f;
        panel = Hud->ShowAvoidInstruction();
        break;
      case TutorialLesson::Tilt:
        EnsureBonusSettings();
        if (BonusSettings != nullptr) BonusSettings->AllowCoins = true;
        panel = Hud->ShowTiltInstruction(false);
        break;
      case TutorialLesson::Meter: panel = Hud->ShowMeterInstruction(); break;
      default: break;
    }
    ShowTutorialPanel(panel, delay);
    return;
  }
  if (tutorialObjectShowing->visible) return;
  switch (TutorialID) {
    case TutorialLesson::Jump: {
      // The alternatives are tried in order and the first hit wins. The result becomes the start
      // of the next search, and a miss resets that start to null.
      RunPiece* found = FindAhead(lastTutorialPiece, 5.0f, PieceType::kTPForestJumpOver);
      if (found == nullptr) found = FindAhead(lastTutorialPiece, 5.0f, PieceType::kTPForestJumpOverSlightLeft);
      if (found == nullptr) found = FindAhead(lastTutorialPiece, 5.0f, PieceType::kTPForestSmallGap);
      lastTutorialPiece = found;
      if (found != nullptr) Hud->ShowSwipeUp();
      break;
    }
    case TutorialLesson::Kestor: {
      RunPiece* gap = FindAhead(lastTutorialPiece, 14.0f, PieceType::kTPForestLargeGap);
      // Dropping the remembered piece makes the turn search just below, in this same frame, start
      // from a null root.
      if (gap != nullptr) {
        lastTutorialPiece = nullptr;
        Hud->ShowSwipeUp();
      }
      RunPiece* turn = FindAhead(lastTutorialPiece, 15.0f, PieceType::kTPForestTurnRight);
      lastTutorialPiece = turn;
      // The boost before the gap was not taken: the lesson is run again.
      if (turn != nullptr && !kestorPowerUsed) Player->Kill(DeathTypes::Unknown, 0.0f);
      break;
    }
    case TutorialLesson::Turn: {
      RunPiece* right = FindAhead(lastTutorialPiece, 5.0f, PieceType::kTPForestTurnRight);
      if (right != nullptr) {
        lastTutorialPiece = right;
        Hud->ShowSwipeRight();
      } else {
        RunPiece* left = FindAhead(lastTutorialPiece, 5.0f, PieceType::kTPForestTurnLeft);
        lastTutorialPiece = left;
        if (left != nullptr) Hud->ShowSwipeLeft();
      }
      break;
    }
    case TutorialLesson::Slide: {
      RunPiece* found = FindAhead(lastTutorialPiece, 5.0f, PieceType::kTPForestSlideUnder);
      if (found == nullptr) found = FindAhead(lastTutorialPiece, 5.0f, PieceType::kTPForestStraight);
      if (found == nullptr) found = FindAhead(lastTutorialPiece, 5.0f, PieceType::kTPForestAnimatedJumpOrSlide);
      lastTutorialPiece = found;
      if (found != nullptr) Hud->ShowSwipeDown();
      break;
    }
    case TutorialLesson::Avoid: {
      // Adds the ground covered in each step while the panel is hidden. From 681, the first window
      // opens after 17 units and closes after 22; the second, open only after a failed attempt,
      // runs from 44 to 51 units.
      monkeyTrackDisntace += Player->getRunVelocity() * Player->lastStepDt;
      const bool first = monkeyTrackDisntace > 698.0f && monkeyTrackDisntace < 703.0f;
      const bool retry = monkeyTutorialFailed && monkeyTrackDisntace > 725.0f && monkeyTrackDisntace < 732.0f;
      if (first || retry) Hud->ShowSwipeDown();
      break;
    }
    case TutorialLesson::Meter: {
      RunPiece* found = FindAhead(lastTutorialPiece, 5.0f, PieceType::kTPForestStraightShort);
      lastTutorialPiece = found;
      if (found != nullptr) Hud->StartPowerMeterFinger();
      break;
    }
    default: break;
  }
}

void GameController::ShowNextTutorial() {
  // The tutorial ends only after the last message has left the screen.
  if (TutorialID >= TutorialLesson::Done) {
    if (Hud == nullptr || !Hud->TutorialLabelVisible()) {
      endTutorial();
      // The tutorial is over; there is no next lesson to advance to.
      return;
    }
  }
  // Without this gate the lesson would advance on every frame spent off a tutorial piece. It is
  // closed at the end of this method and opened again when a panel is requested or the tutorial
  // ends.
  if (!canShowNextTutorialStep) return;
  TutorialID = NextLesson(TutorialID);
  tutorialLessonsShown.push_back(TutorialID);
  switch (TutorialID) {
    case TutorialLesson::Jump:
      if (Track != nullptr) Track->QueueSegmentWithType(RunSegment::TutorialJump);
      break;
    case TutorialLesson::Turn:
    case TutorialLesson::Slide:
    case TutorialLesson::Avoid:
    case TutorialLesson::Meter:
      // No praise within 4 seconds of a death: dying at 7 and arriving here at 10 gives 3, so the
      // message is left out.
      if (TimeNow - TimeOfDeath > 4.0f) TutorialMessage("Tut_Success");
      break;
    case TutorialLesson::MeterCheck:
      if (tutorialPowerUsed) {
        if (TimeSinceGameStart > 0.2f) {
          TutorialMessage("Tut_Success");
          // Steps past the check at once, so MeterCheck does not stay the current lesson. The
          // lesson moved to here is not added to tutorialLessonsShown.
          TutorialID = NextLesson(TutorialID);
        }
      } else {
        if (Player != nullptr) Player->Kill(DeathTypes::Unknown, 0.0f);
        if (Player != nullptr) Player->AddToPowerMeterDirectly(200.0f);
        // Leaves before the gate is closed, so the lesson sequence can still advance after the
        // restart.
        return;
      }
      break;
    default: break;
  }
  // With no panel set, the next frame on a tutorial piece requests the one for the new lesson.
  tutorialObjectShowing = nullptr;
  canShowNextTutorialStep = false;
}

void GameController::endTutorial() {
  IsTutorialMode = false;
  // The session flag and the stored 2 each make TutorialWanted false, so the tutorial stays off
  // for this session even without Prefs.
  tutorialOffTicked = true;
  tutorialObjectShowing = nullptr;
  canShowNextTutorialStep = true;
  lastTutorialPiece = nullptr;
  if (Prefs != nullptr) {
    Prefs->SetInt("ShowTutorial", 2);
    Prefs->Save();
  }
  // The run continues from 29 units, already beyond the 5 that the side tutorials require, while
  // its difficulty starts again from zero.
  DistanceTraveled = 29.0f;
  DistanceTraveledSinceLastTurnSection = 0.0f;
  SetDifficultyDistanceTraveled(0.0f);
  if (Player != nullptr) Player->ResetScoreAndCoins();
  EnsureBonusSettings();
  if (BonusSettings != nullptr) BonusSettings->AllowCoins = true;
  if (Track != nullptr) Track->SetAllowTurnsAndObstacles(true, true);
  // The lessons' tuning must not carry into the run that follows; pacing picks a state afresh.
  currentBalanceState = nullptr;
  if (TimeSinceGameStart > 3.0f) TutorialMessage("Tut_Ready");
  StartBalloonTutorialWithDelay(kBalloonTutorialDelay);
}

// Negative means nothing is waiting, so a negative delay is raised to 0 and the lesson starts on
// the next step.
void GameController::StartBalloonTutorialWithDelay(float timer) { balloonTutorialDelay_ = std::max(0.0f, timer); }

void GameController::StepBalloonTutorialDelay(float dt) {
  if (balloonTutorialDelay_ < 0.0f) return;
  balloonTutorialDelay_ -= dt;
  if (balloonTutorialDelay_ > 0.0f) return;
  // Cleared before the call so the lesson is tried once; if StartBalloonTutorial refuses, it is
  // not tried again. With 2.5 seconds and steps of 0.5, the fifth step reaches 0 and gets here.
  balloonTutorialDelay_ = -1.0f;
  StartBalloonTutorial();
}

void GameController::StartBalloonTutorial() {
  const bool finished = Prefs != nullptr && Prefs->GetInt("ShowTutorialBalloon", 0) == 2;
  // Gives way to a pending new-location hint or a panel already in use, since there is only one
  // panel slot. Without Prefs the lesson counts as unfinished.
  if (finished || tutorialBalloonOn || envChangeSignAvailable || tutorialObjectShowing != nullptr) return;
  tutorialBalloonOn = true;
  ShowTutorialPanel(Hud != nullptr ? Hud->ShowBalloonInstruction() : nullptr, 0.0f);
}

void GameController::doHandlePacingTutorialBalloon() {
  if (Player == nullptr) return;
  RunPiece* junction = FindAhead(lastTutorialPiece, 8.0f, PieceType::kTPBalloonJunction);
  lastTutorialPiece = junction;
  if (junction != nullptr && Hud != nullptr) Hud->ShowSwipeLeft();
  // The flag limits this to one request; repeating it each frame would keep resetting the panel's
  // alpha and clock.
  if (Player->OnTrackPiece != nullptr && Player->OnTrackPiece->IsBalloon() && !didShowBalloonTilt) {
    didShowBalloonTilt = true;
    ShowTutorialPanel(Hud != nullptr ? Hud->ShowTiltInstruction(true) : nullptr, 2.0f);
  }
}

// Ends the balloon lesson and stores the 2 that StartBalloonTutorial reads as finished. Outside
// the lesson it does nothing.
void GameController::ShowBalloonDamage() {
  if (!tutorialBalloonOn) return;
  tutorialBalloonOn = false;
  if (Prefs != nullptr) {
    Prefs->SetInt("ShowTutorialBalloon", 2);
    Prefs->Save();
  }
  if (Hud != nullptr) Hud->ShowTutorialMessage("Tut_SinkBalloon", TutorialMessageType::MSG);
}

void GameController::StepHintFade(float smoothDt) {
  if (!(IsIntroScene || IsTutorialMode || tutorialEnvOn || tutorialBalloonOn)) return;
  TutorialPanel* panel = tutorialObjectShowing;
  if (panel == nullptr) return;
  TimeSinceTutorialEnded += smoothDt;
  const float t = TimeSinceTutorialEnded;
  const float d = TimeSinceTutorialEndedDelay;
  // With a delay of 2, fading in starts after 2.15 seconds and takes about an eighth of a second
  // at 8 per second. The panel then holds until 3.5 and fades out in about a quarter of a second.
  if (t > d + 0.15f && t < d + 1.0f) {
    panel->visible = true;
    panel->alpha = std::min(panel->alpha + 8.0f * smoothDt, 1.0f);
  } else if (t >= d + 1.5f) {
    const float next = panel->alpha - 4.0f * smoothDt;
    if (next < 0.0f) {
      // Hiding the panel is what lets doHandlePacingTutorial go on to the swipe hint.
      panel->visible = false;
    } else {
      panel->alpha = next;
    }
  }
}

void GameController::MarkAbilityTutorialPlayed() {
  abilityTutorialPlayed = true;
  // Releases the utility tutorial, which is held back while this flag is set.
  abilityTutorialOn = false;
  if (Prefs != nullptr) Prefs->SetInt("abilityTutorialPlayedInt", 1);
}

void GameController::MarkUtilityTutorialPlayed() {
  utilityTutorialPlayed = true;
  utilityTutorialOn = false;
  if (Prefs != nullptr) Prefs->SetInt("utilityTutorialPlayedInt", 1);
}

void GameController::UsePower() {
  // The meter lesson is passed by using the power it filled.
  if (IsTutorialMode && TutorialID == TutorialLesson::Meter) tutorialPowerUsed = true;
  const bool wasRunning = IsPowerActive();
  powerDriver.UsePower();
  // Counts only a change from idle to active, so a call that starts nothing, or comes while a
  // power is running, adds nothing.
  if (!wasRunning && IsPowerActive()) PowersUsedThisRun += 1;
}

int GameController::StoredShowTutorial() const {
  const int fallback = Settings::GetInt("default-tutorial-status", 0);
  return Prefs != nullptr ? Prefs->GetInt("ShowTutorial", fallback) : fallback;
}

// Only a stored 2 means off; 0 and 1 both count as on, unless the session flag is set.
bool GameController::TutorialWanted() const { return !tutorialOffTicked && StoredShowTutorial() != 2; }

void GameController::SetTutorialWanted(bool on) {
  // A finished tutorial ticks the run's own "off" box; the player's choice here overrides it.
  tutorialOffTicked = !on;
  // Without Prefs the choice still holds for this session through the flag above.
  if (Prefs == nullptr) return;
  Prefs->SetInt("ShowTutorial", on ? 1 : 2);
  Prefs->Save();
}
