#pragma once

#include <string_view>

#include "engine/ui/widget.h"

namespace engine {
class AddressOpener;
}

// The cross-promotion button: it opens the store page of another application, whose address
// is deployment configuration (the setting "cross-promotion-address"). Created with the
// value 0 under "AdsOff"; the run controller stores 1 there when a run starts, and from then
// on the button stays away until the component is created again. Without a usable address
// the button never shows: it would lead nowhere.
class AdsController {
 public:
  static constexpr std::string_view kAdsOffKey = "AdsOff";
  static constexpr std::string_view kAddressSetting = "cross-promotion-address";

  // The button `Ad1` is made in `parent` (the hub's screen).
  AdsController(engine::ui::Widget& parent, engine::AddressOpener& opener);
  ~AdsController();
  AdsController(const AdsController&) = delete;
  AdsController& operator=(const AdsController&) = delete;

  // Every frame.
  void Update();
  void OnAdClicked();
  bool IsButtonShowing() const;

 private:
  engine::ui::WidgetRef button_;
  engine::AddressOpener& opener_;
};
