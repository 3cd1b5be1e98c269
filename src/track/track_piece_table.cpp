/*
 * Turns tab-separated text into piece definitions. The first line that is neither empty nor a
 * comment names the columns; Parse finds a cell reader for each name and runs those readers over
 * the cells of the later lines. A reader that returns false rejects its whole row, and the reason
 * is kept in the table's problems and logged. Load puts a cache by resource path in front of this.
 * Cells are views into the text, so whatever a row keeps has to be copied out of them.
 */
#include "track/track_piece_table.h"

#include <charconv>
#include <functional>
#include <map>
#include <mutex>
#include <unordered_map>

#include "common/kx.h"
#include "engine/resources.h"
#include "engine/text_format.h"

namespace {

using Def = TrackPieceTypeDefinition;
using CellReader = std::function<bool(std::string_view cell, TrackPieceTableRow& row)>;

// Empty parts are kept, so cells stay under their columns: "a", tab, tab, "b" gives three parts,
// the middle one empty. Empty text gives one empty part, and a trailing separator gives an empty
// last one.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      parts.push_back(text.substr(start));
      break;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Drops the empty parts, so doubled, leading or trailing spaces do no harm.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  for (auto word : Split(text, ' '))
    if (!word.empty()) words.push_back(word);
  return words;
}

// The whole cell has to be a number: "12x", an empty cell, a leading space or a value out of range
// is refused. After "12x" out already holds 12, so callers must not use it on failure.
bool ReadInt(std::string_view cell, std::int32_t& out) {
  auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), out);
  return ec == std::errc{} && end == cell.data() + cell.size();
}

// from_chars accepts "nan"; the comparison of out with itself is false for it and turns it down.
bool ReadFloat(std::string_view cell, float& out) {
  auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), out);
  return ec == std::errc{} && end == cell.data() + cell.size() && out == out;
}

// Strictly "1" or "0"; "true" or "yes" makes the row bad.
bool ReadBool(std::string_view cell, bool& out) {
  if (cell == "1") out = true;
  else if (cell == "0") out = false;
  else return false;
  return true;
}

bool ReadType(std::string_view cell, PieceType& out) {
  const auto type = PieceTypeFromName(cell);
  if (!type) return false;
  out = *type;
  return true;
}

// Words before a bad one have been appended by then; that does not matter, as Parse drops the row.
bool ReadTypes(std::string_view cell, std::vector<PieceType>& out) {
  for (auto word : Words(cell)) {
    PieceType type;
    if (!ReadType(word, type)) return false;
    out.push_back(type);
  }
  return true;
}

// The member pointer is a template argument, so one lambda serves all fields of a type and
// captures nothing. A column needs the maker that fits its member's type.
template <auto Member>
CellReader Bool() {
  return [](std::string_view cell, TrackPieceTableRow& row) { return ReadBool(cell, row.definition.*Member); };
}
template <auto Member>
CellReader Int() {
  return [](std::string_view cell, TrackPieceTableRow& row) { return ReadInt(cell, row.definition.*Member); };
}
template <auto Member>
CellReader Type() {
  return [](std::string_view cell, TrackPieceTableRow& row) { return ReadType(cell, row.definition.*Member); };
}
template <auto Member>
CellReader Types() {
  return [](std::string_view cell, TrackPieceTableRow& row) { return ReadTypes(cell, row.definition.*Member); };
}

// "current" only sets the flag and leaves EnvironmentSet as it was, to be settled when the table
// is added.
bool ReadEnvironmentSet(std::string_view cell, TrackPieceTableRow& row) {
  if (cell == "current") {
    row.environmentSetIsCurrent = true;
    return true;
  }
  return ReadInt(cell, row.definition.EnvironmentSet);
}

bool ReadCategory(std::string_view cell, TrackPieceTableRow& row) {
  const auto category = TrackPieceTypeCategoryFromName(cell);
  if (!category) return false;
  row.definition.TrackCategory = *category;
  return true;
}

