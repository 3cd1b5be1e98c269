/*
 * Checks how a finished run is folded into the player's profile: slots, rank rewards, weekly
 * challenges, records and coins. The window tests let the runner die, click the decline and
 * compare LastFold() with the profile, before and after the pages play. The headless tests
 * separate the banking at the decline from the fold that follows it. Where the save matters, the
 * session ends, EndProcess() follows and a new session in Inspect mode reads the profile back. The
 * tests at the end call static functions with tables of values and need no session.
 */
#include "post_run_fixture.h"

#include "game/headless_driver.h"

#include <vector>

#include "objectives/objective_proto_data.h"
#include "objectives/objectives_context.h"
#include "objectives/objectives_manager.h"
#include "objectives/player_objectives.h"
#include "objectives/server_challenge_ids.h"
#include "pickups/bonus_buttons.h"
#include "pickups/pickup_inventory.h"
#include "profile/game_profile.h"
#include "ui/stats_root.h"
#include "ui/weekly_root.h"

namespace {

// Whatever the category, the single condition is a distance within one run, so the target alone
// decides whether a run completes the objective: 10 is within reach of a short run, 1000000 is
// not.
engine::Json Objective(int id, const char* category, int target) {
  return {{"Title", "Obj_" + std::to_string(id)},
          {"PID", id},
          {"Category", category},
          {"Difficulty", "Difficulty1"},
          {"conditions", engine::Json::array({{{"T", "Distance"}, {"TT", "PerRun"}, {"SV", target}}})}};
}

// Call it after Open(), when the catalogue written in SetUp() can be searched by id. It overwrites
// what the slot held, and at() throws for a slot the player does not have.
void PutInSlot(PlayerStats& player, int slot, int id) {
  player.objectivesActive.at(static_cast<std::size_t>(slot)) =
      std::make_shared<SlotObjective>(ObjectivesManager::FindObjectiveByID(id));
}

class FoldTest : public PostRunTest {
 protected:
  void SetUp() override {
    // Only id 1 can be completed by these runs. With ids 1 to 3 placed in the slots, 4 to 6 remain
    // as candidates for a refill.
    WriteCatalogue("Objectives", engine::Json::array({
                                     Objective(1, "Distance", 10),
                                     Objective(2, "Score", 1000000),
                                     Objective(3, "Coin", 1000000),
                                     Objective(4, "Skill", 1000000),
                                     Objective(5, "Obstacles", 1000000),
                                     Objective(6, "Discovery", 1000000),
                                 }));
  }
};

// The third objective of rank 3 pays level 3's reward once: in the fold, not in the pages.
TEST_F(FoldTest, RankThreeToFourPaysLevelThreeOnce) {
  auto g = Open();
  PlayerStats& player = Player();
  // The rank follows from how many objectives are earned, three to a rank: 8 gives rank 3, and the
  // ninth, earned in this run, gives rank 4. The ids need not be in the catalogue.
  player.objectivesEarned = {101, 102, 103, 104, 105, 106, 107, 108};
  ASSERT_EQ(player.GetCurrentRank(), 3);
  PutInSlot(player, 0, 1);
  PutInSlot(player, 1, 2);
  PutInSlot(player, 2, 3);
  const int headStart = BonusButtons::main()->HeadStartID;
  // Taken before the run, so the checks measure what the reward adds and do not depend on the
  // stock a new profile starts with.
  const int headStartsBefore = PickupInventory::GetConsumableCount(player, headStart);
  g->Frames(240);
  ASSERT_TRUE(g->DieAndReachOffer());
  ASSERT_TRUE(g->ui->Click("hud/resurrect_menu/decline"));

  const RunFoldReport& fold = g->session->Session().LastFold();
  ASSERT_TRUE(fold.folded);
  EXPECT_EQ(fold.rankBefore, 3);
  EXPECT_EQ(fold.rankAfter, 4);
  ASSERT_EQ(fold.slots.size(), 3u);
  const RunFoldRow& first = fold.slots[0];
  EXPECT_TRUE(first.completed);
  EXPECT_EQ(first.objectiveId, 1);
  // Progress is reported as the target itself, not as the distance the run covered.
  EXPECT_EQ(first.progressAfter, 10);
  EXPECT_EQ(first.rankBefore, 3);
  EXPECT_EQ(first.rankAfter, 4);
  ASSERT_EQ(first.rewards.size(), 1u);
  // The reward belongs to the level just finished, 3, and not to the rank reached, 4.
  EXPECT_EQ(first.rewards[0].level, 3);
  EXPECT_EQ(first.rewards[0].type, RankRewardType::HeadStartConsumables);
  EXPECT_GE(first.refilledId, 4) << "refilled with an objective not yet earned or shown";
  EXPECT_FALSE(fold.slots[1].completed);
  EXPECT_FALSE(fold.slots[2].completed);
  EXPECT_EQ(PickupInventory::GetConsumableCount(player, headStart), headStartsBefore + 1);

  // The pages show the reward and pay nothing more; a tap closes its pop-up.
  ASSERT_TRUE(g->ui->Click("post_game/speed_up_button"));
  ASSERT_TRUE(g->FramesUntil([&] { return g->ui->IsShown("post_game/reward_panel"); }, 2000));
  EXPECT_TRUE(g->Post().ShowingRewardPanel);
  EXPECT_EQ(g->ui->Text("post_game/reward_panel/text"), "You earned 1!");
  EXPECT_EQ(g->ui->Text("post_game/objectives_page/level_popup/label"), "Level 4");
  ASSERT_TRUE(g->ui->Click("post_game/reward_panel/button"));
  EXPECT_FALSE(g->Post().ShowingRewardPanel);
  ASSERT_TRUE(postrun::RunPagesToTheEnd(*g->session, *g->ui));
  // Still one more than before the run: showing the reward panel must not grant the consumable a
  // second time.
  EXPECT_EQ(PickupInventory::GetConsumableCount(player, headStart), headStartsBefore + 1);
  EXPECT_EQ(player.objectivesEarned.size(), 9u);
  EXPECT_EQ(g->ui->Text("post_game/objectives_page/rank/label"), "Level 4");

  // It is in the save.
  g.reset();
  // The checks below fetch Player() again, because the earlier reference was taken before the
  // process ended.
  EndProcess();
  game::GameSession next;
  next.StartUp(game::GameSession::Mode::Inspect);
  EXPECT_EQ(PickupInventory::GetConsumableCount(Player(), headStart), headStartsBefore + 1);
  EXPECT_EQ(Player().objectivesEarned.size(), 9u);
  next.Quit();
}

// The rank reached at the end of the pages is stored; reaching rank 4 offers the downloads
// again (every second rank from 2), reaching rank 5 does not.
TEST_F(FoldTest, ARankReachedEverySecondLevelOffersTheDownloads) {
  // The run earns one more objective in each case: 8 + 1 = 9 reaches rank 4, and 11 + 1 = 12
  // reaches rank 5.
  const struct {
    int earnedBefore;
    int rankAfter;
    bool prompts;
  } cases[] = {{8, 4, true}, {11, 5, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.rankAfter);
    auto g = Open();
    PlayerStats& player = Player();
    player.objectivesEarned.clear();
    for (int i = 0; i < k.earnedBefore; ++i) player.objectivesEarned.push_back(101 + i);
    PutInSlot(player, 0, 1);
    PutInSlot(player, 1, 2);
    PutInSlot(player, 2, 3);
    UIManagerQix& m = g->session->Screens();
    // Puts the last prompted level one below the rank about to be reached, so the new rank is the
    // only step left to consider.
    m.lastPromptedLevel = k.rankAfter - 1;
    g->Frames(240);
    ASSERT_TRUE(g->DieAndReachOffer());
    ASSERT_TRUE(g->ui->Click("hud/resurrect_menu/decline"));
    ASSERT_EQ(g->session->Session().LastFold().rankAfter, k.rankAfter);
    // Counted just before the pages play, so that prompts shown earlier do not enter the
    // difference.
    const int sequences = m.showCounter;
    ASSERT_TRUE(postrun::RunPagesToTheEnd(*g->session, *g->ui));
    // The rank is stored in both cases, also at rank 5 where no prompt is shown.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LastPromptedLevel", -1), k.rankAfter);
    EXPECT_EQ(m.lastPromptedLevel, k.rankAfter);
    EXPECT_EQ(m.showCounter - sequences, k.prompts ? 1 : 0);
    g.reset();
    EndProcess();
  }
}

// Weekly challenges completed in the run are recorded for the run and paid once while
// unclaimed; their ids never join the earned objectives the rank is counted from.
TEST_F(FoldTest, WeeklyChallengesNeverCountTowardsTheRank) {
  ObjectiveList weekly;
  // The distance target of 10 is met by the run and that of 1000000 is not, which gives one
  // completed and one open challenge.
  for (const auto& [id, target] : {std::pair{20001, 10}, std::pair{20002, 1000000}}) {
    auto challenge = std::make_shared<ObjectiveProtoData>(Objective(id, "Distance", target));
    // Objective() writes no reward into its JSON, so the reward is set on the built object.
    challenge->_rewardType = RankRewardType::Gems;
    challenge->_rewardValue = 7;
    weekly.push_back(challenge);
  }
  auto g = Open();
  // The context keeps a pointer to this local list, so the list has to stay alive while the
  // session uses it.
  ObjectivesContext::Shared().challenges.weekly = &weekly;
  PlayerStats& player = Player();
  player.objectivesUnclaimed = {20001, 20002};
  const std::size_t earnedBefore = player.objectivesEarned.size();
  g->Frames(240);
  ASSERT_TRUE(g->DieAndReachOffer());
  const int gemsBefore = player.specialCurrencyCount;
  ASSERT_TRUE(g->ui->Click("hud/resurrect_menu/decline"));
  const RunFoldReport& fold = g->session->Session().LastFold();
  ASSERT_EQ(fold.weekly.size(), 2u);
  EXPECT_TRUE(fold.weekly[0].completed);
  EXPECT_FALSE(fold.weekly[1].completed);
  ASSERT_EQ(fold.weekly[0].rewards.size(), 1u);
  // The balance grows by the run's own gems and the reward. With 2 gems collected it would rise by
  // 9, and 9 - 2 leaves the 7 paid for the challenge.
  EXPECT_EQ(player.specialCurrencyCount - gemsBefore - fold.gems, 7) << "paid once, with the run's gems banked";
  EXPECT_EQ(player.objectivesUnclaimed, std::vector<int>{20002});
  // The run's record holds titles, not ids, which is why it is searched for a string.
  EXPECT_EQ(std::count(player.objectivesEarnedDuringRun.begin(), player.objectivesEarnedDuringRun.end(), "Obj_20001"), 1);
  // A completed challenge opens the screen on the weekly page, which shows its two rows.
  EXPECT_EQ(g->Post().CurrentPage(), UIPostGameViewControllerQix::PageId::Weekly);
  // Rows count from 0, so two challenges fill row_0 and row_1 and leave row_2 hidden.
  EXPECT_TRUE(g->ui->IsShown("post_game/weekly_page/rows/row_1"));
  EXPECT_FALSE(g->ui->IsShown("post_game/weekly_page/rows/row_2"));
  ASSERT_TRUE(postrun::RunPagesToTheEnd(*g->session, *g->ui));
  // Shown again and again, the page appends nothing.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(g->ui->Click("post_game/tabs/weekly_tab"));
    ASSERT_TRUE(g->ui->Click("post_game/tabs/objectives_tab"));
  }
  // The slots are not set up in this test, so the number earned is compared with the completed
  // slot rows instead of a fixed count.
  EXPECT_EQ(player.objectivesEarned.size() - earnedBefore,
            static_cast<std::size_t>(std::count_if(fold.slots.begin(), fold.slots.end(),
                                                   [](const RunFoldRow& row) { return row.completed; })));
  EXPECT_EQ(std::count(player.objectivesEarned.begin(), player.objectivesEarned.end(), 20001), 0);
  EXPECT_EQ(player.specialCurrencyCount - gemsBefore - fold.gems, 7);
  // Cleared before the list goes out of scope, or the context would keep pointing at it.
  ObjectivesContext::Shared().challenges.weekly = nullptr;
}

