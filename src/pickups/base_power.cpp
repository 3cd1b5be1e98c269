/*
 * Loads and saves a power's catalogue record, and adjusts numbers by what the player owns for that
 * power. SetDataFromDictionary reads a record over the current fields and ToDict writes the same
 * keys back. ApplyBuff and ApplyGemmedUpgrade both end in ApplyStatChange, one with a live buff
 * from the player's profile, the other with the power's own prototype buff. A buff use is spent in
 * deactivate, not in activate, so the buff still counts while the power runs.
 */
#include "pickups/base_power.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/json_tools.h"
#include "common/kx.h"
#include "pickups/number_text.h"
#include "pickups/pickup_stats.h"
#include "profile/game_profile.h"
#include "common/safe_math.h"

namespace {

bool IsNumber(const engine::Json* value) { return value != nullptr && value->is_number(); }

PlayerStats* Player() {
  GameProfile* profile = GameProfile::SharedInstance();
  return profile != nullptr ? &profile->Player() : nullptr;
}

}  // namespace

// With a default of 10 and a value of 0.5, Percent gives 15, Absolute gives 0.5, Relative gives
// 10.5 and CopyStatValue leaves 10. A percentage is therefore a fraction of one, not a number out
// of a hundred.
double ApplyStatChange(double defaultValue, StatValueType type, double value) {
  switch (type) {
    case StatValueType::Percent: return defaultValue + value * defaultValue;
    case StatValueType::Absolute: return static_cast<float>(value);
    case StatValueType::Relative: return defaultValue + value;
    case StatValueType::CopyStatValue: return defaultValue;
  }
  return defaultValue;
}

// Returns the first match, as a pointer into the player's own list. Use it before anything adds to
// or removes from that list.
Buff* FindActivePowerBuff(PlayerStats& player, int powerId) {
  for (Buff& buff : player.buffs) {
    if (buff.buffType == BuffType::Powerup && buff.itemID == powerId && buff.usesLeft > 0) return &buff;
  }
  return nullptr;
}

// Spends from the first active buff alone: with two buffs holding 1 and 3 uses, the first drops to
// 0 and is erased, the second keeps 3.
void ConsumePowerBuffUse(PlayerStats& player, int powerId) {
  Buff* buff = FindActivePowerBuff(player, powerId);
  if (buff == nullptr) return;
  buff->usesLeft -= 1;
  // A save may carry a buff with no or negative uses; none of those may stay active.
  std::erase_if(player.buffs, [&](const Buff& b) {
    return b.buffType == BuffType::Powerup && b.itemID == powerId && b.usesLeft <= 0;
  });
}

BasePower::BasePower() = default;

BasePower::BasePower(const engine::Json& dict) { SetDataFromDictionary(dict); }

void BasePower::SetDefaults(std::string type, std::string title, std::string description, std::string icon,
                            double value, int cost) {
  Type = std::move(type);
  Title = std::move(title);
  Description = std::move(description);
  IconName = std::move(icon);
  Duration = baseValue_ = value;
  Cost = cost;
}

// Missing keys are treated in two ways. Texts, PID, Value, Cost and CostType keep what the fields
// already hold, while ProtoBuff, SortPriority and fillRateMultiplier fall back to a default-built
// buff, 0 and 1. A record that is no object changes nothing.
void BasePower::SetDataFromDictionary(const engine::Json& dict) {
  if (!dict.is_object()) return;
  const auto text = [&](std::string_view key, std::string& field) {
    const engine::Json* value = JSONTools::Member(dict, key);
    if (value != nullptr && value->is_string()) field = value->get<std::string>();
  };
  text("Title", Title);
  text("Description", Description);
  text("Type", Type);
  text("BuffDescription", BuffDescription);
  text("IconName", IconName);
  if (const engine::Json* pid = JSONTools::Member(dict, "PID")) PowerID = JSONTools::ReadInt(pid);
  if (const engine::Json* value = JSONTools::Member(dict, "Value"); IsNumber(value)) {
    baseValue_ = Duration = JSONTools::ReadDouble(value);
  }
  if (const engine::Json* cost = JSONTools::Member(dict, "Cost"); IsNumber(cost)) {
    Cost = SafeMath::TruncateToInt(JSONTools::ReadDouble(cost));
  }
  if (const engine::Json* costType = JSONTools::Member(dict, "CostType")) {
    std::optional<::CostType> named;
    if (costType->is_string()) named = CostTypeFromName(costType->get<std::string>());
    // A CostType that is present but is no known name replaces the current one with Coin.
    CostType = named.value_or(::CostType::Coin);
  }
  const engine::Json* buff = JSONTools::Member(dict, "ProtoBuff");
  mProtoBuff = buff != nullptr && buff->is_object() ? Buff(*buff) : Buff();
  SortPriority = ReadIntText(JSONTools::Member(dict, "SortPriority")).value_or(0);
  fillRateMultiplier = ReadFloatText(JSONTools::Member(dict, "fillRateMultiplier")).value_or(1.0f);
  Active = false;
}

engine::Json BasePower::ToDict() const {
  engine::Json dict = engine::Json::object();
  dict["Title"] = Title;
  dict["Description"] = Description;
  dict["Type"] = Type;
  dict["BuffDescription"] = BuffDescription;
  dict["IconName"] = IconName;
  dict["PID"] = PowerID;
  // Saves the base value rather than Duration, which a firing may have changed.
  dict["Value"] = baseValue_;
  dict["Cost"] = Cost;
  dict["CostType"] = std::string(CostTypeName(CostType));
  dict["ProtoBuff"] = mProtoBuff.ToDict();
  dict["SortPriority"] = std::to_string(SortPriority);
  dict["fillRateMultiplier"] = FloatText(fillRateMultiplier);
  return dict;
}

std::string BasePower::ToJson() const { return engine::WriteJson(ToDict()); }

double BasePower::ApplyBuff(double defaultValue) const {
  PlayerStats* player = Player();
  if (player == nullptr) return defaultValue;
  const Buff* buff = FindActivePowerBuff(*player, PowerID);
  return buff != nullptr ? ApplyStatChange(defaultValue, buff->statValueType, buff->statValue) : defaultValue;
}

double BasePower::ApplyGemmedUpgrade(double defaultValue) const {
  PlayerStats* player = Player();
  if (player == nullptr) return defaultValue;
  const auto& gemmed = player->powersGemmed;
  if (std::find(gemmed.begin(), gemmed.end(), PowerID) == gemmed.end()) return defaultValue;
  return ApplyStatChange(defaultValue, mProtoBuff.statValueType, mProtoBuff.statValue);
}

void BasePower::activate() {
  Active = true;
  PickupStats::Add(PickupStat::UseAbility);
  if (Type != "InstaPoofPower") PickupStats::Add(PickupStat::UsePowerupOtherThanShield);
}

// Active is not checked, so a second call would spend a second buff use; call it once for a
// firing.
void BasePower::deactivate() {
  Active = false;
  if (PlayerStats* player = Player()) ConsumePowerBuffUse(*player, PowerID);
}

// The base power has no lasting effect, so its first check already reports it over.
bool BasePower::update() { return false; }
