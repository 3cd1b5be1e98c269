/*
 * Turns a death type into its name through a table shifted by one, because the enum starts at -1:
 * Fire, value 2, reads entry 3.
 */
#include "run/death_types.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 13> kNames = {
    "Unknown", "Fall", "Eaten", "Fire", "Mine", "MineLedge", "Fence",
    "Wheel", "WaterFall", "Ledge", "SceneryTree", "SceneryRock", "Baboon"};

}  // namespace

std::string_view DeathTypeName(DeathTypes type) {
  const int index = static_cast<int>(type) + 1;
  if (index < 0 || index >= static_cast<int>(kNames.size())) return "Unknown";
  return kNames[static_cast<std::size_t>(index)];
}
