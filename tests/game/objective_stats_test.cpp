#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "binding_fixture.h"
#include "support/downloaded_worlds.h"
#include "engine/player_prefs.h"
#include "game/headless_session.h"
#include "objectives/objective_types.h"
#include "objectives/objectives_data_updater.h"
#include "objectives/objectives_manager.h"
#include "pickups/bonus_buttons.h"
#include "pickups/pickup_inventory.h"
#include "engine/ui/ui_test_driver.h"
#include "game/window_session.h"
#include "run/death_types.h"
#include "run/game_player.h"
#include "ui/ui_gatcha_view_controller_qix.h"
#include "ui/ui_in_game_view_controller_qix.h"
#include "pickups/artifact_store.h"
#include "ui/store_cell_data.h"
#include "ui/ui_inventory_view_controller_qix.h"
#include "ui/ui_manager_qix.h"

namespace {

// Statistics that shipped objectives watch but no headless run can feed yet, each with what
// will feed it. Take a row off once play feeds its statistic; the test says when.
struct NotYetFed {
  ObjectiveType type;
  const char* fedBy;
};
constexpr NotYetFed kNotYetFed[] = {
    {ObjectiveType::FastTraveled, "a fast-travel ticket, which only the store sells"},
};

bool IsActivityType(ObjectiveType type) {
  return type == ObjectiveType::Activity1 || type == ObjectiveType::Activity2 || type == ObjectiveType::Activity3 ||
         type == ObjectiveType::Activity4;
}

// Every statistic the first conditions of the shipped regular, legendary and activity
// catalogues watch.
std::set<ObjectiveType> WatchedByShippedCatalogues() {
  std::set<ObjectiveType> watched;
  for (ObjectiveList* list : {&ObjectivesManager::Objectives(), &ObjectivesManager::LegendaryObjectives(),
                              &ObjectivesManager::AllActivityObjectives()}) {
    for (const ObjectiveRef& objective : *list) {
      if (const ConditionProtoData* c = objective ? objective->FirstCondition() : nullptr) watched.insert(c->_type);
    }
  }
  return watched;
}

// One headless invocation that keeps its progress in the test's data folder, as
// `ambertrail --headless --data-dir` does; the daily activity in force is chosen first. A run
// cut at `maxDistance` still reports its statistics but is not folded into the profile.
struct Invocation {
  std::uint32_t seed;
  int activityItem;
  int buySaveMes;
  float maxDistance;
};

class ObjectiveStatsTest : public BindingTest {
 protected:
  std::vector<game::HeadlessRunResult> PlayHeadless(const Invocation& invocation) {
    EndProcess();
    engine::PlayerPrefs::SetInt("activity_item", invocation.activityItem);
    engine::PlayerPrefs::Save();
    game::GameOptions options = Options(invocation.seed, game::kHeadlessRunFrameCap);
    options.keepProgress = true;
    options.runs = 1;
    options.buySaveMes = invocation.buySaveMes;
    options.maxDistance = invocation.maxDistance;
    // The player takes the tunnel branch of every environment-set junction.
    options.envChange = game::EnvChange::Always;
    return game::HeadlessSession(options).Play();
  }

  void Record(const std::vector<game::HeadlessRunResult>& results) {
    for (const auto& r : results) {
      for (const auto& [name, value] : r.stats) reported_[std::string(name)] += value;
    }
    // The daily activity in force keeps its own progress.
    for (const ObjectiveRef& activity : ObjectivesManager::ActivityObjectives()) {
      const ConditionProtoData* c = activity ? activity->FirstCondition() : nullptr;
      if (c != nullptr && (c->_earnedStatValue > 0 || !c->_actiEarnedStatForEnvs.empty()))
        activitiesFed_.insert(c->_type);
    }
  }

  // The cards are opened after a run, in the screens: one run in the window, ended holding a
  // token and coins, opens a free card and a paid one.
  void PlayWindowRunWithCards() {
    EndProcess();
    game::WindowSession window(Options(21), false);
    window.Start();
    engine::ui::UiTestDriver ui(window.Ui());
    auto seconds = [&](float s) {
      for (int i = 0; i < static_cast<int>(s * 60.0f); ++i) window.StepFrame(1.0f / 60.0f);
    };
    seconds(1.0f);
    PlayerStats& player = window.Session().Profile().Player();
    player.numberChanceTokens = 1;
    player.coinCount = 1000;
    window.Driver().Player()->Kill(DeathTypes::Fall, 0.0f);
    for (int i = 0; i < 600 && !window.Hud().IsResurrectMenuShowing(); ++i) seconds(1.0f / 60.0f);
    ASSERT_TRUE(ui.Click("hud/resurrect_menu/decline"));
    if (ui.IsShown("gatcha/instructions/ok")) {
      ASSERT_TRUE(ui.Click("gatcha/instructions/ok"));
    }
    seconds(1.0f);
    for (int card = 0; card < 2; ++card) {
      ASSERT_TRUE(ui.Click("gatcha/" + UIGatchaViewControllerQix::CardPath(card)));
      seconds(1.5f);
      if (ui.IsShown("gatcha/no_more_cards/ok")) {
        ASSERT_TRUE(ui.Click("gatcha/no_more_cards/ok"));
      }
      seconds(0.5f);
    }
    for (const auto& [name, value] : game::HeadlessSession::RunStatistics()) reported_[std::string(name)] += value;
  }

