#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/rating_prompt.h"

class UIConfirmDialogQix;

namespace engine {
class AddressOpener;
}

// The rating prompt on the desktop: the screens' yes/no dialog asking the player to rate the
// game, at most once per `hoursBetweenPrompts` and not before the game has been started
// `launchMinimum` times. "Rate" hands the store page (the setting "store-page-address") to
// the address opener; the game never learns whether a rating was made, so it records none,
// and without a store page it does not ask at all.
class DesktopRatingPrompt : public RatingPrompt {
 public:
  static constexpr const char* kLaunchesKey = "RateLaunchCount";
  static constexpr const char* kLastPromptKey = "RateLastPromptSeconds";
  static constexpr const char* kStorePageSetting = "store-page-address";

  // The dialog it asks with and where the store page goes; until bound, offers are only logged.
  void Bind(UIConfirmDialogQix& dialog, engine::AddressOpener& opener);
  // Once per start of the game.
  void CountLaunch();
  void Offer(const RatingRequest& request) override;

  int Offers() const { return offers_; }
  int Shown() const { return shown_; }
  const RatingRequest& LastRequest() const { return last_; }

  // Seconds of the wall clock; tests set their own.
  std::function<std::int64_t()> clock = [] { return DefaultClock(); };

 private:
  static std::int64_t DefaultClock();
  bool Due(const RatingRequest& request, const std::string& storePage) const;
  void OpenStorePage();

  UIConfirmDialogQix* dialog_ = nullptr;
  engine::AddressOpener* opener_ = nullptr;
  int offers_ = 0;
  int shown_ = 0;
  RatingRequest last_;
};
