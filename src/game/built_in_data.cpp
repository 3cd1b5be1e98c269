#include "game/built_in_data.h"

namespace game {

namespace {

// Each is read at start-up or at the first run; a damaged file is the loader's business, a
// missing one means the game's data folder is not where the game looks.
constexpr const char* kRequiredResources[] = {
    "QIXGameData/TrackPieces/Set1",  // the first environment's piece table
    "Prefabs/TrackPiece",            // the generated piece models
    "QIXGameData/BalanceData",
    "QIXGameData/Characters",
    "QIXGameData/Powers",
    "QIXGameData/Objectives",
    "QIXGameData/ObjectiveLevels",
    "engine/layers",
    "ui/hud",
    "settings",
};

}  // namespace

std::vector<std::string> MissingBuiltInData(const engine::Resources& resources) {
  std::vector<std::string> missing;
  for (const char* name : kRequiredResources) {
    if (!resources.Find(name)) missing.emplace_back(name);
  }
  return missing;
}

std::string MissingBuiltInDataMessage(const engine::Resources& resources) {
  const std::vector<std::string> missing = MissingBuiltInData(resources);
  if (missing.empty()) return {};
  std::string text = "the game's built-in data was not found (missing ";
  for (std::size_t i = 0; i < missing.size(); ++i) text += (i == 0 ? "\"" : ", \"") + missing[i] + "\"";
  text += "; looked in";
  const auto& roots = resources.Roots();
  if (roots.empty()) text += " no folder";
  for (std::size_t i = 0; i < roots.size(); ++i) text += (i == 0 ? " " : ", ") + roots[i].string();
  return text + ")";
}

}  // namespace game
