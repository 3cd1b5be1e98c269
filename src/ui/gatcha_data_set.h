#pragma once

#include <cstdint>

#include "ui/gatcha_type.h"

// One entry of the card-flip prize table: a kind, how much of it, and how often it is drawn
// (a weight among the active entries).
struct GatchaDataSet {
  GatchaType type = GatchaType::EMPTY;
  std::int32_t amount = 0;
  std::int32_t randomWeight = 0;
  bool active = true;
};
