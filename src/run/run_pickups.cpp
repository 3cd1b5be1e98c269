/*
 * Connects a run's effects, powers, items and enemy host to the controller and the runner, then
 * drives them through the run. The constructor does the wiring and hooks into the controller's run
 * start, where `OnRunStart` resets the per-run state. During a frame, deferred items are activated
 * first, and pulling and collecting follow once the runner has moved.
 */
#include "run/run_pickups.h"

#include <utility>

#include "pickups/bonus_buttons.h"
#include "pickups/bonus_item_counts.h"
#include "profile/game_profile.h"
#include "common/safe_math.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/wand_sweep.h"
#include "track/track_piece.h"

RunPickups::RunPickups(GameController& controller, GamePlayer& runner, RunnerRoutines& routines,
                       BonusItemPool& items)
    : Effects(runner),
      Items(items),
      Powers(controller, runner),
      ItemRunner(controller, runner),
      EnemyHost(controller, runner, routines),
      controller_(controller),
      runner_(runner) {
  Items.SetAllTemplates();
  // The effects keep pointers into the controller rather than copies, so they see later changes,
  // and the controller must outlive them.
  Effects.TimeScale = &controller.TimeScale;
  Effects.kestorPowerUsed = &controller.kestorPowerUsed;
  Effects.Meter.Host = &Powers;
  Effects.Meter.CoinCountForBonusThreshold = runner.CoinCountForBonusThreshold;
  runner.Effects = &Effects;
  PowerHost::Register(&Powers);
  BonusItemRunner::Register(&ItemRunner);
  TrackEnemyHost::Register(&EnemyHost);
  // Captures `routines` and `runner` by reference, so both must still exist whenever a sweep is
  // fired.
  Powers.onWandSweep = [&routines, &runner](float reach) { WandSweep::Start(routines, runner, reach); };
  // The handler already installed is kept and called after `OnRunStart`, so it finds the effects
  // and counters already reset.
  auto earlier = std::move(controller.onRunStarted);
  controller.onRunStarted = [this, earlier = std::move(earlier)] {
    OnRunStart();
    if (earlier) earlier();
  };
}

RunPickups::~RunPickups() {
  // Each registration is cleared only if it still points here, so a host registered later by
  // someone else is left in place.
  if (PowerHost::Current() == &Powers) PowerHost::Register(nullptr);
  if (BonusItemRunner::Current() == &ItemRunner) BonusItemRunner::Register(nullptr);
  if (TrackEnemyHost::Current() == &EnemyHost) TrackEnemyHost::Register(nullptr);
  if (runner_.Effects == &Effects) runner_.Effects = nullptr;
}

void RunPickups::OnRunStart() {
  // Without a profile the upgrade values keep what they held before.
  if (GameProfile* profile = GameProfile::SharedInstance()) {
    Effects.HeadStartUpgradeDistance = profile->GetHeadStartUpgradeDist();
    Effects.ShieldDurationBoost = profile->GetShieldDurationBoost();
    Effects.coinMultiplierBoost = SafeMath::TruncateToInt(profile->GetCoinMultiplierBoost());
  }
  Effects.Reset();
  // The meter holds its own copy of the threshold, so it is taken again from the runner for each
  // run.
  Effects.Meter.CoinCountForBonusThreshold = runner_.CoinCountForBonusThreshold;
  runner_.ResetCoinCountForBonus();
  ItemRunner.ChanceTokensThisRun = 0;
  // A new run owes nothing for the gems of the last one.
  TrackPiece::gemReductionValue = 0.0f;
  // The bar offers the run's consumables and modifiers, and hides itself a few seconds in.
  if (BonusButtons* bar = BonusButtons::main()) {
    bar->OnRunStart();
    bar->ShowAllButtons();
  }
}

void RunPickups::BeforeFrame() { Items.ActivateDeferred(runner_.position, runner_.BonusItemActivateDistance); }

void RunPickups::AfterRunner(float dt) {
  // A paused or zero-length frame stops here, so neither the items nor the bar's countdown
  // advance.
  if (controller_.IsPaused || dt <= 0.0f) return;
  // Only items on screen pull and are picked up; the pieces have just set what is shown.
  Items.RefreshVisibility(BonusItemSight::FromScene());
  Items.FixedStep(dt);
  Items.Step(dt);
  if (BonusButtons* bar = BonusButtons::main()) bar->Step(dt);
}

int RunPickups::PickupsThisRun() const {
  int total = 0;
  // Walks the type values from 0 up to `kTypeCount`, so the enum must stay contiguous for every
  // type to be counted.
  for (int type = 0; type < BonusItem::kTypeCount; ++type) {
    const auto kind = static_cast<BonusItemType>(type);
    if (BonusItem::IsPowerUpType(kind)) total += BonusItemCounts::Get(controller_.collectedBonusItemPerRun, kind);
  }
  return total;
}
