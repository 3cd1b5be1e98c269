#pragma once

#include "run/run_profile.h"

class GameProfile;

namespace game {

// The run's view of the shared profile: the tuning values come from the profile's getters, and
// a finished run is folded into the player's statistics once and saved.
class RunProfileAdapter : public RunProfile {
 public:
  float GetMinSpeed() const override;
  float GetMaxSpeed() const override;
  float GetAcceleration() const override;
  void GetAccelBands(float (&bands)[4], bool balloon) const override;
  float BalloonMaxSpeed() const override;
  float BalloonStartSpeed() const override;
  float GetCoinMeterFillCount() const override;
  float GetGemChance() const override;
  int GetScoreMultiplier() const override;
  float DistanceToChangeDoubleCoins() const override;
  float DistanceToChangeTripleCoins() const override;
  void AddDeathThisSession() override;
  void ResetDeathsPerSession() override;
  void UpdateStatsForSession(int score, int coins, int gems, int distance) override;
  void Save() override;
  void SetRandomSeed(int seed) override;

  // A new run may be folded in again.
  void BeginRun() { foldedThisRun_ = false; }
  bool FoldedThisRun() const { return foldedThisRun_; }
  // Whether the last save reached both files.
  bool LastSaveSucceeded() const { return lastSaveSucceeded_; }

 private:
  static GameProfile* Profile();

  // The post-run pages and the decline path both ask for the records; a run counts once.
  bool foldedThisRun_ = false;
  bool lastSaveSucceeded_ = false;
};

}  // namespace game
