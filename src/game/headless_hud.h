#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run/run_hud.h"

namespace game {

// The in-run HUD of a run without a window: the tutorial's hint panels and message label as
// the run controller fades and reads them, and a record of what the lessons showed. The
// screen's HUD draws the same calls; here they only keep the state the run waits on.
class HeadlessHud : public RunHud {
 public:
  enum class Hint : std::uint8_t { Jump, Kestor, Turn, Slide, Avoid, Tilt, Meter, Balloon, Count };
  enum class Prompt : std::uint8_t { SwipeUp, SwipeDown, SwipeLeft, SwipeRight, PowerMeterFinger, CollectCoins, Count };

  // A message holds, then fades, for as long as the screen's tutorial label does.
  static constexpr float kMessageHoldSeconds = 1.5f;
  static constexpr float kMessageFadeSeconds = 0.5f;

  HeadlessHud();

  // One frame of the label's clock, after the run's frame.
  void Step(float dt);
  // Forgets what earlier runs showed.
  void Clear();

  TutorialPanel* ShowJumpInstruction() override { return Show(Hint::Jump); }
  TutorialPanel* ShowKestorInstruction() override { return Show(Hint::Kestor); }
  TutorialPanel* ShowTurnInstruction() override { return Show(Hint::Turn); }
  TutorialPanel* ShowSlideInstruction() override { return Show(Hint::Slide); }
  TutorialPanel* ShowAvoidInstruction() override { return Show(Hint::Avoid); }
  TutorialPanel* ShowTiltInstruction(bool balloon) override { return Show(Hint::Tilt); }
  TutorialPanel* ShowMeterInstruction() override { return Show(Hint::Meter); }
  TutorialPanel* ShowBalloonInstruction() override { return Show(Hint::Balloon); }
  void ShowSwipeUp() override { Count(Prompt::SwipeUp); }
  void ShowSwipeDown() override { Count(Prompt::SwipeDown); }
  void ShowSwipeLeft() override { Count(Prompt::SwipeLeft); }
  void ShowSwipeRight() override { Count(Prompt::SwipeRight); }
  void StartPowerMeterFinger() override { Count(Prompt::PowerMeterFinger); }
  void ShowCollectCoinsTutorial() override {
    Count(Prompt::CollectCoins);
    collectCoinsHint_ = true;
  }
  void HideCollectCoinsTutorial() override { collectCoinsHint_ = false; }
  bool CollectCoinsHintShown() const { return collectCoinsHint_; }
  void ShowTutorialMessage(std::string_view localisedKey, TutorialMessageType type) override;
  bool TutorialLabelVisible() const override { return labelTimeLeft_ > 0.0f; }
  void ShowEnvChangeHud(std::string_view localisedKey) override;
  void SetEnvChangeArrow(float zDegrees) override { envChangeArrow_ = zDegrees; }
  float EnvChangeArrow() const { return envChangeArrow_; }
  // The change-of-set banner: its picture and title while shown, and its bar's fill.
  void ShowEnvProgress(std::string_view icon, std::string_view titleKey) override;
  void SetEnvProgress(float fraction) override { envProgress_ = fraction; }
  void HideEnvProgress() override { envProgressShown_ = false; }
  bool EnvProgressShown() const { return envProgressShown_; }
  float EnvProgress() const { return envProgress_; }
  const std::string& EnvProgressIcon() const { return envProgressIcon_; }
  // The run's bonus bar; its first modifier and consumable buttons show while it does.
  const BonusButtons* BonusBarButtons() const override;
  bool TutorialButtonVisible(bool utility) const override;
  void EnableAllCountLabels(bool on) override { countLabelsShown_ = on; }
  // Nobody reads the tutorial without a screen: it is taken as read at once, as the
  // screen's OK would, and the bar's count labels come back.
  void ShowAbilityTutorial(bool isUtility) override;

  // The hint panels in the order the lessons showed them, and the prompts counted by kind.
  const std::vector<Hint>& HintsShown() const { return hintsShown_; }
  int PromptCount(Prompt prompt) const { return prompts_[static_cast<std::size_t>(prompt)]; }
  const std::string& LastMessage() const { return lastMessage_; }
  // The side tutorials and the new-location banner, counted.
  int AbilityTutorialsShown(bool utility) const { return abilityTutorials_[utility ? 1 : 0]; }
  int EnvChangeHudsShown() const { return envChangeHuds_; }
  const std::string& LastEnvChangeText() const { return lastEnvChangeText_; }
  bool CountLabelsShown() const { return countLabelsShown_; }

 private:
  TutorialPanel* Show(Hint hint);
  void Count(Prompt prompt) { prompts_[static_cast<std::size_t>(prompt)] += 1; }

  std::array<TutorialPanel, static_cast<std::size_t>(Hint::Count)> panels_{};
  std::array<int, static_cast<std::size_t>(Prompt::Count)> prompts_{};
  std::vector<Hint> hintsShown_;
  std::string lastMessage_;
  float labelTimeLeft_ = 0.0f;
  std::array<int, 2> abilityTutorials_{};
  int envChangeHuds_ = 0;
  std::string lastEnvChangeText_;
  bool countLabelsShown_ = true;
  bool collectCoinsHint_ = false;
  float envChangeArrow_ = 0.0f;
  bool envProgressShown_ = false;
  float envProgress_ = 0.0f;
  std::string envProgressIcon_;
};

}  // namespace game
