#pragma once

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"

// The coin meter on the HUD: the fill that coins raise, and the power button that glows
// and blinks once a full meter has made the power ready.
class CoinMeter {
 public:
  static constexpr engine::ui::Color kFillColor{1.0f, 0.78f, 0.18f, 1.0f};
  static constexpr engine::ui::Color kCoolDownColor{0.35f, 0.62f, 1.0f, 1.0f};
  static constexpr float kBlinkSeconds = 0.45f;

  // The power button's icon is the power's own icon without its store border.
  static constexpr const char* kIconSuffix = "_noborder";

  // `meter` is the meter's panel; missing parts are skipped.
  CoinMeter(engine::ui::UiRoot& root, engine::ui::Widget* meter);

  // The meter comes on screen for a run: the power button shows the active character's
  // power and the fill its fill colour.
  void appear();
  // The power button's icon: the icon of the active character's power; kept when the
  // character has none or the catalogue does not know it.
  void RefreshIcon();
  // The icon's sprite name now (empty without an icon).
  std::string IconName() const;

  // Stops any animation and shows the fraction in the fill colour.
  void SetPowerProgress(float fraction);
  // Drains (or fills) to `endVal` over `time` in the cool-down colour.
  void AnimateCoinMeter(float time = 0.5f, float endVal = 0.0f);
  // The power is ready: the button glows and blinks.
  void ActivePowerIcon();
  // The power was used or lost: no glow, no blink.
  void FadePowerGlow();
  // The blink holds still while the run is paused.
  void Pause();
  void UnPause();
  // The power is running: the button is greyed until it ends.
  void SetPowerInUse(bool inUse);

  bool activePower = false;
  float Fill() const { return fill_ ? fill_->FillAmount() : 0.0f; }
  bool IsAnimating() const;
  bool IsBlinking() const;
  engine::ui::Button* PowerButton() const { return button_.As<engine::ui::Button>(); }

 private:
  void StartBlink();
  void StopBlink();

  engine::ui::UiRoot& root_;
  engine::ui::Sprite* fill_ = nullptr;
  engine::ui::WidgetRef button_;
  engine::ui::WidgetRef icon_;
  engine::ui::WidgetRef glow_;
  engine::ui::TweenId fillTween_ = 0;
  engine::ui::TweenId blinkTween_ = 0;
};
