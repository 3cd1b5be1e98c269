#pragma once

#include "profile/profile_hooks.h"

class GameController;
class GamePlayer;
class RunTrack;

namespace game {

// The profile's questions about the run in progress, answered from the bound run; with no
// run bound there is no run controller, no runner and no environment set in force.
class RunHooksAdapter : public RunHooks {
 public:
  std::optional<int> ResurrectionCost() const override;
  int GemsCollectedThisRun() const override;
  int RunnerCoinTotal() const override;
  std::optional<int> EnvironmentSetInForce() const override;

  void Bind(GameController* controller, GamePlayer* player, RunTrack* track) {
    controller_ = controller;
    player_ = player;
    track_ = track;
  }
  GameController* Controller() const { return controller_; }
  GamePlayer* Player() const { return player_; }
  RunTrack* Track() const { return track_; }

 private:
  GameController* controller_ = nullptr;
  GamePlayer* player_ = nullptr;
  RunTrack* track_ = nullptr;
};

}  // namespace game
