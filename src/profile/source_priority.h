#pragma once

#include <string_view>

// Where a setting's value came from. A value may only be replaced from a source of equal
// or higher rank, so a server push never beats a developer's local file.
enum class SourcePriority : int {
  CodeDefault = 0,
  AppSettingsTextFile = 1,
  GameServer = 2,
  LocalSettingsTextFile = 3,
  DeviceSettingsTextFile = 4,
  RuntimeOverride = 5,
};

// The member's name, as the refusal warnings print it.
std::string_view SourcePriorityName(SourcePriority priority);
