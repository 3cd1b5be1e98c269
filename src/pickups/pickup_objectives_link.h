#pragma once

// Sends the statistics of powers, consumables and artifacts to the objectives' statistics hub.
// Call once at start-up.
class PickupObjectivesLink {
 public:
  static void Register();
  // True when every statistic the pickups report is one the hub keeps.
  static bool EveryStatIsKnown();
};