  std::map<std::string, double> reported_;
  std::set<ObjectiveType> activitiesFed_;
};

// A new player, taking the tunnel branch of every set junction, plays two plain runs and one
// that changes set; then, holding head starts earned earlier and a few gems,
// three more runs, each under one of the daily activities, a run in the window whose cards
// are opened, and last a modifier bought in the store. Every statistic a shipped objective
// watches is reported by that play, apart from the rows above. The seeds are few: the first
// two runs meet a magnet and a gem within their two kilometres (the track lays each about once
// in 25 km), so a change to the track may ask for other seeds; the failure names the statistic.
TEST_F(ObjectiveStatsTest, EveryStatisticShippedObjectivesWatchIsReportedByHeadlessPlay) {
  // Two plain runs of two kilometres: one meets a magnet, the other a gem; then a run played
  // to its end that takes a tunnel into another set. The player has downloaded every world.
  ASSERT_TRUE(downloaded_worlds::StoreIn(folder_));
  for (const std::uint32_t seed : {13u, 1u}) Record(PlayHeadless({seed, 2, 0, 2000.0f}));
  Record(PlayHeadless({51u, 2, 0, 0.0f}));
  {
    game::GameSession session;
    session.StartUp();
    PlayerStats& player = session.Profile().Player();
    const BonusButtons bar;
    // Rewards of earlier play: the head starts make the runs long enough for the activities
    // that need a long run, and the gems pay a save-me.
    PickupInventory::EarnConsumable(player, bar.BigHeadStartID, 2);
    PickupInventory::EarnConsumable(player, bar.HeadStartID, 1);
    player.specialCurrencyCount = 10;
    ASSERT_TRUE(session.Profile().Serialize());
    session.Quit();
  }
  // The record run first (it must beat the best distance folded so far), the plain head
  // start last; those two runs play to their end, since only a finished run is folded.
  const Invocation invocations[] = {{13, 4, 1, 0.0f}, {14, 3, 0, 0.0f}, {15, 1, 0, 1500.0f}};
  for (const Invocation& invocation : invocations) {
    const auto results = PlayHeadless(invocation);
    ASSERT_EQ(results.size(), 1u);
    SCOPED_TRACE(invocation.seed);
    if (invocation.maxDistance == 0.0f) EXPECT_TRUE(results[0].report.ended);
    Record(results);
  }

  PlayWindowRunWithCards();

  // Last, so the runs play as they did: a visit to the store buys a modifier's first level.
  {
    EndProcess();
    engine::PlayerPrefs::SetString("menuTutorials", "0,1,2,3,4");
    game::WindowSession window(Options(1), false);
    window.StartOnHub(720);
    Player().coinCount = std::max(Player().coinCount, ArtifactStore::GetArtifactProtoData(0)->GetCost(1));
    window.Screens().ShowScreen(*window.Screens().inventoryVC);
    window.Screens().inventoryVC->SwitchToPanel(UIInventoryViewControllerQix::kArtifactsPage);
    window.StepFrame(1.0f / 60.0f);
    const ArtifactProtoData& first = *ArtifactStore::GetArtifactProtoData(0);
    engine::ui::UiTestDriver ui(window.Ui());
    ASSERT_TRUE(ui.Click("inventory/artifacts/scroll/grid/" + StoreCellData::CellName(first._sortPriority, first._title) + "/buy"));
    reported_[std::string(EnumName(ObjectiveType::UnlockArtifacts))] +=
        ObjectivesDataUpdater::GetGenericStat(ObjectiveType::UnlockArtifacts);
    window.Quit();
  }

  const std::set<ObjectiveType> watched = WatchedByShippedCatalogues();
  ASSERT_GT(watched.size(), 20u);
  for (ObjectiveType type : watched) {
    const std::string name(EnumName(type));
    SCOPED_TRACE(name);
    const auto exception = std::find_if(std::begin(kNotYetFed), std::end(kNotYetFed),
                                        [&](const NotYetFed& row) { return row.type == type; });
    const bool fed = IsActivityType(type) ? activitiesFed_.count(type) > 0 : reported_[name] > 0.0;
    if (exception != std::end(kNotYetFed)) {
      EXPECT_FALSE(fed) << name << " is fed by play now: take it off the list (" << exception->fedBy << ")";
    } else {
      EXPECT_TRUE(fed) << name << " is watched by a shipped objective but never reported by headless play";
    }
  }
  // Every row names a statistic a shipped objective still watches.
  for (const NotYetFed& row : kNotYetFed) EXPECT_TRUE(watched.count(row.type)) << EnumName(row.type);
}

// The headless line carries the run's statistics by name, the same totals the session kept.
TEST_F(ObjectiveStatsTest, HeadlessLinesCarryTheRunsStatistics) {
  game::GameOptions options = Options(5, game::kHeadlessRunFrameCap);
  options.runs = 2;
  options.maxDistance = 400.0f;
  options.json = true;
  const auto results = game::HeadlessSession(options).Play();
  std::ostringstream out;
  EndProcess();
  game::HeadlessSession(options).Run(out);
  std::istringstream lines(out.str());
  std::string line;
  for (const auto& r : results) {
    ASSERT_TRUE(std::getline(lines, line));
    const auto json = engine::ParseJson(line);
    ASSERT_TRUE(json.has_value() && json->contains("stats")) << line;
    const engine::Json& stats = (*json)["stats"];
    ASSERT_TRUE(stats.is_object()) << line;
    EXPECT_EQ(stats.size(), r.stats.size()) << line;
    for (const auto& [name, value] : r.stats) {
      ASSERT_TRUE(stats.contains(std::string(name))) << name << " in " << line;
      EXPECT_DOUBLE_EQ(stats[std::string(name)].get<double>(), value) << name;
      EXPECT_NE(value, 0.0) << name;
    }
    // The line's own numbers and the hub's agree.
    EXPECT_NEAR(stats["Distance"].get<double>(), (*json)["distance"].get<double>(), 0.02) << line;
    EXPECT_EQ(stats.value("CollectCoins", 0), (*json)["coins"].get<int>()) << line;
  }
}

}  // namespace
