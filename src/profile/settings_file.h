#pragma once

#include <string_view>

#include "profile/raw_value.h"
#include "profile/source_priority.h"

// One settings text file: "key = value" lines, "#" comments and blank lines. Every
// malformed line is reported and skipped; a key given twice keeps its later line.
class SettingsFile {
 public:
  static void Read(std::string_view fileName, std::string_view text, SourcePriority priority, RawValueTable& into);
};
