// Any JSON as objective records: the objective and condition readers shared by the data
// files, the save file's active slots and server challenges, and the rank level reader.
// A record the game wrote must read back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "engine/json.h"
#include "fuzz_support.h"
#include "objectives/condition_proto_data.h"
#include "objectives/objective_level.h"
#include "objectives/objective_proto_data.h"

namespace {

using engine::Json;

// One pass first: the readers normalise what they take (texts become numbers, names
// become enumerations), so the written form is the fixed point.
template <typename Record, typename Write>
void CheckFixedPoint(const Json& dict, Write write) {
  const Json once = write(Record(write(Record(dict))));
  const Json twice = write(Record(once));
  if (twice != once) std::fprintf(stderr, "%s\n%s\n", engine::WriteJson(once).c_str(), engine::WriteJson(twice).c_str());
  FUZZ_CHECK(twice == once);
}

void ReadRecord(const Json& dict) {
  if (!dict.is_object()) return;
  CheckFixedPoint<ObjectiveProtoData>(dict, [](const ObjectiveProtoData& o) { return o.ToDict(true); });
  const ObjectiveProtoData objective(dict);
  objective.ToWebObjectiveDict(true);
  objective.IsComplete();
  CheckFixedPoint<ConditionProtoData>(dict, [](const ConditionProtoData& c) { return c.ToDict(); });
  ConditionProtoData(dict).ToWebCondDict(true);
  CheckFixedPoint<ObjectiveLevel>(dict, [](const ObjectiveLevel& l) { return l.ToDict(); });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const auto root = engine::ParseJson(std::string_view(reinterpret_cast<const char*>(bytes), size));
  if (!root) return 0;
  // A catalogue is an array of records, alone or inside its envelope.
  const Json& records = root->is_object() && root->contains("data") ? (*root)["data"] : *root;
  if (records.is_array()) {
    for (const Json& record : records) ReadRecord(record);
  } else {
    ReadRecord(records);
  }
  return 0;
}
