#pragma once

#include "ui/advert_choice.h"

// The choice of a game without adverts: never one, and never a rewarded video, so the offers
// that need one hide their button. Counts the moments it was asked.
class NoAdverts : public AdvertChoice {
 public:
  void AfterMenuButton(std::string_view) override { ++timesAsked; }
  void AtMoment(AdvertMoment) override { ++timesAsked; }
  bool IsRewardedVideoReady() const override { return false; }
  void ShowRewardedVideo(RewardedVideo) override { ++videosRefused; }
  int timesAsked = 0;
  int videosRefused = 0;
};