// The decline banks the coins; the records wait for the fold, so what the cards add to the
// run (a score bonus) counts, and the run counts once however often the fold is asked for.
TEST_F(FoldTest, TheRecordsFoldAfterTheCardsAndOnce) {
  game::GameSession session;
  session.StartUp();
  // Leaves the fold to be asked for, which is why the run is still pending after the decline.
  session.LetScreensFold(true);
  PlayerStats& player = session.Profile().Player();
  const int coinsBefore = player.coinCount;
  game::HeadlessDriver driver(Options(3, 4000));
  driver.AttachSession(&session);
  driver.Start();
  const game::HeadlessReport report = driver.PlayOn(4000);
  ASSERT_TRUE(report.ended);
  EXPECT_EQ(player.coinCount, coinsBefore + report.coins) << "banked at the decline";
  EXPECT_EQ(player.lifetimePlays, 0) << "the records wait for the fold";
  ASSERT_TRUE(session.IsFoldPending());

  const int bonus = 5000;
  driver.Player()->Score += bonus;  // as the cards' score bonus would
  // Read after the bonus is added, so the best score below can only match if the fold takes the
  // score as it stands then.
  const int score = driver.Player()->Score;
  session.FoldRun();
  // The baseline for the second call is taken after the first, since the first fold may itself pay
  // rewards.
  const int coinsFolded = player.coinCount;
  const std::size_t earnedFolded = player.objectivesEarned.size();
  session.FoldRun();
  EXPECT_EQ(player.lifetimePlays, 1);
  EXPECT_EQ(player.bestScore, score);
  EXPECT_EQ(session.LastFold().score, score);
  EXPECT_EQ(player.coinCount, coinsFolded) << "a second fold pays nothing";
  EXPECT_EQ(player.objectivesEarned.size(), earnedFolded);
  driver.AttachSession(nullptr);
  session.Quit();
}

