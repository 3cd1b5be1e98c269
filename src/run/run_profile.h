#pragma once

#include <string_view>

// The profile values a run reads and the results it hands back. The defaults are the
// profile's own defaults, so a run without a profile plays with them.
class RunProfile {
 public:
  virtual ~RunProfile() = default;
  virtual float GetMinSpeed() const { return 3.0f; }
  virtual float GetMaxSpeed() const { return 18.0f; }
  virtual float GetAcceleration() const { return 1.0f; }
  virtual void GetAccelBands(float (&bands)[4], bool balloon) const {
    bands[0] = 30.0f;
    bands[1] = 10.0f;
    bands[2] = 1.5f;
    bands[3] = 0.75f;
  }
  virtual float BalloonMaxSpeed() const { return 15.0f; }
  virtual float BalloonStartSpeed() const { return 7.5f; }
  virtual float GetCoinMeterFillCount() const { return 100.0f; }
  // The chance that a piece the track lays carries a gem.
  virtual float GetGemChance() const { return 0.1f; }
  virtual int GetScoreMultiplier() const { return 1; }
  virtual float DistanceToChangeDoubleCoins() const { return 500.0f; }
  virtual float DistanceToChangeTripleCoins() const { return 1000.0f; }
  virtual void AddDeathThisSession() {}
  virtual void ResetDeathsPerSession() {}
  virtual void UpdateStatsForSession(int score, int coins, int gems, int distance) {}
  // The seed the game's random source was started with, kept with the player.
  virtual void SetRandomSeed(int seed) {}
  virtual void Save() {}
};

// The run statistics hub, by stat name.
class RunStats {
 public:
  virtual ~RunStats() = default;
  virtual void AddToGenericStat(std::string_view stat, float amount) {}
  virtual void SetGenericStat(std::string_view stat, float value) {}
  virtual float GetGenericStat(std::string_view stat) const { return 0.0f; }
  virtual void ClearRunData() {}
  // The run reached an environment (its starting one included): counted once per run and
  // once ever.
  virtual void LogEnvironmentVisited(int environmentSetId) {}
};
