#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"
#include "ui/gatcha_data_set.h"

// The card-flip prize table, read from the built-in "QIXGameData/GatchaPrizes":
//   {"gatchaList": [{"type": "COINS", "amount": 250, "randomWeight": 30, "active": true}, ...]}
// An entry with an unknown kind is left out with an error naming it; a file that cannot be
// read leaves the table empty, which deals empty cards.
class GatchaData {
 public:
  static constexpr std::string_view kResource = "QIXGameData/GatchaPrizes";

  std::vector<GatchaDataSet> gatchaList;

  // The table in `json`; entries that are no prize are reported in `errors` and skipped.
  static GatchaData FromJson(const engine::Json& json, std::vector<std::string>* errors = nullptr);
  // The built-in table, errors logged.
  static GatchaData LoadResource(std::string_view resource = kResource);

  // The weighted draw for `u` in [0, 1): r = floor(W·u) over the active entries' weights W,
  // the first active entry whose weight takes r below zero. Negative weights count as none;
  // sums are 64-bit. With W = 0 the card is EMPTY.
  GatchaDataSet Draw(double u) const;
};
