/*
 * Shows how full the meter is and whether the power can be used, through widgets looked up once in
 * the constructor. A widget that is missing turns the step that needs it into a no-op. Two tween
 * ids carry the motion, one for the fill and one for the glow's blink, and zero means none is
 * held. The flag activePower ties the glow methods together: readying the power sets it, fading
 * clears it, and pausing or resuming touches the blink only while it is set.
 */
#include "ui/coin_meter.h"

#include "pickups/base_power.h"
#include "pickups/power_store.h"
#include "profile/game_profile.h"

using engine::ui::Button;
using engine::ui::Sprite;
using engine::ui::Widget;

CoinMeter::CoinMeter(engine::ui::UiRoot& root, Widget* meter) : root_(root) {
  if (meter == nullptr) return;
  fill_ = meter->Find<Sprite>("meter_fill");
  button_ = meter->Find("power_button");
  icon_ = meter->Find("power_button/power_icon");
  glow_ = meter->Find("power_button/power_glow");
  if (fill_ != nullptr) {
    fill_->SetFillAmount(0.0f);
    fill_->color = kFillColor;
  }
}

void CoinMeter::appear() {
  RefreshIcon();
  if (fill_ != nullptr) fill_->color = kFillColor;
}

void CoinMeter::RefreshIcon() {
  auto* icon = icon_.As<Sprite>();
  GameProfile* profile = GameProfile::SharedInstance();
  if (icon == nullptr || profile == nullptr) return;
  const int powerId = profile->GetActiveCharacter().powerID;
  if (powerId == -1) return;
  const std::shared_ptr<BasePower> power = PowerStore::PowerFromID(powerId);
  // Returning here leaves the former sprite in place, so an unknown power or an empty name never
  // blanks the button. An IconName of "shield" would become "shield_noborder" below.
  if (!power || power->IconName.empty()) return;
  icon->spriteName = power->IconName + kIconSuffix;
}

std::string CoinMeter::IconName() const {
  const auto* icon = icon_.As<Sprite>();
  return icon != nullptr ? icon->spriteName : std::string();
}

void CoinMeter::SetPowerProgress(float fraction) {
  if (fillTween_ != 0) root_.Tweens().Kill(fillTween_);
  // Zeroed by hand, so IsAnimating is false at once without waiting for a completion callback.
  fillTween_ = 0;
  if (fill_ == nullptr) return;
  fill_->color = kFillColor;
  fill_->SetFillAmount(fraction);
}

void CoinMeter::AnimateCoinMeter(float time, float endVal) {
  if (fill_ == nullptr) return;
  // The old tween must go first, or two tweens would write the fill amount in turn.
  if (fillTween_ != 0) root_.Tweens().Kill(fillTween_);
  fill_->color = kCoolDownColor;
  Sprite* fill = fill_;
  fillTween_ = root_.Tweens()
                   .TweenValue(fill_->FillAmount(), endVal, time, [fill](float v) { fill->SetFillAmount(v); }, fill_)
                   .OnComplete([this] { fillTween_ = 0; })
                   .Id();
}

bool CoinMeter::IsAnimating() const { return fillTween_ != 0 && root_.Tweens().IsRunning(fillTween_); }

bool CoinMeter::IsBlinking() const { return blinkTween_ != 0 && root_.Tweens().IsRunning(blinkTween_); }

void CoinMeter::ActivePowerIcon() {
  activePower = true;
  if (Widget* glow = glow_.Get()) {
    glow->SetActive(true);
    glow->alpha = 1.0f;
  }
  if (Widget* icon = icon_.Get()) icon->alpha = 1.0f;
  StartBlink();
}

void CoinMeter::FadePowerGlow() {
  // Cleared before StopBlink, which restores full glow only while this flag is set.
  activePower = false;
  StopBlink();
  if (Widget* icon = icon_.Get()) icon->alpha = 1.0f;
  if (Widget* glow = glow_.Get()) {
    glow->alpha = 0.0f;
    glow->SetActive(false);
  }
}

void CoinMeter::Pause() {
  // activePower stays set, so the glow rests at full alpha and UnPause knows to start the blink
  // again.
  if (activePower) StopBlink();
}

void CoinMeter::UnPause() {
  if (activePower) StartBlink();
}

void CoinMeter::SetPowerInUse(bool inUse) {
  if (auto* button = PowerButton()) button->SetEnabled(!inUse);
  if (Widget* icon = icon_.Get()) icon->alpha = inUse ? 0.4f : 1.0f;
}

void CoinMeter::StartBlink() {
  Widget* glow = glow_.Get();
  // A blink already running is kept, so repeated calls do not stack tweens on the same alpha.
  if (glow == nullptr || IsBlinking()) return;
  // Real time: the glow keeps pulsing in slow motion.
  blinkTween_ = root_.Tweens()
                    .TweenAlpha(*glow, 0.25f, kBlinkSeconds)
                    .From(1.0f)
                    .SetLoops(-1, true)
                    .SetIgnoreTimeScale()
                    .Id();
}

void CoinMeter::StopBlink() {
  if (blinkTween_ != 0) root_.Tweens().Kill(blinkTween_);
  blinkTween_ = 0;
  if (Widget* glow = glow_.Get(); glow != nullptr && activePower) glow->alpha = 1.0f;
}
