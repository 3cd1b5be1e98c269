/*
 * Writes a character as a record and applies a saved one over the built-in data. More is written
 * than is read back: names, prices and lists go out but are not taken in again, so an old save
 * cannot undo a change to the character set.
 */
#include "profile/character_stats.h"

#include "common/json_tools.h"
#include "common/kx.h"

engine::Json CharacterStats::ToDict() const {
  engine::Json dict = engine::Json::object();
  dict["v"] = Version;
  dict["displayname"] = displayName;
  dict["cid"] = characterId;
  dict["gear"] = gearItems;
  dict["u"] = unlocked;
  dict["uc"] = unlockCost;
  dict["ct"] = std::string(CostTypeName(unlockCostType));
  dict["pvi"] = protoVisualIndex;
  dict["art"] = artifactItems;
  dict["pid"] = powerID;
  return dict;
}

void CharacterStats::UpdateWithSerializedData(const engine::Json& dict) {
  if (JSONTools::ReadInt(dict, "v") < 1) return;
  if (const auto* u = JSONTools::Member(dict, "u")) {
    if (u->is_boolean()) {
      unlocked = u->get<bool>();
    } else {
      KX::WARN("character {0}: saved unlock flag is not a boolean, kept {1}", characterId, unlocked);
    }
  }
  if (const auto* pid = JSONTools::Member(dict, "pid")) powerID = JSONTools::ReadInt(pid);
}
