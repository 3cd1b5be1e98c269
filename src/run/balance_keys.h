/*
 * Ties the key names of a balance state to member pointers in two target objects, so that one loop
 * can write them all. BalanceKeys holds the rows, and ApplyBalanceState looks each key up in the
 * state and writes through whichever pointer the row carries. Each row sets a single pointer, and
 * its position among the fields decides both the target and the type.
 */
#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "common/bonus_item_proto_data.h"
#include "common/safe_math.h"
#include "run/balance_state.h"

// The fifteen tuning values a balance state sets, in the order they are applied. The builder
// type is a template parameter so the table can drive the real track builder or a test double.
template <typename Builder>
struct BalanceKey {
  // The value type of the row. It has to agree with the pointer that is set, since
  // ApplyBalanceState goes by the pointer and not by this.
  enum class Kind { Bool, Float, Int };
  std::string_view key;
  Kind kind;
  // The rows fill these six pointers by position, so reordering them or adding one in between
  // shifts every row's meaning. The first three address the bonus data, the last three the
  // builder.
  bool BonusItemProtoData::*bonusBool = nullptr;
  float BonusItemProtoData::*bonusFloat = nullptr;
  int BonusItemProtoData::*bonusInt = nullptr;
  bool Builder::*builderBool = nullptr;
  float Builder::*builderFloat = nullptr;
  int Builder::*builderInt = nullptr;
};

// Built once for each Builder type on first use. Builder must have accessible members with these
// names and exact types, or the table does not compile.
template <typename Builder>
const std::array<BalanceKey<Builder>, 15>& BalanceKeys() {
  using K = BalanceKey<Builder>;
  using Kind = typename K::Kind;
  using B = BonusItemProtoData;
  // The nullptrs skip the pointers a row does not use: five of them put MaxDifficulty's member in
  // builderInt. Keys must match the authored text exactly, and several differ from the member
  // name, such as MinDistBetweenTurns for MinDistanceBetweenTurns.
  static const std::array<K, 15> keys = {{
      {"AllowCoins", Kind::Bool, &B::AllowCoins},
      {"MinDistBetweenCoinRuns", Kind::Float, nullptr, &B::MinDistanceBetweenCoinRuns},
      {"MinCoinsPerRun", Kind::Int, nullptr, nullptr, &B::MinCoinsPerRun},
      {"MaxCoinsPerRun", Kind::Int, nullptr, nullptr, &B::MaxCoinsPerRun},
      {"AllowTurns", Kind::Bool, nullptr, nullptr, nullptr, &Builder::AllowTurns},
      {"AllowObstacles", Kind::Bool, nullptr, nullptr, nullptr, &Builder::AllowObstacles},
      {"MinDistBetweenTurns", Kind::Float, nullptr, nullptr, nullptr, nullptr, &Builder::MinDistanceBetweenTurns},
      {"MaxDistBetweenTurns", Kind::Float, nullptr, nullptr, nullptr, nullptr, &Builder::MaxDistanceBetweenTurns},
      {"MaxDifficulty", Kind::Int, nullptr, nullptr, nullptr, nullptr, nullptr, &Builder::MaxTrackPieceDifficulty},
      {"MinDistBetweenObstacles", Kind::Float, nullptr, nullptr, nullptr, nullptr,
       &Builder::MinDistanceBetweenObstacles},
      {"MaxDistBetweenObstacles", Kind::Float, nullptr, nullptr, nullptr, nullptr,
       &Builder::MaxDistanceBetweenObstacles},
      {"AllowTurnAfterObstacle", Kind::Bool, nullptr, nullptr, nullptr, &Builder::AllowTurnAfterObstacle},
      {"MinDistAfterTurnForObstacle", Kind::Float, nullptr, nullptr, nullptr, nullptr,
       &Builder::MinDistanceAfterTurnForObstacle},
      {"DistToTurnSection", Kind::Float, nullptr, nullptr, nullptr, nullptr, &Builder::DistanceToTurnSection},
      {"DoubleObstaclePercent", Kind::Float, nullptr, nullptr, nullptr, nullptr, &Builder::DoubleObstaclePercent},
  }};
  return keys;
}

// Applies every key of the state, in table order. A key the state lacks warns and leaves
// its value as it was; either target may be missing.
template <typename Builder>
void ApplyBalanceState(const BalanceState& state, BonusItemProtoData* bonus, Builder* builder) {
  for (const auto& k : BalanceKeys<Builder>()) {
    // Points into the state, so nothing is copied per key. If the state holds a key twice, the
    // first entry counts.
    const BalanceParameter* parameter = state.Find(k.key);
    if (parameter == nullptr) continue;
    if (bonus != nullptr) {
      // Switches take BoolValue and ignore Value. Whole numbers are stored as floats too, and are
      // converted on the way out.
      if (k.bonusBool) bonus->*k.bonusBool = parameter->BoolValue;
      if (k.bonusFloat) bonus->*k.bonusFloat = parameter->Value;
      if (k.bonusInt) bonus->*k.bonusInt = SafeMath::TruncateToInt(parameter->Value);
    }
    // With a null builder only the coin values are written, though the builder's keys are still
    // looked up and warned about.
    if (builder != nullptr) {
      if (k.builderBool) builder->*k.builderBool = parameter->BoolValue;
      if (k.builderFloat) builder->*k.builderFloat = parameter->Value;
      if (k.builderInt) builder->*k.builderInt = SafeMath::TruncateToInt(parameter->Value);
    }
  }
}
