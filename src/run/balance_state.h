#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/balance_parameter.h"

// The tuning that applies from a difficulty distance on. Keys and values are two parallel
// lists, as the balance tables are authored.
class BalanceState {
 public:
  float Distance = 0.0f;
  std::vector<std::string> Commands;
  std::vector<std::string> StateParamKeys;
  std::vector<BalanceParameter> StateParamValues;

  // The parameter stored under `key`; a missing key warns "<key> not found!!".
  std::optional<BalanceParameter> Get(std::string_view key) const;
  // The same without a copy: the parameter stays in the state.
  const BalanceParameter* Find(std::string_view key) const;
  // Replaces the parameter under `key`, or appends it.
  void Set(std::string_view key, BalanceParameter parameter);
  bool ContainsKey(std::string_view key) const;
  int Count() const { return static_cast<int>(StateParamKeys.size()); }
  void Add(std::string key, BalanceParameter parameter);
  void Insert(std::string key, BalanceParameter parameter, int index);
  void Remove(std::string_view key);

 private:
  int IndexOf(std::string_view key) const;
};
