// Any JSON object as a saved record: the player, character and buff readers, and the
// reflective record reader over every kind of field it knows.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"
#include "fuzz_support.h"
#include "profile/buff.h"
#include "profile/character_stats.h"
#include "profile/player_stats.h"
#include "profile/serialization_utils.h"

namespace {

using engine::Json;

struct Leaf {
  std::int32_t count = 0;
  std::string label;

  static const RecordFields<Leaf>& Fields() {
    static const RecordFields<Leaf> fields{SerializationUtils::Field("count", &Leaf::count),
                                           SerializationUtils::Field("label", &Leaf::label)};
    return fields;
  }
};

// One field of every kind the reflective reader stores.
struct EveryField {
  std::string text = "t";
  bool flag = false;
  std::int64_t wide = 1;
  std::int32_t narrow = 2;
  double real = 0.5;
  float single = 1.0f;
  AnyList anyList;
  AnyMap anyMap;
  std::vector<Leaf> leaves;
  std::map<std::int32_t, std::int64_t> byId;
  std::map<std::string, std::int32_t> byName;

  static const RecordFields<EveryField>& Fields() {
    using S = SerializationUtils;
    static const RecordFields<EveryField> fields{
        S::Field("text", &EveryField::text),       S::Field("flag", &EveryField::flag),
        S::Field("wide", &EveryField::wide),       S::Field("narrow", &EveryField::narrow),
        S::Field("real", &EveryField::real),       S::Field("single", &EveryField::single),
        S::Field("anyList", &EveryField::anyList), S::Field("anyMap", &EveryField::anyMap),
        S::Field("leaves", &EveryField::leaves),   S::Field("byId", &EveryField::byId),
        S::Field("byName", &EveryField::byName)};
    return fields;
  }
};

void ReadPlayer(const Json& dict) {
  // A record written by the game reads back as itself. One pass first: a new player's
  // bought powers gain power 1 the first time they are read, as every saved list does.
  const Json once = PlayerStats(PlayerStats(dict).ToDict()).ToDict();
  const Json twice = PlayerStats(once).ToDict();
  if (twice != once) std::fprintf(stderr, "%s\n%s\n", engine::WriteJson(once).c_str(), engine::WriteJson(twice).c_str());
  FUZZ_CHECK(twice == once);
}

void ReadBuff(const Json& dict) {
  const Buff buff(dict);
  FUZZ_CHECK(Buff(buff.ToDict()) == buff);
}

void ReadReflective(std::string_view text) {
  EveryField record;
  if (!SerializationUtils::FromJson(record, text)) return;
  const std::string written = SerializationUtils::ToJson(record);
  EveryField again;
  FUZZ_CHECK(SerializationUtils::FromJson(again, written));
  // Single-precision fields take whole numbers only, so compare what survives a second pass.
  EveryField third;
  FUZZ_CHECK(SerializationUtils::FromJson(third, SerializationUtils::ToJson(again)));
  FUZZ_CHECK(SerializationUtils::ToJson(third) == SerializationUtils::ToJson(again));

  WrappedDict table;
  if (SerializationUtils::FromJson(table, text)) {
    WrappedDict back;
    FUZZ_CHECK(SerializationUtils::FromJson(back, SerializationUtils::ToJson(table)));
    FUZZ_CHECK(back.dict == table.dict);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  ReadReflective(text);
  const auto root = engine::ParseJson(text);
  if (!root || !root->is_object()) return 0;
  ReadPlayer(*root);
  ReadBuff(*root);
  CharacterStats character;
  character.UpdateWithSerializedData(*root);
  // A player record is most often met inside a save's "Players" array.
  if (const auto players = root->find("Players"); players != root->end() && players->is_array()) {
    for (const Json& element : *players) {
      if (element.is_object()) ReadPlayer(element);
    }
  }
  return 0;
}
