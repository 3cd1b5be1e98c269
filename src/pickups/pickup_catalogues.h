#pragma once

// The profile reads the power, artifact and consumable catalogues through its hooks; this
// registers the pickups' stores behind them. Call once at start-up, before the profile loads.
class PickupCatalogues {
 public:
  static void Register();
  // Reloads all three stores, as a statistics reset does.
  static void ReloadAll();
};
