#pragma once

#include <string_view>

// The objective statistics that powers, consumables and artifacts report. Their names are
// the statistics hub's own, so the hub's adapter maps them one to one by name.
enum class PickupStat {
  UseAbility,
  UsePowerupOtherThanShield,
  UseEverything,
  UseAllInGamePowerups,
  PowerupUsedBoost,
  PowerupUsedMagnet,
  PowerupUsedPoof,
  PowerupUsedHypnosis,
  PowerupUsedApprentice,
  PowerupUsedMagicWand,
  UseConsumable,
  UseConsumableHeadStart,
  UseConsumableMegaHeadStart,
  UseConsumableMultiplier,
  UseConsumableStumbleProof,
  UseConsumableThirdEye,
  DistanceWithoutPowerups,
  EmbueModifier,
  ModifierLevelEnchanter,
  ModifierLevelLuck,
  ModifierLevelMagician,
  ModifierLevelBargainHunter,
  ModifierLevelDoubleCoins,
  ModifiersMaxed,
  UnlockArtifacts,
};

std::string_view PickupStatName(PickupStat stat);

// Where the statistics go; the objectives layer registers the hub behind it. Additions made
// during a tutorial with the runner alive are the hub's to drop.
class PickupStatSink {
 public:
  virtual ~PickupStatSink() = default;
  virtual void AddToGenericStat(PickupStat stat, float amount) = 0;
  virtual void SetGenericStat(PickupStat stat, float value) = 0;
};

class PickupStats {
 public:
  static void Register(PickupStatSink* sink) { sink_ = sink; }
  static void Add(PickupStat stat, float amount = 1.0f) {
    if (sink_ != nullptr) sink_->AddToGenericStat(stat, amount);
  }
  static void Set(PickupStat stat, float value) {
    if (sink_ != nullptr) sink_->SetGenericStat(stat, value);
  }

 private:
  static inline PickupStatSink* sink_ = nullptr;
};
