/*
 * Turns a rank into its name by using its number as an array index, so kNames must follow the
 * enum's order.
 */
#include "profile/source_priority.h"

#include <array>

std::string_view SourcePriorityName(SourcePriority priority) {
  static constexpr std::array<std::string_view, 6> kNames = {
      "CodeDefault",           "AppSettingsTextFile",    "GameServer",
      "LocalSettingsTextFile", "DeviceSettingsTextFile", "RuntimeOverride"};
  // A negative number wraps to a huge index, so one comparison covers both ends.
  const auto index = static_cast<std::size_t>(priority);
  return index < kNames.size() ? kNames[index] : std::string_view("Unknown");
}
