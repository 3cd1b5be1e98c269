#pragma once

#include <climits>
#include <memory>
#include <string_view>
#include <vector>

#include "pickups/base_consumable.h"

// The consumable catalogue "QIXGameData/Consumables" (a plain, unsigned list).
class ConsumableStore {
 public:
  static constexpr std::string_view kResourcePath = "QIXGameData/Consumables";
  static constexpr int maxOfEachConsumable = INT_MAX;
  static constexpr int kHighestAllowedId = 255;

  // The ticket for each fast-travel destination.
  static int FastTravelTicketFor(int destinationEnvironmentSetId);

  static const std::vector<std::shared_ptr<BaseConsumable>>& consumablesList() { return list_; }
  // False, with an empty catalogue, when the file is missing or not a list of records.
  static bool LoadFile();
  static bool IsLoaded() { return loaded_; }
  // A new consumable of the named class; any other name gives a plain consumable.
  static std::unique_ptr<BaseConsumable> ConsumableFromString(std::string_view type);
  static std::shared_ptr<BaseConsumable> ConsumableFromID(int pid);
  static int HighestConsumableId();
  static void ResetForTests();

 private:
  static inline std::vector<std::shared_ptr<BaseConsumable>> list_;
  static inline bool loaded_ = false;
};
