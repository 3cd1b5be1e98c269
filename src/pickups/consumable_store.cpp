/*
 * Reads the consumable catalogue from a JSON resource into one static list and answers lookups by
 * id from it. LoadFile picks the class of each record by its type name, lets the object fill
 * itself from the record and keeps it if its id is in range. Until a load has succeeded the list
 * is empty, so lookups find nothing and the highest id is -1.
 */
#include "pickups/consumable_store.h"

#include <algorithm>

#include "common/json_tools.h"
#include "common/kx.h"
#include "engine/resources.h"

// Destinations 1, 2 and 3 have their own ticket ids; any other destination, zero and negative ones
// included, gets ticket 7.
int ConsumableStore::FastTravelTicketFor(int destinationEnvironmentSetId) {
  switch (destinationEnvironmentSetId) {
    case 1: return 8;
    case 2: return 4;
    case 3: return 9;
    default: return 7;
  }
}

std::unique_ptr<BaseConsumable> ConsumableStore::ConsumableFromString(std::string_view type) {
  if (type == "HeadStartConsumable") return std::make_unique<HeadStartConsumable>();
  if (type == "ExtraMultiplierConsumable") return std::make_unique<ExtraMultiplierConsumable>();
  if (type == "NoStumbleConsumable") return std::make_unique<NoStumbleConsumable>();
  if (type == "ThirdEyeConsumable") return std::make_unique<ThirdEyeConsumable>();
  if (type == "FastTravelConsumable") return std::make_unique<FastTravelConsumable>();
  return std::make_unique<BaseConsumable>();
}

bool ConsumableStore::LoadFile() {
  list_.clear();
  // Set before the file is read, so IsLoaded means that a load was tried, not that it succeeded.
  loaded_ = true;
  const std::optional<std::string> text = engine::Resources::Shared().LoadText(kResourcePath);
  if (!text) {
    KX::WARN("consumable catalogue {0} is missing; no consumables this session", kResourcePath);
    return false;
  }
  std::string error;
  const std::optional<engine::Json> root = engine::ParseJson(*text, {}, &error);
  const engine::Json* data = root ? JSONTools::Member(*root, "data") : nullptr;
  if (data == nullptr || !data->is_array()) {
    KX::ERROR("consumable catalogue {0} holds no list of consumables ({1}); no consumables this session", kResourcePath,
              root ? std::string("no \"data\" list") : error);
    return false;
  }
  for (const engine::Json& record : *data) {
    if (!record.is_object()) continue;
    const engine::Json* type = JSONTools::Member(record, "Type");
    // A missing or non-text type becomes an empty name, which gives a plain consumable instead of
    // dropping the record.
    auto consumable = ConsumableFromString(type != nullptr && type->is_string() ? type->get<std::string>() : "");
    consumable->SetDataFromDictionary(record);
    // The id indexes the player's inventory, which is sized to the highest id.
    if (consumable->PID < 0 || consumable->PID > kHighestAllowedId) {
      KX::WARN("consumable {0} has id {1}, outside 0 to {2}; skipped", consumable->Title, consumable->PID,
               kHighestAllowedId);
      continue;
    }
    list_.push_back(std::move(consumable));
  }
  return true;
}

// With duplicate ids the first record in file order wins. The shared pointer keeps the consumable
// alive for its holder even after a reload clears the list.
std::shared_ptr<BaseConsumable> ConsumableStore::ConsumableFromID(int pid) {
  for (const auto& consumable : list_) {
    if (consumable->PID == pid) return consumable;
  }
  return nullptr;
}

// Starts at -1 so that an empty catalogue differs from one whose highest id is 0.
int ConsumableStore::HighestConsumableId() {
  int highest = -1;
  for (const auto& consumable : list_) highest = std::max(highest, consumable->PID);
  return highest;
}

void ConsumableStore::ResetForTests() {
  list_.clear();
  loaded_ = false;
}