// A run banked but never folded (the game closed on the cards) is folded as the session quits.
TEST_F(FoldTest, QuittingFoldsABankedRun) {
  {
    game::GameSession session;
    session.StartUp();
    session.LetScreensFold(true);
    game::HeadlessDriver driver(Options(3, 4000));
    driver.AttachSession(&session);
    driver.Start();
    ASSERT_TRUE(driver.PlayOn(4000).ended);
    ASSERT_TRUE(session.IsFoldPending());
    // The test never calls FoldRun() itself, so the one play found in the save must come from
    // quitting with the fold pending.
    session.Quit();
    driver.AttachSession(nullptr);
  }
  EndProcess();
  game::GameSession next;
  next.StartUp(game::GameSession::Mode::Inspect);
  EXPECT_EQ(Player().lifetimePlays, 1);
  EXPECT_GT(Player().lifetimeDistance, 0);
  next.Quit();
}

// A ratio is the run's figure over the earlier best, capped at 1: 50 / 100 gives 0.5, while 300 /
// 200 gives 1. Matching the best distance already counts as a record. With no best distance the
// run is measured against 10, so 5 m gives 0.5 and no record. A score of 0 with no best score
// fills nothing.
TEST(StatsRatios, AgainstTheBestsBeforeTheRun) {
  const struct {
    const char* name;
    int distance, score, bestDistanceBefore, bestScoreBefore;
    float runRatio;
    bool bestRun;
    float scoreRatio;
    bool bestScore;
  } cases[] = {
      {"equal to the best distance: a record", 120, 50, 120, 100, 1.0f, true, 0.5f, false},
      {"no best yet and 5 m: half of 10", 5, 0, 0, 0, 0.5f, false, 0.0f, false},
      {"past both bests: full bars", 300, 900, 200, 400, 1.0f, true, 1.0f, true},
      {"no best score yet and 20 points", 1, 20, 100, 0, 0.01f, false, 1.0f, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const StatsRoot::Ratios r = StatsRoot::ComputeRatios(k.distance, k.score, k.bestDistanceBefore, k.bestScoreBefore);
    EXPECT_FLOAT_EQ(r.bestRunRatio, k.runRatio);
    EXPECT_EQ(r.bestRun, k.bestRun);
    EXPECT_FLOAT_EQ(r.bestScoreRatio, k.scoreRatio);
    EXPECT_EQ(r.bestScore, k.bestScore);
  }
}

// The text reads days, hours, minutes and seconds. An end 61 seconds ahead gives 00:00:01:01, and
// an end equal to now leaves nothing to count, so the text is all zeros, as for an empty list.
TEST(WeeklyCountdown, ShowsTheEarliestEndStillAhead) {
  const std::int64_t now = 1'000'000;
  const struct {
    const char* name;
    std::vector<std::int64_t> ends;
    const char* text;
  } cases[] = {
      {"one end", {now + 2 * 86400 + 3 * 3600 + 4 * 60 + 5}, "02:03:04:05"},
      {"the earliest of several", {now + 86400, now + 59, now + 3600}, "00:00:00:59"},
      {"an end already past is skipped", {now - 10, now + 61}, "00:00:01:01"},
      {"every end past", {now - 10, now}, "00:00:00:00"},
      {"no challenges", {}, "00:00:00:00"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(WeeklyRoot::CountdownText(k.ends, now), k.text);
  }
}

// The lowest id kept is 10000: 9999, 1 and -5 are dropped and 10001 stays. The result keeps the
// order sent, with a repeated id staying at its first place.
TEST(ServerChallengeIdsRule, CatalogueRangeAndRepeatsAreSkipped) {
  const struct {
    const char* name;
    std::vector<int> sent;
    std::vector<int> kept;
  } cases[] = {
      {"server ids kept in order", {10002, 10000, 25000}, {10002, 10000, 25000}},
      {"catalogue ids skipped", {9999, 1, 10001, -5}, {10001}},
      {"a repeat skipped, the first kept", {10005, 10006, 10005}, {10005, 10006}},
      {"nothing sent", {}, {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(ServerChallengeIds::Filter(k.sent), k.kept);
  }
}

}  // namespace
