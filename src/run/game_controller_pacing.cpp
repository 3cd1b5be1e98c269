#include <algorithm>

#include "common/bonus_item_proto_data.h"
#include "common/kx.h"
#include "common/safe_math.h"
#include "run/balance_data.h"
#include "run/balance_keys.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_hud.h"
#include "run/run_piece.h"
#include "run/run_track.h"

namespace {

constexpr int kTypeForestStraight = 43;
constexpr int kTypeForestTurnLeft = 44;
constexpr int kTypeForestTurnRight = 45;
constexpr int kTypeForestSlideUnder = 46;
constexpr int kTypeForestJumpOver = 49;
constexpr int kTypeEnvSetJunction = 55;
constexpr int kTypeForestAnimatedJumpOrSlide = 62;
constexpr int kTypeBalloonJunction = 68;
constexpr int kTypeForestStraightShort = 81;
constexpr int kTypeForestSmallGap = 85;
constexpr int kTypeForestLargeGap = 86;
constexpr int kTypeForestJumpOverSlightLeft = 89;

}  // namespace

RunPiece* GameController::FindAhead(RunPiece* root, float distance, int type) const {
  if (Player == nullptr) return nullptr;
  return Player->FindNearestPieceOfTypeWithInDistance(root, distance, type);
}

void GameController::TutorialMessage(const char* key) {
  if (Hud != nullptr) Hud->ShowTutorialMessage(key, TutorialMessageType::SUCESS);
}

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
  if (IsTutorialMode) {
    doHandlePacingTutorial();
    return;
  }
  if (envChangeSignAvailable && Player != nullptr && !Player->IsOnBalloon && showEnvHud == 1) {
    if (FindAhead(lastTutorialPiece, 46.0f, kTypeEnvSetJunction) != nullptr) {
      showEnvHud = 0;
      if (Prefs != nullptr) Prefs->SetInt("showEnvHud", 0);
      envChangeSignAvailable = false;
    }
  }
  EnsureBonusSettings();
  if (BonusSettings != nullptr) {
    BonusSettings->AllowBonusItems =
        Player != nullptr && Player->TimeSinceLastPowerup >= BonusSettings->MaxTimeBetweenBonusItems;
    BonusSettings->AllowDoubleCoins = DistanceTraveled >= BonusSettings->DistanceToChangeDoubleCoins;
    BonusSettings->AllowTripleCoins = DistanceTraveled >= BonusSettings->DistanceToChangeTripleCoins;
  }
  const std::string code = Track != nullptr ? Track->CurrentEnvironmentSetCode() : std::string();
  const BalanceData& table = BalanceData::Current(code);
  const int index = table.StateIndexFor(diffDistTraveled);
  if (index < 0) return;
  const BalanceState& state = table.BalanceInfo[static_cast<std::size_t>(index)];
  if (&state == currentBalanceState) return;
  currentBalanceState = &state;
  ApplyBalanceState(state);
}

