// The built-in character set: names, prices, powers and looks, read from one data file.
#include <array>
#include <string_view>

#include "common/json_tools.h"
#include "common/kx.h"
#include "engine/resources.h"
#include "profile/game_profile.h"

namespace {

using engine::Json;

constexpr std::string_view kCharacterSetResource = "QIXGameData/Characters";

// Ties one JSON key to the function that stores its value. It holds a plain function pointer, so
// the lambdas in the table must not capture anything.
struct CharacterField {
  std::string_view key;
  void (*read)(CharacterStats& character, const Json& value);
};

void ReadText(std::string& target, const Json& value, std::string_view key) {
  if (value.is_string()) {
    target = value.get<std::string>();
  } else {
    KX::WARN("character set: \"{0}\" is not a text, kept \"{1}\"", key, target);
  }
}

// A value that is not a list leaves the target as it was. A list replaces it whole, with one entry
// for each element, so positions are kept.
void ReadIntList(std::vector<int>& target, const Json& value) {
  if (!value.is_array()) return;
  target.clear();
  for (const auto& element : value) target.push_back(JSONTools::ReadInt(&element));
}

// Each entry writes its own fields, so their order does not matter. A new field needs one more
// entry here, and a record without that key keeps the default from CharacterStats.
const std::array kCharacterFields{
    CharacterField{"displayName", [](CharacterStats& c, const Json& v) { ReadText(c.displayName, v, "displayName"); }},
    CharacterField{"characterId", [](CharacterStats& c, const Json& v) { c.characterId = JSONTools::ReadInt(&v); }},
    CharacterField{"gearItems", [](CharacterStats& c, const Json& v) { ReadIntList(c.gearItems, v); }},
    CharacterField{"unlocked", [](CharacterStats& c, const Json& v) { if (v.is_boolean()) c.unlocked = v.get<bool>(); }},
    CharacterField{"unlockCost", [](CharacterStats& c, const Json& v) { c.unlockCost = JSONTools::ReadInt(&v); }},
    CharacterField{"unlockCostType",
                   [](CharacterStats& c, const Json& v) {
                     if (!v.is_string()) return;
                     // An unknown name yields no type, and the cost type then stays at Coin.
                     if (auto type = CostTypeFromName(v.get_ref<const std::string&>())) c.unlockCostType = *type;
                   }},
    CharacterField{"protoVisualIndex", [](CharacterStats& c, const Json& v) { c.protoVisualIndex = JSONTools::ReadInt(&v); }},
    CharacterField{"artifactItems", [](CharacterStats& c, const Json& v) { ReadIntList(c.artifactItems, v); }},
    CharacterField{"powerID", [](CharacterStats& c, const Json& v) { c.powerID = JSONTools::ReadInt(&v); }},
    CharacterField{"IconName", [](CharacterStats& c, const Json& v) { ReadText(c.IconName, v, "IconName"); }},
    CharacterField{"colliderRadius",
                   [](CharacterStats& c, const Json& v) { c.colliderRadius = static_cast<float>(JSONTools::ReadDouble(&v)); }},
    CharacterField{"deathImagePrefix", [](CharacterStats& c, const Json& v) { ReadText(c.deathImagePrefix, v, "deathImagePrefix"); }},
    CharacterField{"sounds",
                   [](CharacterStats& c, const Json& v) {
                     if (!v.is_array()) return;
                     c.sounds.clear();
                     for (const auto& sound : v) {
                       // Elements that are not texts are dropped and the later ones move up: "a",
                       // 3, "b" becomes "a", "b".
                       if (sound.is_string()) c.sounds.push_back(sound.get<std::string>());
                     }
                   }},
    CharacterField{"SortPriority",
                   [](CharacterStats& c, const Json& v) { c.SortPriority = c.DefaultSortPriority = JSONTools::ReadInt(&v); }},
};

// Walks the table and not the record, so keys in the record that the table does not name are
// passed over without a warning.
CharacterStats ReadCharacter(const Json& record) {
  CharacterStats character;
  for (const CharacterField& field : kCharacterFields) {
    if (const Json* value = JSONTools::Member(record, field.key)) field.read(character, *value);
  }
  return character;
}

}  // namespace

// Clears all three lists first, so that a repeated call rebuilds them instead of appending. Unlock
// flags and powers changed since the last call are lost with the old characters, and references
// into Characters must not be kept across it.
void GameProfile::SetUpDefaultCharacters() {
  Characters.clear();
  CharacterOrder.clear();
  ProtoCharacterVisuals.clear();

  const auto text = engine::Resources::Shared().LoadText(kCharacterSetResource);
  std::string error;
  // A missing file and a failed parse both end as an empty root, and the error below tells them
  // apart by whether there was text. The list and the later members point into root, so it has to
  // live until the end of the method.
  const auto root = text ? engine::ParseJson(*text, {}, &error) : std::nullopt;
  const Json* list = root ? JSONTools::Member(*root, "characters") : nullptr;
  if (list == nullptr || !list->is_array()) {
    KX::ERROR("character set {0} is missing or unreadable ({1}); only a stand-in character is available",
              kCharacterSetResource, text ? error : std::string("not found"));
    // Keeps Characters from being empty. A new CharacterStats is locked, so it is unlocked by
    // hand, and its default id 0 already matches its position. The order and the visuals stay
    // empty in this case.
    CharacterStats standIn;
    standIn.unlocked = true;
    Characters.push_back(standIn);
    return;
  }
  for (const auto& record : *list) {
    CharacterStats character = ReadCharacter(record);
    // Taken before the push, so it is the index the character is about to get.
    // GetActiveCharacter() picks by index while IsPowerEquipped() compares ids, and the two agree
    // only if id and index are equal: a third record with id 7 is given id 2.
    const int position = static_cast<int>(Characters.size());
    if (character.characterId != position) {
      KX::WARN("character \"{0}\" has id {1} at position {2}; the position is its id", character.displayName,
               character.characterId, position);
      character.characterId = position;
    }
    Characters.push_back(std::move(character));
  }
  // Positions are stored as they come; OrderCharacters() later refuses those that no character
  // holds.
  if (const Json* order = JSONTools::Member(*root, "order"); order != nullptr && order->is_array()) {
    for (const auto& position : *order) CharacterOrder.push_back(JSONTools::ReadInt(&position));
  }
  if (const Json* visuals = JSONTools::Member(*root, "visuals"); visuals != nullptr && visuals->is_array()) {
    for (const auto& visual : *visuals) {
      // A visual that is not a text is left out, so those after it move down one index.
      if (visual.is_string()) ProtoCharacterVisuals.push_back({visual.get<std::string>()});
    }
  }
}
