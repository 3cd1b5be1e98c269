#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ads/advert_result.h"
#include "engine/ui/ui_root.h"

// The full-screen advert over everything else, on the dialog layer so it holds the pointer
// whatever is open below it. Its countdown runs on real time (the game may be paused under
// it). An interstitial's close button shows once the countdown is over; a rewarded advert's
// button skips it until then and closes it after, when the reward is earned.
class AdvertOverlay {
 public:
  using Done = std::function<void(AdvertResult)>;
  static constexpr int kDepth = 1200;
  static constexpr int kLayer = 20;

  explicit AdvertOverlay(engine::ui::UiRoot& root);
  ~AdvertOverlay();
  AdvertOverlay(const AdvertOverlay&) = delete;
  AdvertOverlay& operator=(const AdvertOverlay&) = delete;

  // Opens the advert of `network` for `seconds`; false while another one is open. `done`
  // hears the result once, when the player closes it.
  bool Open(std::string_view network, AdvertFormat format, float seconds, Done done);
  void Tick(float realSeconds);
  bool IsOpen() const;
  float SecondsLeft() const { return secondsLeft_; }
  // The close button: finished when the countdown is over, skipped before.
  void Close();

 private:
  void ShowCountdown();

  engine::ui::WidgetRef panel_;
  AdvertFormat format_ = AdvertFormat::Interstitial;
  float secondsLeft_ = 0.0f;
  int shownWhole_ = -1;
  Done done_;
};
