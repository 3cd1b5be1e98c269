#pragma once

#include <string_view>

class BonusButtons;

// A hint panel of the tutorial: shown, faded in and out by the run controller.
class TutorialPanel {
 public:
  virtual ~TutorialPanel() = default;
  float alpha = 0.0f;
  bool visible = false;
};

enum class TutorialMessageType : int { SUCESS = 0, FAIL = 1, MSG = 2 };

// The in-run HUD as the run drives it. Every call defaults to nothing, so a run plays without
// a screen; the hint operations return no panel then.
class RunHud {
 public:
  virtual ~RunHud() = default;

  virtual void SetCountdown(int value) {}  // -1 hides it
  virtual void SetDistance(int metres) {}
  virtual void SetScore(int score) {}
  virtual void ShowPauseButton(bool on) {}
  virtual void EnableBonusButtons(bool on) {}
  virtual void ShowPauseScreen() {}
  virtual void OpenResurrectMenu() {}
  virtual void SetDeathPortrait(int deathType) {}

  // The coin meter as the powers and the meter drive it: the fill in the fill colour, a
  // drain (or fill) to `endValue` over `seconds` in the cool-down colour, and the ready glow.
  virtual void SetPowerProgress(float fraction) {}
  virtual void AnimateCoinMeter(float seconds, float endValue) {}
  virtual void ShowPowerReady() {}
  virtual void FadePowerGlow() {}

  virtual TutorialPanel* ShowJumpInstruction() { return nullptr; }
  virtual TutorialPanel* ShowKestorInstruction() { return nullptr; }
  virtual TutorialPanel* ShowTurnInstruction() { return nullptr; }
  virtual TutorialPanel* ShowSlideInstruction() { return nullptr; }
  virtual TutorialPanel* ShowAvoidInstruction() { return nullptr; }
  virtual TutorialPanel* ShowTiltInstruction(bool balloon) { return nullptr; }
  virtual TutorialPanel* ShowMeterInstruction() { return nullptr; }
  virtual TutorialPanel* ShowBalloonInstruction() { return nullptr; }
  virtual void ShowSwipeUp() {}
  virtual void ShowSwipeDown() {}
  virtual void ShowSwipeLeft() {}
  virtual void ShowSwipeRight() {}
  virtual void StartPowerMeterFinger() {}
  // The hint to collect the coins of the tilt lesson.
  virtual void ShowCollectCoinsTutorial() {}
  virtual void HideCollectCoinsTutorial() {}
  // The fast-travel buttons at run start: offered outside the tutorial, hidden in it.
  virtual void ShowFastTravel() {}
  virtual void HideFastTravel() {}
  virtual void ShowTutorialMessage(std::string_view localisedKey, TutorialMessageType type) {}
  virtual bool TutorialLabelVisible() const { return false; }

  // The banner that points the way to a new location at an environment-set junction.
  virtual void ShowEnvChangeHud(std::string_view localisedKey) {}
  // The banner's arrow, turned about the view axis: 90 points left, -90 right.
  virtual void SetEnvChangeArrow(float zDegrees) {}
  // The banner of a change of set on its way: the destination's icon and title slide in over
  // 0.5 s with a bar that fills toward the tunnel (a fill in [0, 1] that never runs back), and
  // slide out over 0.5 s.
  virtual void ShowEnvProgress(std::string_view icon, std::string_view titleKey) {}
  virtual void SetEnvProgress(float fraction) {}
  virtual void HideEnvProgress() {}
  // The way left to the tunnel, in metres, once the track knows it (the tunnel's entrance is
  // laid): the bar fills over it from where it stands.
  virtual void SetEstimatedDistanceLeft(float metres) {}

  // The side tutorials of the bonus bar: the bar itself (none without one), whether the
  // button a tutorial points at is showing (the first modifier, or the first consumable for
  // the utility tutorial), the bar's count labels, and the tutorial itself.
  virtual const BonusButtons* BonusBarButtons() const { return nullptr; }
  virtual bool TutorialButtonVisible(bool utility) const { return false; }
  virtual void EnableAllCountLabels(bool on) {}
  virtual void ShowAbilityTutorial(bool isUtility) {}
};
