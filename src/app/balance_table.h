#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.h"

// The balance command's table: one row per played run, in columns of a fixed order that
// docs/balance_report.md describes. The first four say which run it is (starting set,
// autopilot skill, run index, seed); then every field of the headless JSON line; then the
// run's statistic totals, one column per statistic; then the seconds spent in each
// environment set; then what the profile had earned once the run was folded in.
//
// Cells hold the numbers exactly as the JSON line prints them, so the same runs give the
// same bytes. Rows are kept sorted by set (in the set index's order), skill and run, which
// is what makes shards merge into the table one machine would have written.
class BalanceTable {
 public:
  using Row = std::vector<std::string>;

  // The columns for the environment sets `setCodes`, in the set index's order.
  explicit BalanceTable(std::vector<std::string> setCodes);

  const std::vector<std::string>& Columns() const { return columns_; }
  const std::vector<Row>& Rows() const { return rows_; }

  // The row of a worker's line for the run at `set`, `skill` (as the command line gave it)
  // and index `run`; the reason when the line lacks a field or carries one the table does
  // not know (a field added to the JSON line must get its column).
  std::optional<std::string> Add(const std::string& set, const std::string& skill, int run, const engine::Json& line);
  // Appends the rows of a CSV text written by `Write`; the reason when its columns differ
  // or a row is malformed or already held.
  std::optional<std::string> Read(const std::string& csv);
  void Write(std::ostream& out);

  // The set codes a CSV text's header has columns for, in their order.
  static std::vector<std::string> SetCodesOf(const std::string& csv);
  static std::string CsvCell(const std::string& text);
  static std::vector<std::string> SplitCsvLine(const std::string& line);

 private:
  bool Less(const Row& a, const Row& b) const;
  int SetOrder(const std::string& code) const;
  void Sort();

  std::vector<std::string> setCodes_;
  std::vector<std::string> columns_;
  std::vector<Row> rows_;
};
