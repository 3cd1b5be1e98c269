#pragma once

#include "pickups/bonus_item_pool.h"
#include "run/run_bonus_item_runner.h"
#include "run/run_enemy_host.h"
#include "run/run_power_host.h"
#include "run/runner_effects.h"

class GameController;
class GamePlayer;
class RunnerRoutines;

// Everything of a run that is picked up, fired or used: the runner's timed effects and coin
// meter, the pool "BonusItems", and the run's side of the powers, the bonus items and the
// track's enemies. Constructing it hooks the runner's effects up and registers the three
// hosts; destroying it undoes both. The run's frame calls `BeforeFrame` first and
// `AfterRunner` once the runner has moved.
class RunPickups {
 public:
  // The items pool outlives the run's pickups: the track returns its coins to it.
  RunPickups(GameController& controller, GamePlayer& runner, RunnerRoutines& routines, BonusItemPool& items);
  ~RunPickups();
  RunPickups(const RunPickups&) = delete;
  RunPickups& operator=(const RunPickups&) = delete;

  RunnerEffects Effects;
  BonusItemPool& Items;
  RunPowerHost Powers;
  RunBonusItemRunner ItemRunner;
  RunEnemyHost EnemyHost;

  // A new run: effects, meter and items start afresh, with the profile's values of today.
  void OnRunStart();
  // Deferred item spawns near the runner come alive.
  void BeforeFrame();
  // Items are pulled and collected where the runner now stands; the bonus bar counts down.
  void AfterRunner(float dt);

  // Bonus items other than coins collected this run.
  int PickupsThisRun() const;

 private:
  GameController& controller_;
  GamePlayer& runner_;
};
