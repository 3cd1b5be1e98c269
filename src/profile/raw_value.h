#pragma once

#include <string>

#include "profile/source_priority.h"

// A setting's text as a settings file gave it, before anyone asked for it with a type.
struct RawValue {
  std::string rawString;
  SourcePriority sourcePriority = SourcePriority::CodeDefault;
};

#include <functional>
#include <map>

// Key to file text, for every key any settings file named; a later, higher-ranked file's
// entry replaces an earlier one.
using RawValueTable = std::map<std::string, RawValue, std::less<>>;
