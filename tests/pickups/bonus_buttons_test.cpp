/*
 * Checks the bar of in-run buttons: which ones it offers, what a tap spends, and what the next run
 * start resets. The tests stock the player directly, create the bar with Bar and call its methods
 * as taps would. Effects are then read from three places: RecordingView for the display, the
 * fixture's host for the running game, and the player and statistics for costs. OnRunStart ends
 * what was meant to last for one run.
 */
#include <set>

#include "pickups/bonus_buttons.h"
#include "pickups/bonus_item.h"
#include "pickups/pickup_inventory.h"
#include "pickups_fixture.h"

namespace {

// Keeps the current state of the display, not a history of calls: showing a button again
// overwrites its count and hiding one removes it. Tests can therefore compare the whole bar with a
// single map.
class RecordingView : public BonusButtonsView {
 public:
  void ShowButton(BonusButton button, int count) override { shown[button] = count; }
  void HideButton(BonusButton button) override { shown.erase(button); }
  void ShowGemCount(int count) override { gems = count; }
  void HideGemCount() override { gems = -1; }
  void ShowLabel(std::string_view text) override { labels.emplace_back(text); }
  void HidePickupLabels() override {}
  void RestartIconBlink() override {}
  void DisableFastTravelButton(int env) override { disabledTravel.insert(env); }
  void CloseFastTravelButtons() override { ++travelClosed; }
  bool Shows(BonusButton button) const { return shown.count(button) != 0; }

