/*
 * Queues short announcements and plays them one after another on a single sliding banner. Texts
 * come from the distance check in Step, from environment changes and from upcoming junctions, and
 * meet in ShowQueued. Step takes each through BarFading, SlidingDown, Holding and SlidingUp, after
 * which StartNext begins the next text or returns to Idle. Step has to be called each frame with
 * unscaled time, since the timed phases advance nowhere else.
 */
#include "ui/popup_notification.h"

#include <algorithm>

#include "engine/text_format.h"
#include "engine/ui/label.h"
#include "localisation/language_table.h"
#include "localisation/localization.h"
#include "run/audio_effects.h"
#include "run/run_audio.h"
#include "run/run_piece.h"
#include "track/switch_state.h"

using engine::ui::Label;
using engine::ui::Widget;

namespace {

// Any font family other than Standard counts; a language not found in the table does not.
bool UsesCjkText() {
  const LanguageInfo* language = LanguageTable::Find(Localization::SharedInstance().currentLanguage());
  return language != nullptr && language->fonts != FontFamily::Standard;
}

}  // namespace

PopupNotification::PopupNotification(Widget* banner, PopupNotificationType type) : type_(type) {
  CacheTexts();
  // Without a banner the references stay empty, but the texts are already cached and the queue and
  // phases still run; only the drawing is skipped.
  if (banner == nullptr) return;
  banner_ = banner;
  popupLabel_ = banner->Find("popup_label");
  // The layout places the banner at its up position, out of sight above the top edge; it
  // comes down to just under the edge.
  upPosition_ = banner->position;
  // Subtracting y moves the banner down: one 60 high travels 60 + 90 = 150.
  downPosition_ = upPosition_ - engine::ui::Vec2{0.0f, banner->size.y + kDrop};
  Place(0.0f);
  banner->SetActive(false);
}

void PopupNotification::CacheTexts() {
  Localization& words = Localization::SharedInstance();
  meterAb = words.Get("Lbl_MeterAb");
  entering = words.Get("Lbl_Entering");
  welcometo = words.Get("Lbl_WelcomeTo");
  turn = words.Get("Loc_Turn");
  directionRight = words.Get("Loc_Right");
  directionLeft = words.Get("Loc_Left");
}

void PopupNotification::OnEnvironmentState(int state, const std::string& title) {
  if (state == static_cast<int>(SwitchState::waitingToBeAbleToDeletePools)) {
    ShowQueued(engine::Format(entering, title), false);
  } else if (state == static_cast<int>(SwitchState::finished)) {
    ShowQueued(engine::Format(welcometo, title), false);
  }
}

void PopupNotification::OnPieceEntered(const RunPiece* piece, const std::function<std::string(int setId)>& titleOf) {
  // Looks one piece ahead, so the turn is announced before the runner enters the junction.
  const RunPiece* junction = piece != nullptr ? piece->NextTrackPiece() : nullptr;
  if (junction == nullptr || junction->TrackType() != PieceType::kTPEnvSetJunction) return;
  const int side = junction->TunnelBranchSide();
  if (side == 0) return;
  // The destination is carried by the branch that leads to the tunnel.
  int destination = junction->TransitionTunnelDestinationId();
  // The junction's own id wins; otherwise the first branch with an id of 0 or more supplies it.
  for (const RunPiece* branch : {junction->NextTrackPiece(), junction->Alternate_NextTrackPiece()}) {
    if (destination < 0 && branch != nullptr) destination = branch->TransitionTunnelDestinationId();
  }
  const std::string title = destination >= 0 && titleOf ? titleOf(destination) : std::string();
  if (title.empty()) return;
  ShowQueued(engine::Format(turn, side > 0 ? directionLeft : directionRight, title), false);
}

std::string PopupNotification::MilestoneText(int metres) const { return std::to_string(metres) + meterAb; }

std::string PopupNotification::WithLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      // Skips the n as well, so the pair becomes one line break; a lone backslash at the end is
      // copied as it is.
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string PopupNotification::ShownText() const {
  const auto* label = popupLabel_.As<Label>();
  return IsShowing() && label != nullptr ? label->Text() : std::string();
}

