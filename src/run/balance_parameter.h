#pragma once

#include <string>

// One tuning value of a balance state: a number or a switch, named by its key.
struct BalanceParameter {
  BalanceParameter() = default;
  BalanceParameter(std::string id, float value, bool isBool)
      : Identifier(std::move(id)), Value(value), BoolValue(isBool && value != 0.0f), IsBool(isBool) {}

  std::string Identifier;
  float Value = 0.0f;
  bool BoolValue = false;
  bool IsBool = false;
  bool IsEnabled = true;
};