  std::map<BonusButton, int> shown;
  // In gems, -2 means the bar has said nothing yet and -1 means the count was hidden, so a hidden
  // count differs from one that was left alone or shown as 0.
  int gems = -2, travelClosed = 0;
  std::vector<std::string> labels;
  std::set<int> disabledTravel;
};

using BonusBar = PickupsTest;

TEST_F(BonusBar, ShowsWhatThePlayerOwnsAndHidesItselfSevenSecondsLater) {
  PlayerStats& player = StartProfile(0, 3);
  player.consumablesPurchasedQuantity[0] = 2;
  player.consumablesPurchasedQuantity[5] = 1;
  player.artifactLevels[3] = 1;
  player.artifactLevels[1] = 1;  // the discount waits for a head start
  RecordingView view;
  BonusButtons& bar = Bar(&view);
  bar.ShowAllButtons();
  EXPECT_EQ(view.shown, (std::map<BonusButton, int>{
                            {BonusButton::CoinMeterSpeed, 1}, {BonusButton::HeadStart, 2}, {BonusButton::ThirdEye, 1}}));
  EXPECT_EQ(view.gems, 3);
  EXPECT_TRUE(bar.CanShowConsumables());
  EXPECT_TRUE(bar.CanShowModifiers());
  // 6.9 seconds are just short of the limit and the next step brings the total to 7.1. Hiding the
  // bar also empties purchasedConsumables.
  bar.Step(6.9f);
  EXPECT_TRUE(bar.IsShown());
  bar.Step(0.2f);
  EXPECT_FALSE(bar.IsShown());
  EXPECT_TRUE(view.shown.empty());
  EXPECT_TRUE(bar.purchasedConsumables.empty());
}

TEST_F(BonusBar, ANewPlayerSeesNoBarAndNoGemCount) {
  StartProfile();
  RecordingView view;
  BonusButtons& bar = Bar(&view);
  bar.ShowAllButtons();
  EXPECT_TRUE(view.shown.empty());
  EXPECT_EQ(view.gems, -1);
  EXPECT_FALSE(bar.CanShowConsumables());
  EXPECT_FALSE(bar.CanShowModifiers());
}

TEST_F(BonusBar, TheLastHeadStartHidesBothAndOffersTheDiscount) {
  PlayerStats& player = StartProfile();
  player.consumablesPurchasedQuantity[0] = 1;
  player.consumablesPurchasedQuantity[1] = 4;
  player.artifactLevels[1] = 1;
  RecordingView view;
  BonusButtons& bar = Bar(&view);
  bar.ShowAllButtons();
  // One tap spends one small head start and leaves the four big ones in stock, yet both buttons go
  // and both ability bits are set. With a head start used, the discount now has something to work
  // on and appears.
  bar.UseHeadStart();
  EXPECT_EQ(PickupInventory::GetConsumableCount(player, 0), 0);
  EXPECT_EQ(PickupInventory::GetConsumableCount(player, 1), 4);
  EXPECT_FALSE(view.Shows(BonusButton::HeadStart));
  EXPECT_FALSE(view.Shows(BonusButton::BigHeadStart));
  EXPECT_TRUE(view.Shows(BonusButton::Discount));
  EXPECT_EQ(view.travelClosed, 1);
  EXPECT_FLOAT_EQ(host.boostDistance, 1000.0f);
  EXPECT_EQ(host.sounds.back(), "MusicBox");
  EXPECT_EQ(bar.UsedAbilityFlags, AbilityBits(AbilityUsed::Cons1) | AbilityBits(AbilityUsed::Cons2));
  EXPECT_EQ(stats.Added("UseAllInGamePowerups"), 2.0f);
  EXPECT_EQ(stats.Added("UseConsumableHeadStart"), 1.0f);
  // With no small head start in stock the call does nothing, so the count below stays at 1.
  bar.UseHeadStart();  // none left
  EXPECT_EQ(stats.Added("UseConsumable"), 1.0f);
}

TEST_F(BonusBar, NothingIsUsedWhilePaused) {
  PlayerStats& player = StartProfile();
  player.consumablesPurchasedQuantity[3] = 1;
  player.artifactLevels[0] = 1;
  // A tap during a pause is dropped without spending anything and is not kept for later: the
  // stumble proof has to be tapped again after the pause.
  host.paused = true;
  BonusButtons& bar = Bar();
  bar.UseStumbleProof();
  bar.TriggerTripleCoins();
  EXPECT_EQ(PickupInventory::GetConsumableCount(player, 3), 1);
  EXPECT_TRUE(player.artifactsGemmed.empty());
  host.paused = false;
  bar.UseStumbleProof();
  EXPECT_TRUE(host.noStumble);
}

TEST_F(BonusBar, TheBonusMultiplierRaisesThisRunAndIsClearedAtTheNextStart) {
  PlayerStats& player = StartProfile();
  player.consumablesPurchasedQuantity[2] = 1;
  BonusButtons& bar = Bar();
  const int before = Profile().GetScoreMultiplier();
  bar.UseBonusMultiplier();
  EXPECT_EQ(host.scoreMultiplier, 15);  // the runner's 10 and the bought 5
  EXPECT_EQ(Profile().AdditionalScoreMultiplier, 5);
  EXPECT_EQ(Profile().GetScoreMultiplier(), before + 5);
  // The purchase lives in the profile, not in the bar, so the run start has to take the 5 out
  // again or it would carry over into the next run.
  bar.OnRunStart();
  EXPECT_EQ(Profile().AdditionalScoreMultiplier, 0);
  EXPECT_EQ(Profile().GetScoreMultiplier(), before);
  EXPECT_EQ(bar.UsedAbilityFlags, 0);
}

TEST_F(BonusBar, ModifiersCostOneGemAndWorkOncePerArtifactPerRun) {
  PlayerStats& player = StartProfile(100000, 0);
  player.artifactLevels[0] = 1;
  player.artifactLevels[4] = 1;
  RecordingView view;
  BonusButtons& bar = Bar(&view);
  bar.TriggerTripleCoins();  // no gem
  EXPECT_TRUE(player.artifactsGemmed.empty());
  EXPECT_EQ(host.upgradeDataRefreshed, 0);

  player.specialCurrencyCount = 5;
  host.distance = 420;
  bar.TriggerTripleCoins();
  // The second tap in the same run is ignored: gems go from 5 to 4 and not to 3, and the upgrade
  // data is refreshed once.
  bar.TriggerTripleCoins();
  EXPECT_EQ(player.specialCurrencyCount, 4);
  EXPECT_EQ(host.upgradeDataRefreshed, 1);
  EXPECT_EQ(stats.set["DistanceWithoutPowerups"], 420.0f);
  EXPECT_EQ(view.gems, 4);
  host.distance = 900;
  bar.TriggerLuck();
  EXPECT_EQ(stats.set["DistanceWithoutPowerups"], 420.0f);  // only the first modifier of the run
  EXPECT_EQ(player.artifactsGemmed, (std::vector<int>{0, 4}));
  // The ability bits do not follow the artifact ids: artifacts 0 and 4 set Mod2 and Mod3.
  EXPECT_EQ(bar.UsedAbilityFlags, AbilityBits(AbilityUsed::Mod2) | AbilityBits(AbilityUsed::Mod3));
  bar.TriggerDiscount();  // not bought
  EXPECT_EQ(player.specialCurrencyCount, 3);

  bar.OnRunStart();
  EXPECT_TRUE(player.artifactsGemmed.empty());
}

TEST_F(BonusBar, TheBarTutorialEndsWithTheFirstModifierAndGivesItsConsumable) {
  PlayerStats& player = StartProfile(0, 1);
  player.artifactLevels[3] = 1;
  BonusButtons& bar = Bar();
  bar.ShowAllButtons();
  // The first argument names the preference that is set to 1 when the tutorial ends. The player
  // owns no consumables before this, so the one found under id 0 at the end is the tutorial's
  // gift.
  bar.BeginTutorial("abilityTutorialPlayedInt", 0);
  bar.TriggerCoinMeterSpeed();
  EXPECT_FALSE(bar.IsTutorialRunning());
  EXPECT_FALSE(bar.IsShown());
  EXPECT_EQ(host.barTutorialsEnded, 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("abilityTutorialPlayedInt", 0), 1);
  EXPECT_EQ(PickupInventory::GetConsumableCount(player, 0), 1);
}

TEST_F(BonusBar, FastTravelSpendsTheDestinationsTicketAndNeedsOne) {
  PlayerStats& player = StartProfile();
  player.consumablesPurchasedQuantity[4] = 1;
  RecordingView view;
  BonusButtons& bar = Bar(&view);
  EXPECT_TRUE(bar.FastTravelTo(2));
  EXPECT_EQ(PickupInventory::GetConsumableCount(player, 4), 0);
  EXPECT_EQ(host.fastTravelTo, 2);
  EXPECT_EQ(view.disabledTravel, std::set<int>{2});
  // Put back to -1 so that the refused second trip can be told from the first one, which went to
  // the same place.
  host.fastTravelTo = -1;
  EXPECT_FALSE(bar.FastTravelTo(2));
  EXPECT_EQ(host.fastTravelTo, -1);

  // Destinations 1 to 4 have their own tickets, 8, 4, 9 and 7. Numbers outside that range, such as
  // 0 and 12, fall back to ticket 7.
  const std::pair<int, int> tickets[] = {{1, 8}, {2, 4}, {3, 9}, {4, 7}, {0, 7}, {12, 7}};
  for (const auto& [env, ticket] : tickets) EXPECT_EQ(ConsumableStore::FastTravelTicketFor(env), ticket) << env;

  player.consumablesPurchasedQuantity[8] = 1;
  // The right ticket is in stock, so the refusal comes from dying alone, and the ticket is kept.
  host.dying = true;
  EXPECT_FALSE(bar.FastTravelTo(1));
  EXPECT_EQ(PickupInventory::GetConsumableCount(player, 8), 1);
}

TEST_F(BonusBar, TheThirdEyeShowsEveryPickupUntilTheNextRun) {
  PlayerStats& player = StartProfile();
  player.consumablesPurchasedQuantity[5] = 1;
  BonusButtons& bar = Bar();
  bar.UseThirdEye();
  EXPECT_TRUE(BonusItem::bShowAll);
  // bShowAll is static and so outlives the bar; the run start is what switches it off again.
  bar.OnRunStart();
  EXPECT_FALSE(BonusItem::bShowAll);
}

}  // namespace
