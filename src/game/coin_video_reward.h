#pragma once

#include "ads/advert_rewards.h"

class UIManagerQix;

namespace game {

class GameSession;

// The get-coins dialogue: a coin video watched to its end pays the coins of the setting
// "free-coins-video-coins" (150) into the banked coins, saves the profile at once, and says
// so in the reward dialog.
class CoinVideoReward : public AdvertRewards {
 public:
  CoinVideoReward(GameSession& session, UIManagerQix& screens) : session_(session), screens_(screens) {}

  void ShowGetCoinsDialogue() override;

 private:
  GameSession& session_;
  UIManagerQix& screens_;
};

}  // namespace game
