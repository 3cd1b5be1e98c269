#pragma once

#include "profile/source_priority.h"

// A typed setting handed out at least once. `hasDefault` stays false while only writers
// have touched the key: the first reader's default is then adopted without a complaint.
template <typename T>
struct BaseSetting {
  T curValue{};
  T defaultValue{};
  SourcePriority sourcePriority = SourcePriority::CodeDefault;
  bool hasDefault = false;
};
