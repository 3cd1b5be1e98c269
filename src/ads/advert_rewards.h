#pragma once

// What the game does with a coin video watched to its end (the get-coins dialogue: it pays
// the coins, saves and tells the player). A continuation needs nothing here: the save-me
// offer reads it from the stored key "CR".
class AdvertRewards {
 public:
  virtual ~AdvertRewards() = default;
  virtual void ShowGetCoinsDialogue() = 0;
};
