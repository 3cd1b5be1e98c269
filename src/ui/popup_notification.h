#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/ui_root.h"
#include "notifications/distance_milestones.h"

class RunAudio;
class RunPiece;

enum class PopupNotificationType { Generic = 0, Objective = 1 };

// The banner that slides down from the top of the HUD during a run to announce a distance
// milestone (and any other text given to it). Texts wait their turn: one banner shows at a
// time, for `timeOut` seconds, while the environment progress bar steps aside.
class PopupNotification {
 public:
  static constexpr float timeOut = 2.0f;
  static constexpr float kCheckSeconds = 0.5f;
  static constexpr float kSlideSeconds = 0.15f;
  static constexpr float kBarFadeSeconds = 0.15f;
  static constexpr float kCjkScale = 0.7f;
  // How far below the top edge the banner comes down.
  static constexpr float kDrop = 90.0f;

  // Drives the HUD's banner panel with its "popup_label" (it may be missing: nothing then shows).
  PopupNotification(engine::ui::Widget* banner, PopupNotificationType type = PopupNotificationType::Generic);

  // The texts the banner is built from, taken once (and again after a language change).
  void CacheTexts();
  // Queues `text`; each "\n" in it (backslash and n) becomes a line break.
  void ShowQueued(std::string text, bool isDistance);
  void Show(std::string text, bool isDistance) { ShowQueued(std::move(text), isDistance); }
  void EnableNotifications(bool on);
  // A new run: milestones count from 0 again, and nothing is left showing or waiting.
  void ResetDistance();
  // The environment switcher reached `state` (1 entering the tunnel, 6 arrived) on its way to
  // the set titled `title` (already localised).
  void OnEnvironmentState(int state, const std::string& title);
  // The runner entered `piece`: a set junction next with a sign and a destination is announced.
  // `titleOf` gives a set's localised title, empty for a set that does not exist.
  void OnPieceEntered(const RunPiece* piece, const std::function<std::string(int setId)>& titleOf);
  // One HUD frame: the distance check every half second, then the banner's own step.
  void Step(float unscaledDt, float runMetres);

  // Moves the progress bar out of the banner's way and back; the sound as it comes.
  std::function<void()> fadeOutProgress;
  std::function<void()> fadeInProgress;
  RunAudio* audio = nullptr;

  bool IsShowing() const { return phase_ != Phase::Idle; }
  std::string ShownText() const;
  const DistanceMilestones& Milestones() const { return milestones_; }

  // The text of a milestone, "250m".
  std::string MilestoneText(int metres) const;
  // "\n" pairs turned into line breaks.
  static std::string WithLineBreaks(std::string_view text);

 private:
  enum class Phase { Idle, BarFading, SlidingDown, Holding, SlidingUp };
  void StartNext();
  void Place(float down);

  PopupNotificationType type_;
  engine::ui::WidgetRef banner_;
  engine::ui::WidgetRef popupLabel_;
  engine::ui::Vec2 upPosition_{0.0f, 0.0f};
  engine::ui::Vec2 downPosition_{0.0f, 0.0f};
  DistanceMilestones milestones_;
  std::deque<std::string> queue_;
  Phase phase_ = Phase::Idle;
  float phaseTime_ = 0.0f;
  float timer = 0.0f;
  bool enabled_ = true;
  std::string meterAb;
  std::string entering;
  std::string welcometo;
  std::string turn;
  std::string directionRight;
  std::string directionLeft;
};
