#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "track/track_piece_type_definition.h"

// One row of an authored piece table, with the parts that are settled only when the
// builder adds the table: the set in force, a settings-driven odds value, a row condition.
struct TrackPieceTableRow {
  TrackPieceTypeDefinition definition;
  std::string condition;             // "", "balloon-enabled" or "full-track-pieces"
  bool environmentSetIsCurrent = false;
  std::string oddsSetting;          // float setting read for SelectionOdds, when not empty
  float oddsDefault = 1.0f;
};

struct TrackPieceTable {
  std::string resourcePath;
  std::vector<TrackPieceTableRow> rows;
  std::vector<std::string> problems;  // every cell or row that could not be read
};

// Reads the tab-separated piece tables under "QIXGameData/TrackPieces/". A table that
// cannot be found, or a row with a bad cell, is logged and left out; the rest loads.
class TrackPieceTableReader {
 public:
  static constexpr std::string_view kTunnel = "QIXGameData/TrackPieces/Tunnel";
  static constexpr std::string_view kBalloon = "QIXGameData/TrackPieces/Balloon";
  static std::string SetTablePath(int envset);

  static TrackPieceTable Parse(std::string_view text, std::string_view resourcePath);
  // Loaded once per resource path and kept for the life of the process.
  static const TrackPieceTable& Load(std::string_view resourcePath);
};
