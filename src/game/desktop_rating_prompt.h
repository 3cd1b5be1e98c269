#pragma once

#include <string>

#include "ui/rating_prompt.h"

// The rating prompt on the desktop. The desktop has no platform rating dialog (and no store
// page to send the player to), so an offer is logged and nothing is shown.
class DesktopRatingPrompt : public RatingPrompt {
 public:
  void Offer(const RatingRequest& request) override;

  int Offers() const { return offers_; }
  const RatingRequest& LastRequest() const { return last_; }

 private:
  int offers_ = 0;
  RatingRequest last_;
};