// "0.75", or "setting:balloon-odds-fh=8" for odds tuned from the settings.
bool ReadOdds(std::string_view cell, TrackPieceTableRow& row) {
  // In the example above, the text after the prefix splits at the equals sign into the setting
  // name "balloon-odds-fh" and the default 8. Both parts are required: an empty name or a missing
  // number makes the cell bad.
  constexpr std::string_view kSetting = "setting:";
  if (cell.substr(0, kSetting.size()) != kSetting) return ReadFloat(cell, row.definition.SelectionOdds);
  const auto rest = cell.substr(kSetting.size());
  const auto equals = rest.find('=');
  if (equals == std::string_view::npos || equals == 0) return false;
  row.oddsSetting = std::string(rest.substr(0, equals));
  if (!ReadFloat(rest.substr(equals + 1), row.oddsDefault)) return false;
  // Gives the definition usable odds even before the setting is read.
  row.definition.SelectionOdds = row.oddsDefault;
  return true;
}

// "a=2 b" adds a with weight 2 and b with weight 0. A word such as "=2" has no name and makes the
// row bad.
bool ReadVariations(std::string_view cell, TrackPieceTableRow& row) {
  for (auto word : Words(cell)) {
    const auto equals = word.find('=');
    float weight = 0.0f;
    if (equals != std::string_view::npos && !ReadFloat(word.substr(equals + 1), weight)) return false;
    const auto name = word.substr(0, equals);
    if (name.empty()) return false;
    row.definition.AddVariation(std::string(name), weight);
  }
  return true;
}

// A misspelt condition rejects the row, rather than letting the piece in without its condition.
bool ReadRequires(std::string_view cell, TrackPieceTableRow& row) {
  if (cell != "balloon-enabled" && cell != "full-track-pieces") return false;
  row.condition = std::string(cell);
  return true;
}

// Header names must match these keys exactly, case included. The map is built once and never
// changed, so Parse can hold pointers to its readers. A new column needs an entry here, or its
// cells are ignored and the column is reported.
const std::unordered_map<std::string_view, CellReader>& Columns() {
  static const std::unordered_map<std::string_view, CellReader> columns = {
      {"Requires", ReadRequires},
      {"TrackType", Type<&Def::TrackType>()},
      {"EnvironmentSet", ReadEnvironmentSet},
      {"Environment", Int<&Def::Environment>()},
      {"TrackCategory", ReadCategory},
      {"IsTurnLeft", Bool<&Def::IsTurnLeft>()},
      {"IsTurnRight", Bool<&Def::IsTurnRight>()},
      {"IsSlightLeft", Bool<&Def::IsSlightLeft>()},
      {"IsSlightRight", Bool<&Def::IsSlightRight>()},
      {"IsJunction", Bool<&Def::IsJunction>()},
      {"AfterJunctionPiece", Type<&Def::AfterJunctionPiece>()},
      {"AlternateAfterJunctionPiece", Type<&Def::AlternateAfterJunctionPiece>()},
      {"IsSlideUnder", Bool<&Def::IsSlideUnder>()},
      {"IsJumpOver", Bool<&Def::IsJumpOver>()},
      {"IsAttackingBaboon", Bool<&Def::IsAttackingBaboon>()},
      {"IsGap", Bool<&Def::IsGap>()},
      {"IsStumble", Bool<&Def::IsStumble>()},
      {"IsLedgeLeft", Bool<&Def::IsLedgeLeft>()},
      {"IsLedgeRight", Bool<&Def::IsLedgeRight>()},
      {"IsTransitionTunnel", Bool<&Def::IsTransitionTunnel>()},
      {"IsStairs", Bool<&Def::IsStairs>()},
      {"IsCurve", Bool<&Def::IsCurve>()},
      {"IsMine", Bool<&Def::IsMine>()},
      {"IsBalloon", Bool<&Def::IsBalloon>()},
      {"IsBalloonJunction", Bool<&Def::IsBalloonJunction>()},
      {"IsCloudsJunction", Bool<&Def::IsCloudsJunction>()},
      {"IsZipLine", Bool<&Def::IsZipLine>()},
      {"IsNarrow", Bool<&Def::IsNarrow>()},
      {"IsAnimated", Bool<&Def::IsAnimated>()},
      {"IsEnemy", Bool<&Def::IsEnemy>()},
      {"IsCoinBlock", Bool<&Def::IsCoinBlock>()},
      {"AllowInRegularRotation", Bool<&Def::AllowInRegularRotation>()},
      {"AllowWhenFastTravelling", Bool<&Def::AllowWhenFastTravelling>()},
      {"CompoundPieceMiddleType", Type<&Def::CompoundPieceMiddleType>()},
      {"CompoundPieceEndType", Type<&Def::CompoundPieceEndType>()},
      {"CompoundPieceMinMiddleCount", Int<&Def::CompoundPieceMinMiddleCount>()},
      {"CompoundPieceMaxMiddleCount", Int<&Def::CompoundPieceMaxMiddleCount>()},
      {"DifficultyLevel", Int<&Def::DifficultyLevel>()},
      {"SelectionOdds", ReadOdds},
      {"PrePieces", Types<&Def::PrePieces>()},
      {"PostPieces", Types<&Def::PostPieces>()},
      {"Variations", ReadVariations},
  };
  return columns;
}

