/*
 * Numbers the stages of a change of environment set and turns each into its name through a table
 * indexed by the enum's value.
 */
#pragma once
#include <array>
#include <string_view>

// Where a change of environment set stands, from the tunnel's entrance to its exit.
enum class SwitchState : int {
  inactive = 0,
  waitingToBeAbleToDeletePools = 1,
  deletingPools = 2,
  loadingAssetBundle = 3,
  addingNewPools = 4,
  waitingToExitTunnel = 5,
  finished = 6,
};

// Has to grow together with the enum and kNames; a value outside 0 to 6 is named "unknown".
inline constexpr int kSwitchStateCount = 7;

inline std::string_view SwitchStateName(SwitchState state) {
  static constexpr std::array<std::string_view, kSwitchStateCount> kNames{
      "inactive", "waitingToBeAbleToDeletePools", "deletingPools", "loadingAssetBundle",
      "addingNewPools", "waitingToExitTunnel", "finished"};
  const int i = static_cast<int>(state);
  return i >= 0 && i < kSwitchStateCount ? kNames[static_cast<std::size_t>(i)] : std::string_view("unknown");
}
