/*
 * Collects coin points, grants a power and a score bonus when the threshold is crossed, and
 * refuses points while a power is in use. Coins arrive late: QueueCoinFill stores them and Step
 * counts them down, then adds the due ones in the order they were queued.
 */
#include "pickups/power_meter.h"

#include <algorithm>

#include "common/safe_math.h"

PowerMeter::PowerMeter() {
  pending_.reserve(32);
  landing_.reserve(32);
}

// Without a host the time stays at 0, so a window opened with a positive length does not run out.
float PowerMeter::Now() const { return Host != nullptr ? Host->GameTime() : 0.0f; }

void PowerMeter::AddPointsToPowerMeter(float points) {
  // Written as a negation so that NaN is refused along with zero and negative amounts.
  if (!(points > 0.0f)) return;
  if (IsPowerInUse()) return;
  const float threshold = static_cast<float>(CoinCountForBonusThreshold);
  const float old = CoinCountForBonus;
  CoinCountForBonus += points;
  if (CoinCountForBonus < threshold) {
    if (Host != nullptr) Host->SetPowerProgress(threshold > 0.0f ? CoinCountForBonus / threshold : 1.0f);
    return;
  }
  // Only the crossing grants: points poured into a full meter change nothing else.
  if (old >= threshold || Host == nullptr) return;
  Host->CreateOrShowPower();
  Host->AddToGenericStat("CoinMeterFills", 1.0f);
  // A score multiplier of 3 gives 3 x 500 = 1500 points.
  const std::int32_t bonus = SafeMath::SaturatingMultiply(Host->ScoreMultiplier(), kFillBonusPerMultiplier);
  Host->AddScoreDirect(bonus);
}

void PowerMeter::ResetCoinCountForBonus() {
  CoinCountForBonus = 0.0f;
  if (Host != nullptr) Host->AnimateCoinMeter(0.5f, 0.0f);
}

void PowerMeter::SetPowerUsed(float seconds) { timePowerWillBeInUse = Now() + seconds; }

// The comparison in IsPowerInUse is strict, so an end equal to the current time already counts as
// over.
void PowerMeter::ClosePowerWindow() { timePowerWillBeInUse = Now(); }

bool PowerMeter::IsPowerInUse() const { return Now() < timePowerWillBeInUse; }

void PowerMeter::QueueCoinFill(const BonusItemHandle& item, bool wasCoin, float delay) {
  pending_.push_back({item, wasCoin, delay});
}

void PowerMeter::Step(float dt) {
  if (pending_.empty()) return;
  for (auto& fill : pending_) fill.timeLeft -= dt;
  // Fills may queue more fills (nothing does today), so the due ones are taken out first.
  auto due = std::stable_partition(pending_.begin(), pending_.end(), [](const PendingFill& f) { return f.timeLeft > 0.0f; });
  landing_.assign(due, pending_.end());
  pending_.erase(due, pending_.end());
  // The loop walks landing_, so a fill that queues another can grow pending_ without disturbing
  // it.
  for (const PendingFill& fill : landing_) HitLeftMeter(fill);
  landing_.clear();
}

void PowerMeter::HitLeftMeter(const PendingFill& fill) {
  // One fill unit per coin item, whatever its size.
  if (fill.wasCoin) AddPointsToPowerMeter(Host != nullptr ? Host->CoinMeterFillRate() : 1.0f);
  // The handle may no longer yield an item; the points above are counted all the same.
  if (BonusItem* item = fill.item.Get()) item->AnimatingPostCollection = false;
}
