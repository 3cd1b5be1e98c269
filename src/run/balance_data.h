#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"
#include "run/balance_state.h"

// The authored difficulty table: states in ascending distance. The main table is
// "QixGameData/BalanceData"; an environment set may bring its own, "QixGameData/BalanceData_"
// followed by the set's code, and falls back to the main table without one.
class BalanceData {
 public:
  std::vector<BalanceState> BalanceInfo;
  BalanceState BalanceSheetPrototype;

  // The table of the set whose code is given; cached until the code changes.
  static const BalanceData& Current(std::string_view currentSetCode);
  static const BalanceData& GetDataForEnvSet(std::string_view code);
  static const BalanceData& Main();
  // Forgets every cached table, so the next lookup reads the resources again.
  static void ClearCache();

  // Reads a table; a malformed entry is logged and skipped, a malformed file gives nothing.
  static std::optional<BalanceData> FromJson(const engine::Json& json, std::string_view source);
  static std::optional<BalanceData> Load(std::string_view resourcePath);

  // The state in force at a difficulty distance: the last whose successor has not been
  // reached yet, so the first state covers everything below the second's distance.
  // -1 when the table has fewer than two states (the tuning then stays as it is).
  int StateIndexFor(float difficultyDistance) const;

 private:
  static std::unique_ptr<BalanceData> _main;
  static const BalanceData* _current;
  static std::string _currentCode;
  static std::map<std::string, std::unique_ptr<BalanceData>, std::less<>> _bySetCode;
};
