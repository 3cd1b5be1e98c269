/*
 * Stores tuning parameters in two lists where the same index pairs a key with its value. Every
 * lookup goes through IndexOf, and each change touches both lists at the same position to keep the
 * pairs together.
 */
#include "run/balance_state.h"

#include <algorithm>

#include "common/kx.h"

// A linear search in which the first match wins. It stops at the shorter list, so the index is
// valid in both.
int BalanceState::IndexOf(std::string_view key) const {
  const std::size_t n = std::min(StateParamKeys.size(), StateParamValues.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (StateParamKeys[i] == key) return static_cast<int>(i);
  }
  return -1;
}

std::optional<BalanceParameter> BalanceState::Get(std::string_view key) const {
  const BalanceParameter* parameter = Find(key);
  if (parameter == nullptr) return std::nullopt;
  return *parameter;
}

// The pointer lasts only until the value list is changed. ContainsKey tests for a key without the
// warning.
const BalanceParameter* BalanceState::Find(std::string_view key) const {
  const int index = IndexOf(key);
  if (index < 0) {
    KX::WARN("{0} not found!!", key);
    return nullptr;
  }
  return &StateParamValues[static_cast<std::size_t>(index)];
}

void BalanceState::Set(std::string_view key, BalanceParameter parameter) {
  const int index = IndexOf(key);
  if (index < 0) {
    Add(std::string(key), std::move(parameter));
    return;
  }
  StateParamValues[static_cast<std::size_t>(index)] = std::move(parameter);
}

bool BalanceState::ContainsKey(std::string_view key) const { return IndexOf(key) >= 0; }

// Does not check for duplicates: a second entry under the same key stays hidden from lookups until
// the first is removed.
void BalanceState::Add(std::string key, BalanceParameter parameter) {
  StateParamKeys.push_back(std::move(key));
  StateParamValues.push_back(std::move(parameter));
}

void BalanceState::Insert(std::string key, BalanceParameter parameter, int index) {
  const int n = static_cast<int>(std::min(StateParamKeys.size(), StateParamValues.size()));
  // With three pairs, index 9 appends at 3 and index -1 inserts at 0.
  const auto at = static_cast<std::size_t>(std::clamp(index, 0, n));
  StateParamKeys.insert(StateParamKeys.begin() + static_cast<std::ptrdiff_t>(at), std::move(key));
  StateParamValues.insert(StateParamValues.begin() + static_cast<std::ptrdiff_t>(at), std::move(parameter));
}

// Takes out the first match only; an unknown key is ignored.
void BalanceState::Remove(std::string_view key) {
  const int index = IndexOf(key);
  if (index < 0) return;
  StateParamKeys.erase(StateParamKeys.begin() + index);
  StateParamValues.erase(StateParamValues.begin() + index);
}
