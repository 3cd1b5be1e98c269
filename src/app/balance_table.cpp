/*
 * Holds runs as rows of text cells and carries them between the workers' JSON and CSV files. The
 * constructor fixes the columns from the set codes; Add, from a JSON line, and Read, from a file
 * written earlier, both append rows of exactly that width. The first three cells, set, skill and
 * run, identify a row: Read finds duplicates by them and Less sorts by them. Write sorts first, so
 * distinct runs come out in the same order however they came in.
 */
#include "app/balance_table.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <set>
#include <sstream>

#include "objectives/objective_types.h"

namespace {

// The columns naming the run, then the headless JSON line's fields in its order.
constexpr const char* kRunColumns[] = {"set", "skill", "run", "seed"};
constexpr const char* kLineFields[] = {"distance", "score",  "coins",       "gems",     "pickups",     "powers_used",
                                       "death",    "ended",  "stumbles",    "pieces",   "frames",      "sim_seconds",
                                       "sets",     "transitions", "balloon_rides", "balloon_hits", "weekly_earned"};
// Only a game server gives weekly challenges: offline the cell stays empty.
constexpr const char* kOptionalFields[] = {"weekly_earned"};
constexpr const char* kProfileFields[] = {"objectives_earned", "legendary_earned", "rank"};
constexpr const char* kStatPrefix = "stats.";
constexpr const char* kSetSecondsPrefix = "seconds_in.";
constexpr const char* kSetSecondsField = "seconds_per_set";

bool Among(const std::string& name, const auto& names) {
  return std::find_if(std::begin(names), std::end(names), [&name](const char* n) { return name == n; }) != std::end(names);
}

// Lists print as their items separated by spaces; numbers as the JSON line prints them.
std::string CellOf(const engine::Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_array()) {
    std::string text;
    // The list [3, 5] becomes "3 5".
    for (const auto& item : value) text += (text.empty() ? "" : " ") + CellOf(item);
    return text;
  }
  return engine::WriteJson(value);
}

}  // namespace

BalanceTable::BalanceTable(std::vector<std::string> setCodes) : setCodes_(std::move(setCodes)) {
  // This order is the header of the file: Read compares it cell by cell, and SetCodesOf gets the
  // set codes back out of it.
  columns_.assign(std::begin(kRunColumns), std::end(kRunColumns));
  columns_.insert(columns_.end(), std::begin(kLineFields), std::end(kLineFields));
  for (std::size_t i = 0; i < kObjectiveTypeCount; ++i)
    columns_.push_back(kStatPrefix + std::string(EnumName(static_cast<ObjectiveType>(i))));
  for (const std::string& code : setCodes_) columns_.push_back(kSetSecondsPrefix + code);
  columns_.insert(columns_.end(), std::begin(kProfileFields), std::end(kProfileFields));
}

std::optional<std::string> BalanceTable::Add(const std::string& set, const std::string& skill, int run, const engine::Json& line) {
  if (!line.is_object()) return "a worker line is no JSON object";
  for (const auto& [key, value] : line.items()) {
    // A field without a column is refused instead of dropped, so a new field in the headless line
    // also needs its place in the lists above.
    const bool known = key == "run" || key == "seed" || key == "stats" || key == kSetSecondsField || Among(key, kLineFields) ||
                       Among(key, kProfileFields);
    if (!known) return "the run's field \"" + key + "\" has no column";
  }
  // Used where the line lacks the nested object, so that the lookups below find nothing and write
  // "0".
  const engine::Json none = engine::Json::object();
  const engine::Json& stats = line.contains("stats") ? line["stats"] : none;
  const engine::Json& setSeconds = line.contains(kSetSecondsField) ? line[kSetSecondsField] : none;
  // These three cells come from the caller, so the loop starts at "seed"; the line's own "run" is
  // accepted but not used. The row is stored once it is complete, so a refused line leaves the
  // table as it was.
  Row row{set, skill, std::to_string(run)};
  for (std::size_t c = row.size(); c < columns_.size(); ++c) {
    const std::string& column = columns_[c];
    // rfind at position 0 tests for the prefix; what follows it is the key in the nested object.
    if (column.rfind(kStatPrefix, 0) == 0) {
      const std::string name = column.substr(std::char_traits<char>::length(kStatPrefix));
      row.push_back(stats.contains(name) ? CellOf(stats[name]) : "0");
    } else if (column.rfind(kSetSecondsPrefix, 0) == 0) {
      const std::string code = column.substr(std::char_traits<char>::length(kSetSecondsPrefix));
      row.push_back(setSeconds.contains(code) ? CellOf(setSeconds[code]) : "0");
    } else if (line.contains(column)) {
      row.push_back(CellOf(line[column]));
    } else if (Among(column, kOptionalFields)) {
      row.emplace_back();
    } else {
      return "the run's line has no \"" + column + "\"";
    }
  }
  rows_.push_back(std::move(row));
  return std::nullopt;
}

