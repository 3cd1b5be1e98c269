#pragma once
#include <string>
#include <string_view>
#include <vector>

// Where piece models live. The set folders, in the order a model is searched for.
struct PieceModelPaths {
  static constexpr std::string_view PREFAB_PATH = "Prefabs/Varn/environments/template_pieces/{0}_prefab";
  static constexpr std::string_view ZUVAZ_PREFAB_PATH = "Prefabs/Varn/environments/zuvaz/{0}_prefab";
  static constexpr std::string_view FERNHOLT_PREFAB_PATH = "Prefabs/Varn/environments/fernholt/{0}_prefab";
  static constexpr std::string_view DARK_FOREST_PREFAB_PATH = "Prefabs/Varn/environments/darkforest/{0}_prefab";
  static constexpr std::string_view AMBERTRAIL_PREFAB_PATH = "Prefabs/Varn/environments/ambertrail/{0}_prefab";
  static constexpr std::string_view CORVALE_PREFAB_PATH = "Prefabs/Varn/environments/corvale/{0}_prefab";
  static constexpr std::string_view TUNNEL_TRANSITION_PREFAB_PATH =
      "Prefabs/Varn/environments/tunneltransition/{0}_prefab";
  static constexpr std::string_view BALLOON_PREFAB_PATH = "Prefabs/Varn/environments/balloon/{0}_prefab";
  static constexpr std::string_view ZUVAZ_CODE = "";
  static constexpr std::string_view FERNHOLT_CODE = "fh";
  static constexpr std::string_view DARK_FOREST_CODE = "df";
  static constexpr std::string_view TUNNEL_TRANSITION_CODE = "tt";
  static constexpr std::string_view BALLOON_CODE = "bc";
  static constexpr std::string_view TUNNEL_TRANSITION_PREFIX = "qix_tt";
  static constexpr std::string_view FERNHOLT_PREFIX = "qix_fh";
  static constexpr std::string_view DARK_FOREST_PREFIX = "qix_df";
  static constexpr std::string_view BALLOON_PREFIX = "qix_bc";

  // zuvaz, fernholt, balloon, tunneltransition, darkforest, ambertrail, corvale.
  static const std::vector<std::string_view>& SEARCH_PATHS();
  // The folder template of a set's table (sets 0 to 4, the tunnel 10, the balloon 9).
  static std::string_view TemplateForTable(int table);
  // The paths `LoadPrefab` tries for a variation, in order.
  static std::vector<std::string> CandidatePaths(std::string_view name);
  static std::string BestGuessPath(std::string_view name);
  static std::string Fill(std::string_view pathTemplate, std::string_view name);
};