void GameController::ApplyBalanceState(const BalanceState& state) {
  EnsureBonusSettings();
  if (BonusSettings != nullptr) {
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
  if (IsIntroScene || Player == nullptr || Player->OnTrackPiece == nullptr) return;
  if (!Player->OnTrackPiece->IsTutorialPiece()) {
    if (TutorialID != 7) ShowNextTutorial();
    return;
  }
  if (Hud == nullptr || Hud->TutorialLabelVisible()) return;
  if (tutorialObjectShowing == nullptr) {
    TutorialPanel* panel = nullptr;
    float delay = 0.0f;
    switch (TutorialID) {
      case 0:
        KX::LOG("showing jump tutorial ......");
        delay = 2.0f;
        panel = Hud->ShowJumpInstruction();
        break;
      case 1: panel = Hud->ShowKestorInstruction(); break;
      case 2: panel = Hud->ShowTurnInstruction(); break;
      case 3: panel = Hud->ShowSlideInstruction(); break;
      case 4:
        monkeyTrackDisntace = 681.0f;
        panel = Hud->ShowAvoidInstruction();
        break;
      case 5:
        EnsureBonusSettings();
        if (BonusSettings != nullptr) BonusSettings->AllowCoins = true;
        panel = Hud->ShowTiltInstruction(false);
        break;
      case 6: panel = Hud->ShowMeterInstruction(); break;
      default: break;
    }
    ShowTutorialPanel(panel, delay);
    return;
  }
  if (tutorialObjectShowing->visible) return;
  switch (TutorialID) {
    case 0: {
      RunPiece* found = FindAhead(lastTutorialPiece, 5.0f, kTypeForestJumpOver);
      if (found == nullptr) found = FindAhead(lastTutorialPiece, 5.0f, kTypeForestJumpOverSlightLeft);
      if (found == nullptr) found = FindAhead(lastTutorialPiece, 5.0f, kTypeForestSmallGap);
      lastTutorialPiece = found;
      if (found != nullptr) Hud->ShowSwipeUp();
      break;
    }
    case 1: {
      RunPiece* gap = FindAhead(lastTutorialPiece, 14.0f, kTypeForestLargeGap);
      if (gap != nullptr) {
        lastTutorialPiece = nullptr;
        Hud->ShowSwipeUp();
      }
      RunPiece* turn = FindAhead(lastTutorialPiece, 15.0f, kTypeForestTurnRight);
      lastTutorialPiece = turn;
      // The boost before the gap was not taken: the lesson is run again.
      if (turn != nullptr && !kestorPowerUsed) Player->Kill(DeathTypes::Unknown, 0.0f);
      break;
    }
    case 2: {
      RunPiece* right = FindAhead(lastTutorialPiece, 5.0f, kTypeForestTurnRight);
      if (right != nullptr) {
        lastTutorialPiece = right;
        Hud->ShowSwipeRight();
      } else {
        RunPiece* left = FindAhead(lastTutorialPiece, 5.0f, kTypeForestTurnLeft);
        lastTutorialPiece = left;
        if (left != nullptr) Hud->ShowSwipeLeft();
      }
      break;
    }
    case 3: {
      RunPiece* found = FindAhead(lastTutorialPiece, 5.0f, kTypeForestSlideUnder);
      if (found == nullptr) found = FindAhead(lastTutorialPiece, 5.0f, kTypeForestStraight);
      if (found == nullptr) found = FindAhead(lastTutorialPiece, 5.0f, kTypeForestAnimatedJumpOrSlide);
      lastTutorialPiece = found;
      if (found != nullptr) Hud->ShowSwipeDown();
      break;
    }
    case 4: {
      monkeyTrackDisntace += Player->getRunVelocity() * Player->lastStepDt;
      const bool first = monkeyTrackDisntace > 698.0f && monkeyTrackDisntace < 703.0f;
      const bool retry = monkeyTutorialFailed && monkeyTrackDisntace > 725.0f && monkeyTrackDisntace < 732.0f;
      if (first || retry) Hud->ShowSwipeDown();
      break;
    }
    case 6: {
      RunPiece* found = FindAhead(lastTutorialPiece, 5.0f, kTypeForestStraightShort);
      lastTutorialPiece = found;
      if (found != nullptr) Hud->StartPowerMeterFinger();
      break;
    }
    default: break;
  }
}

void GameController::ShowNextTutorial() {
  if (TutorialID >= 9) {
    if (Hud == nullptr || !Hud->TutorialLabelVisible()) {
      endTutorial();
      // The tutorial is over; there is no next lesson to advance to.
      return;
    }
  }
  if (!canShowNextTutorialStep) return;
  TutorialID += 1;
  tutorialLessonsShown.push_back(TutorialID);
  switch (TutorialID) {
    case 0:
      if (Track != nullptr) Track->QueueSegmentWithType(RunSegment::TutorialJump);
      break;
    case 2:
    case 3:
    case 4:
    case 6:
      if (TimeNow - TimeOfDeath > 4.0f) TutorialMessage("Tut_Success");
      break;
    case 7:
      if (tutorialPowerUsed) {
        if (TimeSinceGameStart > 0.2f) {
          TutorialMessage("Tut_Success");
          TutorialID += 1;
        }
      } else {
        if (Player != nullptr) Player->Kill(DeathTypes::Unknown, 0.0f);
        if (Player != nullptr) Player->AddToPowerMeterDirectly(200.0f);
        return;
      }
      break;
    default: break;
  }
  tutorialObjectShowing = nullptr;
  canShowNextTutorialStep = false;
}

void GameController::endTutorial() {
  IsTutorialMode = false;
  tutorialOffTicked = true;
  tutorialObjectShowing = nullptr;
  canShowNextTutorialStep = true;
  lastTutorialPiece = nullptr;
  if (Prefs != nullptr) {
    Prefs->SetInt("ShowTutorial", 2);
    Prefs->Save();
  }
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
}

void GameController::StartBalloonTutorial() {
  const bool finished = Prefs != nullptr && Prefs->GetInt("ShowTutorialBalloon", 0) == 2;
  if (finished || tutorialBalloonOn || envChangeSignAvailable || tutorialObjectShowing != nullptr) return;
  tutorialBalloonOn = true;
  ShowTutorialPanel(Hud != nullptr ? Hud->ShowBalloonInstruction() : nullptr, 0.0f);
}

void GameController::doHandlePacingTutorialBalloon() {
  if (Player == nullptr) return;
  RunPiece* junction = FindAhead(lastTutorialPiece, 8.0f, kTypeBalloonJunction);
  lastTutorialPiece = junction;
  if (junction != nullptr && Hud != nullptr) Hud->ShowSwipeLeft();
  if (Player->OnTrackPiece != nullptr && Player->OnTrackPiece->IsBalloon() && !didShowBalloonTilt) {
    didShowBalloonTilt = true;
    ShowTutorialPanel(Hud != nullptr ? Hud->ShowTiltInstruction(true) : nullptr, 2.0f);
  }
}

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
  if (t > d + 0.15f && t < d + 1.0f) {
    panel->visible = true;
    panel->alpha = std::min(panel->alpha + 8.0f * smoothDt, 1.0f);
  } else if (t >= d + 1.5f) {
    const float next = panel->alpha - 4.0f * smoothDt;
    if (next < 0.0f) {
      panel->visible = false;
    } else {
      panel->alpha = next;
    }
  }
}

void GameController::MarkAbilityTutorialPlayed() {
  abilityTutorialPlayed = true;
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
  if (IsTutorialMode && TutorialID == 6) tutorialPowerUsed = true;
  const bool wasRunning = IsPowerActive();
  powerDriver.UsePower();
  if (!wasRunning && IsPowerActive()) PowersUsedThisRun += 1;
}