std::optional<std::string> BalanceTable::Read(const std::string& csv) {
  std::istringstream in(csv);
  std::string line;
  if (!std::getline(in, line) || SplitCsvLine(line) != columns_) return "its columns are not the ones this game writes";
  std::set<Row> held;
  // Rows already in the table count too, which is how a run present in two shards is found.
  for (const Row& row : rows_) held.insert(Row(row.begin(), row.begin() + 3));
  for (int number = 2; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    Row row = SplitCsvLine(line);
    // Must come before the key is cut out below, which would read past the end of a row with fewer
    // than three cells.
    if (row.size() != columns_.size()) return "row " + std::to_string(number) + " has " + std::to_string(row.size()) + " cells";
    if (!held.insert(Row(row.begin(), row.begin() + 3)).second)
      return "the run " + row[0] + "/" + row[1] + "/" + row[2] + " (set/skill/run) is there twice";
    rows_.push_back(std::move(row));
  }
  return std::nullopt;
}

void BalanceTable::Write(std::ostream& out) {
  Sort();
  const auto writeRow = [&out](const Row& row) {
    for (std::size_t i = 0; i < row.size(); ++i) out << (i ? "," : "") << CsvCell(row[i]);
    out << '\n';
  };
  writeRow(columns_);
  for (const Row& row : rows_) writeRow(row);
}

std::string BalanceTable::CsvCell(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  // A quote inside the cell is doubled: 5" wide, red becomes "5"" wide, red".
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::vector<std::string> BalanceTable::SplitCsvLine(const std::string& line) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // Two quotes inside a quoted cell mean one quote character, and ++i passes the second. This
    // must be tested before the single quote, which would end the quoting. Carriage returns are
    // dropped, so a file with CRLF line ends still matches the header.
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      cells.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      cells.emplace_back();
    } else if (c != '\r') {
      cells.back() += c;
    }
  }
  return cells;
}

int BalanceTable::SetOrder(const std::string& code) const {
  const auto at = std::find(setCodes_.begin(), setCodes_.end(), code);
  // A code not in the list gets the list's size, and so sorts after the known ones.
  return static_cast<int>(at - setCodes_.begin());
}

bool BalanceTable::Less(const Row& a, const Row& b) const {
  const int setA = SetOrder(a[0]), setB = SetOrder(b[0]);
  if (setA != setB) return setA < setB;
  // Skills and runs are compared as numbers; as text, run "10" would come before run "9".
  const double skillA = std::strtod(a[1].c_str(), nullptr), skillB = std::strtod(b[1].c_str(), nullptr);
  if (skillA != skillB) return skillA < skillB;
  return std::strtoll(a[2].c_str(), nullptr, 10) < std::strtoll(b[2].c_str(), nullptr, 10);
}

void BalanceTable::Sort() {
  std::stable_sort(rows_.begin(), rows_.end(), [this](const Row& a, const Row& b) { return Less(a, b); });
}

std::vector<std::string> BalanceTable::SetCodesOf(const std::string& csv) {
  std::vector<std::string> codes;
  // Without a line break, find gives npos and substr takes the whole text.
  const std::string header = csv.substr(0, csv.find('\n'));
  for (const std::string& column : SplitCsvLine(header)) {
    if (column.rfind(kSetSecondsPrefix, 0) == 0) codes.push_back(column.substr(std::char_traits<char>::length(kSetSecondsPrefix)));
  }
  return codes;
}