void PopupNotification::ShowQueued(std::string text, bool) {
  if (!enabled_) return;
  queue_.push_back(std::move(text));
  // A banner in progress is left alone; StartNext picks up the waiting text once that one has slid
  // away.
  if (phase_ == Phase::Idle) StartNext();
}

void PopupNotification::EnableNotifications(bool on) {
  enabled_ = on;
  if (!on) queue_.clear();
}

void PopupNotification::ResetDistance() {
  milestones_.ResetDistance();
  queue_.clear();
  timer = 0.0f;
  // Outside Idle the progress bar has been sent away, and the phase that would bring it back is
  // being dropped, so it is restored here.
  if (phase_ != Phase::Idle && fadeInProgress) fadeInProgress();
  phase_ = Phase::Idle;
  Place(0.0f);
  if (Widget* banner = banner_.Get()) banner->SetActive(false);
}

void PopupNotification::Place(float down) {
  // 0 is fully up and 1 fully down; the clamp keeps a long frame from carrying the banner past
  // either end.
  const float t = std::clamp(down, 0.0f, 1.0f);
  if (Widget* banner = banner_.Get()) banner->position = upPosition_ + (downPosition_ - upPosition_) * t;
}

void PopupNotification::StartNext() {
  if (queue_.empty()) {
    phase_ = Phase::Idle;
    if (Widget* banner = banner_.Get()) banner->SetActive(false);
    return;
  }
  // The banner waits out of sight (and empty) until its text is written.
  if (Widget* banner = banner_.Get()) banner->SetActive(false);
  if (fadeOutProgress) fadeOutProgress();
  phase_ = Phase::BarFading;
  phaseTime_ = 0.0f;
}

void PopupNotification::Step(float unscaledDt, float runMetres) {
  timer += unscaledDt;
  if (timer > kCheckSeconds) {
    timer = 0.0f;
    if (type_ == PopupNotificationType::Generic) {
      if (std::optional<int> milestone = milestones_.Reached(static_cast<int>(runMetres))) {
        ShowQueued(MilestoneText(*milestone), true);
      }
    }
  }
  if (phase_ == Phase::Idle) {
    // A HUD shown whole switches every part on: the idle banner stays away.
    if (Widget* banner = banner_.Get(); banner != nullptr && banner->ActiveSelf()) banner->SetActive(false);
    return;
  }
  phaseTime_ += unscaledDt;
  // One banner takes 0.15 s for the progress bar, 0.15 s down, 2 s held and 0.15 s up: about 2.45
  // s, plus the overshoot of each phase's last frame, which is not carried over.
  switch (phase_) {
    case Phase::BarFading:
      if (phaseTime_ < kBarFadeSeconds) return;
      if (audio != nullptr) audio->PlayFX(static_cast<int>(Effects::qix_UI_Menu_dialogBox), 1.0f, 1.0f);
      if (auto* label = popupLabel_.As<Label>()) {
        label->SetText(WithLineBreaks(queue_.front()));
        const float scale = UsesCjkText() ? kCjkScale : 1.0f;
        label->scale = {scale, scale};
      }
      queue_.pop_front();
      if (Widget* banner = banner_.Get()) banner->SetActive(true);
      phase_ = Phase::SlidingDown;
      phaseTime_ = 0.0f;
      return;
    case Phase::SlidingDown:
      Place(phaseTime_ / kSlideSeconds);
      if (phaseTime_ < kSlideSeconds) return;
      phase_ = Phase::Holding;
      phaseTime_ = 0.0f;
      return;
    case Phase::Holding:
      if (phaseTime_ < timeOut) return;
      phase_ = Phase::SlidingUp;
      phaseTime_ = 0.0f;
      return;
    case Phase::SlidingUp:
      Place(1.0f - phaseTime_ / kSlideSeconds);
      if (phaseTime_ < kSlideSeconds) return;
      // The progress bar comes back before StartNext, which sends it away again if another text is
      // waiting, so the two callbacks stay paired.
      if (fadeInProgress) fadeInProgress();
      StartNext();
      return;
    case Phase::Idle:
      return;
  }
}
