#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"
#include "track/track_piece_table.h"

// Checks the authored track content: every piece a row names is defined alongside it,
// every variation has a model, and every model keeps the contract the track relies on.
class TrackContentCheck {
 public:
  // Problems found in the shipped tables and their generated models; empty when all is well.
  static std::vector<std::string> Run();
  // Links of `rows` that name a type no table in `tables` defines.
  static std::vector<std::string> CheckLinks(const std::string& label, const std::vector<const TrackPieceTable*>& tables);
  // Contract problems of one model standing for `definition`.
  static std::vector<std::string> CheckModel(const TrackPieceTypeDefinition& definition, const std::string& variation);
  // Problems of one environment set's record as its file holds it: a number with a fraction
  // names its field, as the record's single-precision fields take whole numbers only.
  static std::vector<std::string> CheckSetRecord(const std::string& label, const engine::Json& record);
  // Names the set's sound fields (music, footsteps) that name no sound on hand.
  static std::vector<std::string> CheckSetSounds(const std::string& label, const engine::Json& record);
  static constexpr std::string_view kSoundFolder = "Qix/KXQixSound/";
};
