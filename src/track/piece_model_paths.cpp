/*
 * Builds resource paths for piece models by putting a variation name into a folder template.
 * CandidatePaths gives a full search list, while BestGuessPath settles on one path from the name's
 * prefix alone. Neither checks that a model exists; that is left to the caller.
 */
#include "track/piece_model_paths.h"

#include "engine/text_format.h"

namespace {
// A text shorter than the prefix compares unequal, so it needs no length check.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
}  // namespace

const std::vector<std::string_view>& PieceModelPaths::SEARCH_PATHS() {
  static const std::vector<std::string_view> paths = {ZUVAZ_PREFAB_PATH,       FERNHOLT_PREFAB_PATH,
                                                      BALLOON_PREFAB_PATH,     TUNNEL_TRANSITION_PREFAB_PATH,
                                                      DARK_FOREST_PREFAB_PATH, AMBERTRAIL_PREFAB_PATH,
                                                      CORVALE_PREFAB_PATH};
  return paths;
}

std::string_view PieceModelPaths::TemplateForTable(int table) {
  switch (table) {
    case 0: return ZUVAZ_PREFAB_PATH;
    case 1: return FERNHOLT_PREFAB_PATH;
    case 2: return DARK_FOREST_PREFAB_PATH;
    case 3: return AMBERTRAIL_PREFAB_PATH;
    case 4: return CORVALE_PREFAB_PATH;
    case 9: return BALLOON_PREFAB_PATH;
    case 10: return TUNNEL_TRANSITION_PREFAB_PATH;
    // Tables without a folder of their own, such as 5 to 8, use the shared template pieces.
    default: return PREFAB_PATH;
  }
}

std::string PieceModelPaths::Fill(std::string_view pathTemplate, std::string_view name) {
  return engine::Format(pathTemplate, name);
}

// A known prefix only moves its folder to the front. A name starting with "qix_fh" gives eight
// paths, with fernholt both first and third.
std::vector<std::string> PieceModelPaths::CandidatePaths(std::string_view name) {
  std::vector<std::string> paths;
  if (StartsWith(name, FERNHOLT_PREFIX)) paths.push_back(Fill(FERNHOLT_PREFAB_PATH, name));
  else if (StartsWith(name, TUNNEL_TRANSITION_PREFIX)) paths.push_back(Fill(TUNNEL_TRANSITION_PREFAB_PATH, name));
  for (auto path : SEARCH_PATHS()) paths.push_back(Fill(path, name));
  return paths;
}

std::string PieceModelPaths::BestGuessPath(std::string_view name) {
  if (StartsWith(name, FERNHOLT_PREFIX)) return Fill(FERNHOLT_PREFAB_PATH, name);
  if (StartsWith(name, TUNNEL_TRANSITION_PREFIX)) return Fill(TUNNEL_TRANSITION_PREFAB_PATH, name);
  if (StartsWith(name, DARK_FOREST_PREFIX)) return Fill(DARK_FOREST_PREFAB_PATH, name);
  if (StartsWith(name, BALLOON_PREFIX)) return Fill(BALLOON_PREFAB_PATH, name);
  // With no known prefix the bare name comes back, without folder or "_prefab" ending.
  return std::string(name);
}
