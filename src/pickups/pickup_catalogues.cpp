/*
 * Connects the pickup stores to the profile through hook objects, so that profile code can query
 * artifacts, powers and consumables through its own interfaces. Register only stores the pointers
 * and loads nothing. The catalogues are read later, by a hook's EnsureLoaded or by ReloadAll. The
 * hooks hold no data of their own and answer from the static stores.
 */
#include "pickups/pickup_catalogues.h"

#include "pickups/artifact_store.h"
#include "pickups/consumable_store.h"
#include "pickups/power_store.h"
#include "profile/profile_hooks.h"

namespace {

class ArtifactHook final : public ArtifactCatalogue {
 public:
  void EnsureLoaded() override {
    if (ArtifactStore::Artifacts().empty()) ArtifactStore::LoadFile();
  }
  int HighestArtifactId() const override { return ArtifactStore::HighestArtifactId(); }
  // Translates the store's record into the profile's own type, so callers need not know
  // ArtifactProtoData; an unknown id gives nothing.
  std::optional<ArtifactStatEffect> FindArtifact(int artifactId) const override {
    const ArtifactProtoData* artifact = ArtifactStore::GetArtifactProtoData(artifactId);
    if (artifact == nullptr) return std::nullopt;
    ArtifactStatEffect effect;
    effect.statType = artifact->_statType;
    effect.statValueType = artifact->_statValueType;
    effect.levelValues = artifact->_statValues;
    effect.gemmedStatType = artifact->_gemmedStatType;
    effect.gemmedValueType = artifact->_gemmedValueType;
    effect.gemmedValue = artifact->_gemmedValue;
    return effect;
  }
};

class PowerHook final : public PowerCatalogue {
 public:
  void EnsureLoaded() override {
    if (PowerStore::Powers().empty()) PowerStore::LoadFile();
  }
  int LoadedPowerCount() const override { return static_cast<int>(PowerStore::Powers().size()); }
  std::optional<float> FillRateMultiplier(int powerId) const override {
    const auto power = PowerStore::PowerFromID(powerId);
    // An unknown power gives nothing rather than a multiplier of 1, so the caller can tell the two
    // apart.
    if (!power) return std::nullopt;
    return power->fillRateMultiplier;
  }
};

class ConsumableHook final : public ConsumableCatalogue {
 public:
  void EnsureLoaded() override {
    // Tests for an empty list rather than IsLoaded, so a load that failed is tried again at the
    // next call.
    if (ConsumableStore::consumablesList().empty()) ConsumableStore::LoadFile();
  }
  int HighestConsumableId() const override { return ConsumableStore::HighestConsumableId(); }
};

// A function-local static is built at the first call and lasts until the program ends, so the
// plain pointer kept in ProfileHooks stays valid.
ArtifactHook& Artifacts() {
  static ArtifactHook hook;
  return hook;
}
PowerHook& Powers() {
  static PowerHook hook;
  return hook;
}
ConsumableHook& Consumables() {
  static ConsumableHook hook;
  return hook;
}

}  // namespace

void PickupCatalogues::Register() {
  ProfileHooks::artifacts = &Artifacts();
  ProfileHooks::powers = &Powers();
  ProfileHooks::consumables = &Consumables();
}

// Loads unconditionally, unlike EnsureLoaded, so catalogues that are already filled are read
// again.
void PickupCatalogues::ReloadAll() {
  ArtifactStore::LoadFile();
  PowerStore::LoadFile();
  ConsumableStore::LoadFile();
}
