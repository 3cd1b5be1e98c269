#pragma once

#include <string>

// What the game hands the platform's rating dialog: the texts and how often it may ask.
struct RatingRequest {
  std::string title;
  std::string prompt;
  int hoursBetweenPrompts = 24;
  int launchMinimum = 0;
};

// The platform's "rate this game" dialog. The game prepares the request; the platform
// decides whether and when to show it.
class RatingPrompt {
 public:
  virtual ~RatingPrompt() = default;
  virtual void Offer(const RatingRequest& request) = 0;
};