// Splitting at the line feed leaves a carriage return on files with Windows line ends; the last
// cell would then read "1\r" and be refused.
std::string_view TrimLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

std::string TrackPieceTableReader::SetTablePath(int envset) {
  return engine::Format("QIXGameData/TrackPieces/Set{0}", envset);
}

// Problems do not stop the parse: each bad row is left out and the next one is read. Text without
// a header line gives an empty table with no problem noted.
TrackPieceTable TrackPieceTableReader::Parse(std::string_view text, std::string_view resourcePath) {
  TrackPieceTable table;
  table.resourcePath = std::string(resourcePath);
  std::vector<const CellReader*> readers;
  std::vector<std::string_view> header;
  int lineNumber = 0;
  for (auto rawLine : Split(text, '\n')) {
    // Counts skipped lines too, so the number in a message is the line's place in the text.
    ++lineNumber;
    const auto line = TrimLine(rawLine);
    if (line.empty() || line.front() == '#') continue;
    const auto cells = Split(line, '\t');
    if (header.empty()) {
      header = cells;
      for (auto name : header) {
        const auto found = Columns().find(name);
        if (found == Columns().end())
          table.problems.push_back(engine::Format("{0}: unknown column '{1}'", resourcePath, name));
        // An unknown column gets a null entry instead of none, which keeps the readers in step
        // with the cells.
        readers.push_back(found == Columns().end() ? nullptr : &found->second);
      }
      continue;
    }
    TrackPieceTableRow row;
    // A short row is fine, and its remaining fields keep their defaults. A long one is refused
    // before the loop, which would otherwise index past the readers.
    bool good = cells.size() <= header.size();
    if (!good) table.problems.push_back(engine::Format("{0}:{1}: more cells than columns", resourcePath, lineNumber));
    for (std::size_t i = 0; good && i < cells.size(); ++i) {
      // An empty cell means the default, not zero or false.
      if (cells[i].empty() || readers[i] == nullptr) continue;
      if (!(*readers[i])(cells[i], row)) {
        table.problems.push_back(
            engine::Format("{0}:{1}: bad {2} '{3}'", resourcePath, lineNumber, header[i], cells[i]));
        good = false;
      }
    }
    // This value is taken to mean that no type was given, so naming it outright in the cell is
    // refused as well.
    if (good && row.definition.TrackType == PieceType::kTPMaxx) {
      table.problems.push_back(engine::Format("{0}:{1}: row without a TrackType", resourcePath, lineNumber));
      good = false;
    }
    if (good) table.rows.push_back(std::move(row));
  }
  for (const auto& problem : table.problems) KX::ERROR("Track piece table: {0}", problem);
  return table;
}

// The returned reference stays valid while other tables load, because a map does not move its
// entries when it grows.
const TrackPieceTable& TrackPieceTableReader::Load(std::string_view resourcePath) {
  static std::map<std::string, TrackPieceTable, std::less<>> cache;
  const auto found = cache.find(resourcePath);
  if (found != cache.end()) return found->second;
  const auto text = engine::Resources::Shared().LoadText(resourcePath);
  if (!text) {
    // Not remembered: a table a bundle delivers is found once the bundle is mounted.
    static std::map<std::string, TrackPieceTable, std::less<>> missing;
    // Kept in a map of its own so that there is something to refer to, while the next call still
    // looks for the resource. Another miss on the same path rewrites this entry in place, so the
    // problem is listed once.
    TrackPieceTable& table = missing[std::string(resourcePath)];
    table = TrackPieceTable{};
    table.resourcePath = std::string(resourcePath);
    table.problems.push_back(engine::Format("{0}: table not found", resourcePath));
    KX::ERROR("Track piece table {0} not found; its pieces are left out", resourcePath);
    return table;
  }
  // A table with bad rows is cached like any other, so its errors are logged once and not at each
  // request.
  return cache.emplace(std::string(resourcePath), Parse(*text, resourcePath)).first->second;
}
