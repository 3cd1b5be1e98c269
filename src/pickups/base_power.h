#pragma once

#include <string>

#include "engine/json.h"
#include "profile/buff.h"
#include "profile/stat_types.h"

class PlayerStats;

// A power fired from a full coin meter. The concrete powers override activation and the
// per-frame check; the record fields come from the power catalogue.
class BasePower {
 public:
  BasePower();
  explicit BasePower(const engine::Json& dict);
  virtual ~BasePower() = default;

  virtual void activate();
  virtual void deactivate();
  // False once the effect is over; the run then loses the power.
  virtual bool update();
  virtual engine::Json ToDict() const;

  // A power with its own clock (slow motion) is stepped with the unpaused real frame time
  // until the clock runs out, even after the run has lost the power. True while it runs.
  virtual bool tickClock(float realDeltaTime) { return false; }

  void SetDataFromDictionary(const engine::Json& dict);
  std::string ToJson() const;
  int GetFinalCost() const { return Cost; }
  // The default changed by the player's powerup buff for this power, if one is active.
  double ApplyBuff(double defaultValue) const;
  // The default changed by this power's gem upgrade, if the player has gemmed the power.
  double ApplyGemmedUpgrade(double defaultValue) const;

  const Buff& ProtoBuff() const { return mProtoBuff; }
  // The catalogue's value; every firing computes its own `Duration` from it.
  double BaseValue() const { return baseValue_; }

  double Duration = 1.0;
  std::string Title;
  std::string Description;
  std::string Type = "BasePower";
  std::string BuffDescription = "Make better with Gems";
  std::string IconName;
  bool Active = false;
  int Cost = 1;
  ::CostType CostType = ::CostType::Coin;
  int SortPriority = 0;
  int DefaultSortPriority = 0;
  int PowerID = 0;
  float fillRateMultiplier = 1.0f;

 protected:
  // Each concrete power states its defaults once; the catalogue record then overrides them.
  void SetDefaults(std::string type, std::string title, std::string description, std::string icon,
                   double value, int cost);

  Buff mProtoBuff;
  double baseValue_ = 1.0;
};

// Shared by powers and the bonus bar: the player's active powerup buff for a power, applied
// to a value by its kind.
double ApplyStatChange(double defaultValue, StatValueType type, double value);
Buff* FindActivePowerBuff(PlayerStats& player, int powerId);
// One use of the player's powerup buff for the power; a buff without uses left is removed.
void ConsumePowerBuffUse(PlayerStats& player, int powerId);
