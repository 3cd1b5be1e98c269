/*
 * Reads and writes the consumables' data and carries out their effects. Each override of Activate
 * calls the base first, which counts the use and marks the item active, then applies its own
 * effect and adds its own statistic. Effects on the run go through the current PowerHost and are
 * skipped when there is none, though the use is still counted.
 */
#include "pickups/base_consumable.h"

#include "common/json_tools.h"
#include "pickups/bonus_item.h"
#include "pickups/number_text.h"
#include "pickups/pickup_stats.h"
#include "pickups/power_host.h"
#include "profile/game_profile.h"
#include "common/safe_math.h"

// Overlays the record on the present values: a missing or unreadable entry changes nothing, so the
// Type set by a subclass constructor stays unless the record names another.
void BaseConsumable::SetDataFromDictionary(const engine::Json& dict) {
  if (!dict.is_object()) return;
  const auto text = [&](std::string_view key, std::string& field) {
    const engine::Json* value = JSONTools::Member(dict, key);
    if (value != nullptr && value->is_string()) field = value->get<std::string>();
  };
  text("Type", Type);
  text("Title", Title);
  text("Subtitle", Subtitle);
  text("Description", Description);
  text("IconName", IconName);
  // The numbers go through the text readers because ToDict writes them as text.
  if (auto cost = ReadIntText(JSONTools::Member(dict, "Cost"))) Cost = *cost;
  if (const engine::Json* costType = JSONTools::Member(dict, "CostType"); costType != nullptr && costType->is_string()) {
    if (auto named = CostTypeFromName(costType->get<std::string>())) CostType = *named;
  }
  if (auto value = ReadFloatText(JSONTools::Member(dict, "Value"))) Value = *value;
  if (auto duration = ReadFloatText(JSONTools::Member(dict, "Duration"))) Duration = *duration;
  if (auto sort = ReadIntText(JSONTools::Member(dict, "SortPriority"))) SortPriority = *sort;
  if (auto pid = ReadIntText(JSONTools::Member(dict, "PID"))) PID = *pid;
}

engine::Json BaseConsumable::ToDict() const {
  engine::Json dict = engine::Json::object();
  dict["Type"] = Type;
  dict["Title"] = Title;
  dict["Subtitle"] = Subtitle;
  dict["Description"] = Description;
  dict["IconName"] = IconName;
  dict["Cost"] = std::to_string(Cost);
  dict["CostType"] = std::string(CostTypeName(CostType));
  dict["Value"] = FloatText(Value);
  dict["Duration"] = FloatText(Duration);
  dict["SortPriority"] = std::to_string(SortPriority);
  dict["PID"] = std::to_string(PID);
  return dict;
}

std::string BaseConsumable::ToJson() const { return engine::WriteJson(ToDict()); }

// Without a profile the factor is 1 and the full price applies. Truncation favours the player: 999
// at a factor of 0.5 is 499.5 and costs 499.
int BaseConsumable::DiscountedCost() const {
  GameProfile* profile = GameProfile::SharedInstance();
  const double factor = profile != nullptr ? profile->GetHeadStartDiscount() : 1.0;
  return SafeMath::TruncateToInt(static_cast<double>(Cost) * factor);
}

void BaseConsumable::Activate() {
  PickupStats::Add(PickupStat::UseConsumable);
  Active = true;
}

void HeadStartConsumable::Activate() {
  BaseConsumable::Activate();
  if (PowerHost* host = PowerHost::Current()) {
    host->StartBoost(Value);
    host->SetSuperBoost(true);
  }
  // The limit itself is still a normal head start: 1000 counts as normal, 1001 as mega.
  PickupStats::Add(Value <= kNormalHeadStartLimit ? PickupStat::UseConsumableHeadStart
                                                  : PickupStat::UseConsumableMegaHeadStart);
}

void ExtraMultiplierConsumable::Activate() {
  BaseConsumable::Activate();
  // The multiplier is whole, so a Value of 2.9 adds 2. Profile and runner get the same amount.
  const int amount = SafeMath::TruncateToInt(Value);
  if (GameProfile* profile = GameProfile::SharedInstance()) {
    // Added to what is there, so several uses build up; the sum stops at the integer limit instead
    // of overflowing.
    profile->AdditionalScoreMultiplier = SafeMath::SaturatingAdd(profile->AdditionalScoreMultiplier, amount);
  }
  // The runner took its multiplier at the start of this run; the player paid for this run.
  if (PowerHost* host = PowerHost::Current()) host->RaiseScoreMultiplier(amount);
  PickupStats::Add(PickupStat::UseConsumableMultiplier);
}

// Ends the item at its first update. Only Active is cleared; the raised multiplier stays.
bool ExtraMultiplierConsumable::Update() {
  Deactivate();
  return false;
}

void NoStumbleConsumable::Activate() {
  BaseConsumable::Activate();
  if (PowerHost* host = PowerHost::Current()) host->StartNoStumble();
  PickupStats::Add(PickupStat::UseConsumableStumbleProof);
}

// The reveal is switched through a static call, not held by this item, so it needs the matching
// Deactivate to turn it off.
void ThirdEyeConsumable::Activate() {
  BaseConsumable::Activate();
  BonusItem::ShowAllPowerUps(true);
  PickupStats::Add(PickupStat::UseConsumableThirdEye);
}

void ThirdEyeConsumable::Deactivate() {
  BaseConsumable::Deactivate();
  // Switches the reveal off whichever item turned it on, so with two active at once the first to
  // end ends it for both.
  BonusItem::ShowAllPowerUps(false);
}
