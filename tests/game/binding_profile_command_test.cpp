/*
 * Plays one headless run in a scratch folder, then checks that the profile command reports the
 * same figures, as JSON and as text. Process-wide state is forgotten between the run and each
 * report, so the numbers have to come from the files. A second test asks for the report where no
 * run was played and expects a new player's values.
 */
#include <sstream>

#include "binding_fixture.h"
#include "game/profile_report.h"

namespace {

TEST_F(BindingTest, ProfileCommandPrintsTheSavedProfileWithoutCountingALaunch) {
  const auto run = PlayInvocation(Options(3));
  ASSERT_TRUE(run.ended);
  EndProcess();

  std::ostringstream json;
  ASSERT_EQ(game::RunProfileCommand(true, json), 0);
  const auto report = engine::ParseJson(json.str());
  ASSERT_TRUE(report.has_value()) << json.str();
  const engine::Json& r = *report;
  EXPECT_EQ(r["lifetime"]["gamesPlayed"], 1);
  // The cast drops the fraction, so a run of 812.9 is expected as 812.
  EXPECT_EQ(r["lifetime"]["distance"], static_cast<int>(run.distance));
  EXPECT_EQ(r["records"]["bestScore"], run.score);
  EXPECT_EQ(r["records"]["bestDistance"], static_cast<int>(run.distance));
  // The run starts from a fresh profile, so the balance is the starting coins plus what this run
  // collected.
  EXPECT_EQ(r["balances"]["coins"], PlayerStats::defaultCoinCount + run.coins);
  EXPECT_EQ(r["balances"]["gems"], run.gems);
  EXPECT_EQ(r["rank"]["rank"], 1);
  EXPECT_EQ(r["rank"]["scoreMultiplier"], 10);
  ASSERT_TRUE(r["slots"].is_array());
  ASSERT_EQ(r["slots"].size(), 3u);
  for (const auto& slot : r["slots"]) {
    ASSERT_TRUE(slot.is_object());
    EXPECT_TRUE(slot.contains("title") && slot.contains("progress") && slot.contains("target"));
  }
  ASSERT_TRUE(r["daily"].is_object());
  EXPECT_TRUE(r["daily"].contains("endDate"));

  std::ostringstream text;
  // Without this the text report could be answered from the profile the JSON report had already
  // loaded.
  EndProcess();
  ASSERT_EQ(game::RunProfileCommand(false, text), 0);
  EXPECT_NE(text.str().find("lifetime: 1 games"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("slot 2: "), std::string::npos) << text.str();
  // The one launch is the played session's; had both reports counted as well, this would be 3.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("countAppLaunch", 0), 1);  // looking is not playing
}

TEST_F(BindingTest, ProfileCommandOnAnEmptyFolderShowsANewPlayer) {
  std::ostringstream json;
  ASSERT_EQ(game::RunProfileCommand(true, json), 0);
  const auto report = engine::ParseJson(json.str());
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ((*report)["lifetime"]["gamesPlayed"], 0);
  EXPECT_EQ((*report)["balances"]["coins"], PlayerStats::defaultCoinCount);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "stats.sav"));  // nothing to save for a look
}

}  // namespace
