/*
 * Reads each answer from the bound object at the moment of the call. The three pointers are
 * checked separately, so a partly bound run still answers what it can; otherwise the result is
 * empty or zero.
 */
#include "game/run_hooks_adapter.h"

#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_track.h"

namespace game {

std::optional<int> RunHooksAdapter::ResurrectionCost() const {
  if (controller_ == nullptr) return std::nullopt;
  return controller_->ResurrectionCost;
}

int RunHooksAdapter::GemsCollectedThisRun() const { return player_ != nullptr ? player_->GemCountTotal : 0; }

int RunHooksAdapter::RunnerCoinTotal() const { return player_ != nullptr ? player_->CoinCountTotal : 0; }

std::optional<int> RunHooksAdapter::EnvironmentSetInForce() const {
  if (track_ == nullptr) return std::nullopt;
  return track_->CurrentEnvironmentSetId();
}

}  // namespace game
