#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "pickups/bonus_item.h"

// What the coin meter does to the run when it fills, and how it is shown.
class PowerMeterHost {
 public:
  virtual ~PowerMeterHost() = default;
  virtual float GameTime() const = 0;
  virtual float CoinMeterFillRate() const { return 1.0f; }
  virtual int ScoreMultiplier() const { return 1; }
  // The controller makes the active character's power ready.
  virtual void CreateOrShowPower() = 0;
  // The fill bonus goes to the score as it is, not multiplied again.
  virtual void AddScoreDirect(std::int32_t points) = 0;
  virtual void AddToGenericStat(std::string_view stat, float amount) {}
  virtual void SetPowerProgress(float fraction) {}
  virtual void AnimateCoinMeter(float seconds, float endValue) {}
};

// The runner's coin meter: coins fill it, a full meter grants one power and one score bonus,
// and while the power is in use it takes nothing.
class PowerMeter {
 public:
  static constexpr int kFillBonusPerMultiplier = 500;

  PowerMeterHost* Host = nullptr;
  float CoinCountForBonus = 0.0f;
  int CoinCountForBonusThreshold = 100;
  float timePowerWillBeInUse = 0.0f;

  PowerMeter();

  void AddPointsToPowerMeter(float points);
  void ResetCoinCountForBonus();
  bool IsFull() const { return CoinCountForBonus >= static_cast<float>(CoinCountForBonusThreshold); }

  void SetPowerUsed(float seconds);
  // The magnet's and the poof's ends close the window at once.
  void ClosePowerWindow();
  bool IsPowerInUse() const;

  // A coin reaches the meter 0.75 s after its collection. Whether it was a coin is decided
  // now: by the time the fill lands the item may be back in the pool as something else.
  void QueueCoinFill(const BonusItemHandle& item, bool wasCoin, float delay = BonusItem::kMeterFillDelay);
  void Step(float dt);
  void CancelPendingFills() { pending_.clear(); }
  int PendingFillCount() const { return static_cast<int>(pending_.size()); }

 private:
  struct PendingFill {
    BonusItemHandle item;
    bool wasCoin = false;
    float timeLeft = 0.0f;
  };
  void HitLeftMeter(const PendingFill& fill);
  float Now() const;

  std::vector<PendingFill> pending_;
  std::vector<PendingFill> landing_;
};
