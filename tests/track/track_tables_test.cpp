/*
 * Checks the piece tables from text to use: parsing rows, checking content and links, building the
 * lookup for a set, and choosing the next piece from it. Parser and checker tests feed small
 * inline tables with known mistakes, while the shipped tables are expected to have none. Builder
 * tests vary the set and the settings and look at the resulting rows. Tests that need the
 * downloadable worlds mount them first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "support/downloaded_worlds.h"
#include "support/fixed_track_settings.h"
#include "track/track_builder.h"
#include "track/track_content_check.h"
#include "track/track_segment.h"

namespace {

using FakeSettings = FixedSettings;

TEST(PieceTypes, NamesRoundTripForAllMembers) {
  for (int i = 0; i < kPieceTypeCount; ++i) {
    const auto type = static_cast<PieceType>(i);
    ASSERT_EQ(PieceTypeFromName(PieceTypeName(type)), type) << i;
  }
  EXPECT_EQ(PieceTypeName(PieceType::kTPGroveTiltUnderRight), "kTPGroveTiltUnderRight");
  // Pins a late member to its number, so adding or dropping a member ahead of it fails here.
  EXPECT_EQ(ToInt(PieceType::kTPQixOSStraightOverA), 288);
}

TEST(TrackContent, ShippedTablesAndModelsPass) {
  ASSERT_EQ(downloaded_worlds::Mount(), 2) << "the two worlds that ship as downloads";
  const auto problems = TrackContentCheck::Run();
  for (const auto& problem : problems) ADD_FAILURE() << problem;
}

TEST(TrackContent, ACatacombModelNeedsItsSkyAndPackPressureTriggers) {
  ASSERT_EQ(downloaded_worlds::Mount(), 2);
  TrackPieceTypeDefinition catacomb;
  catacomb.TrackType = PieceType::kTPCVCatacombs;
  struct Case {
    const char* model;
    bool flagged;
  } cases[] = {{"qix_cv_cvcatacombs_a", false}, {"qix_fh_straight_a", true}};
  for (const auto& c : cases) {
    const auto problems = TrackContentCheck::CheckModel(catacomb, c.model);
    for (const char* missing : {"catacomb has no sky triggers", "catacomb has no pack-pressure triggers"}) {
      // Matches on part of the text, so other problems reported for the same model do not affect
      // the result.
      const bool flagged = std::any_of(problems.begin(), problems.end(), [missing](const std::string& problem) {
        return problem.find(missing) != std::string::npos;
      });
      EXPECT_EQ(flagged, c.flagged) << c.model << ": " << missing;
    }
  }
}

TEST(TrackContent, TableNamingAnUndefinedTypeFails) {
  // The leading tab leaves Requires empty. The row defines kTPStraight and names kTPStraightFlat
  // as a post piece, which has no row of its own, so exactly one problem is due.
  const auto table = TrackPieceTableReader::Parse(
      "Requires\tTrackType\tPostPieces\tVariations\n\tkTPStraight\tkTPStraightFlat\tstraight_a\n", "test");
  const auto problems = TrackContentCheck::CheckLinks("test", {&table});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("kTPStraightFlat"), std::string::npos);
}

TEST(TrackContent, BadCellsAreReportedAndTheRowLeftOut) {
  // The word in a number column and the unknown type name cost one row each. The third row is
  // sound and must survive them.
  const auto table = TrackPieceTableReader::Parse(
      "TrackType\tDifficultyLevel\nkTPStraight\tthree\nkTPNoSuchPiece\t1\nkTPStraightFlat\t2\n", "test");
  EXPECT_EQ(table.problems.size(), 2u);
  ASSERT_EQ(table.rows.size(), 1u);
  EXPECT_EQ(table.rows[0].definition.DifficultyLevel, 2);
}

TEST(TrackBuilderTables, SizesAndConditionalRows) {
  downloaded_worlds::Mount();
  struct Case {
    int set;
    bool balloons, less;
    std::size_t rows;
  };
  // Set tables plus the tunnel (4) and balloon (4) tables.
  const Case cases[] = {{1, true, false, 86 + 8}, {2, true, false, 70 + 8}, {3, true, false, 107 + 8},
                        {3, true, true, 101 + 8}, {4, false, false, 85 + 4}, {0, true, false, 51 + 8}};
  for (const auto& c : cases) {
    FakeSettings settings;
    settings.values["balloon-enabled"] = c.balloons ? 1.0f : 0.0f;
    TrackBuilder builder(&settings);
    builder.environmentSetOverride = c.set;
    builder.LessTrackPieces = c.less;
    builder.PopulatePieceTypes();
    EXPECT_EQ(builder.PieceTypeCount(), c.rows) << c.set;
    // The lookup array is indexed by piece type, so its size stays the same whatever the number of
    // rows.
    EXPECT_EQ(builder.PieceTypesLookupArray().size(), 290u);
    // Set 0 differs: its total includes the balloon rows, yet the junction cannot be found by
    // type.
    EXPECT_EQ(builder.GetTypesFromTrackType(PieceType::kTPBalloonJunction) != nullptr, c.balloons && c.set != 0) << c.set;
  }
}

TEST(TrackBuilderTables, SettingsShapeTheTables) {
  FakeSettings settings;
  settings.values["allow-environment-set-transition"] = 0.0f;
  settings.values["starting-envset"] = 42.0f;
  // NaN compares false with everything, so a simple range check can let it through. The odds must
  // fall back to 8, just as the unknown set 42 falls back to 1.
  settings.values["balloon-odds-fh"] = std::numeric_limits<float>::quiet_NaN();
  TrackBuilder builder(&settings);
  EXPECT_EQ(builder.CurrentEnvironmentSetId(), 1);
  EXPECT_EQ(builder.GetTypesFromTrackType(PieceType::kTPTransitionTunnelEntrance), nullptr);
  const auto* balloon = builder.GetTypesFromTrackType(PieceType::kTPBalloonJunction);
  ASSERT_NE(balloon, nullptr);
  EXPECT_FLOAT_EQ(balloon->SelectionOdds, 8.0f);
  EXPECT_EQ(builder.GetTypesFromTrackType(PieceType::kTPBalloonEntrance)->EnvironmentSet, 1);
}

TEST(TrackBuilderTables, DeletionKeepsOrderAndScratchSize) {
  TrackBuilder builder;
  auto keys = builder.GetPieceTypesKeys();
  builder.DeletePieceTypes({keys[1], keys[3]});
  // The higher index goes first, because erasing entry 1 would move entry 3 down to 2.
  keys.erase(keys.begin() + 3);
  keys.erase(keys.begin() + 1);
  EXPECT_EQ(builder.GetPieceTypesKeys(), keys);
  EXPECT_EQ(builder.AvailablePieceTypes().size(), keys.size());
}

TEST(TrackPieceDefinition, UnweightedVariationEvensTheList) {
  TrackPieceTypeDefinition d;
  d.AddVariation("a", 0.65f);
  d.AddVariation("b", 0.45f);
  // Explicit weights are kept as given, even though 0.65 + 0.45 is more than 1. One entry without
  // a weight then replaces them all with equal shares.
  EXPECT_FLOAT_EQ(d.Variations[1].second, 0.45f);
  d.AddVariation("c");
  for (const auto& [name, weight] : d.Variations) EXPECT_FLOAT_EQ(weight, 1.0f / 3.0f);
}

TEST(Segments, QueueingRules) {
  TrackSegment::PopulateSegmentDictionary();
  std::vector<PieceType> queue;
  TrackSegment::QueueSegmentWithType(SegmentType::DEMO, queue);
  EXPECT_TRUE(queue.empty());
  for (int set = 0; set <= 4; ++set) TrackSegment::QueueSegmentWithEnvInfo(set, 0, 9, queue);
  EXPECT_TRUE(queue.empty());
  TrackSegment::QueueSegmentWithType(SegmentType::TutorialBalloon, queue);
  ASSERT_EQ(queue.size(), 11u);
  EXPECT_EQ(queue[6], PieceType::kTPCurveLeft);
  EXPECT_EQ(queue.back(), PieceType::kTPBalloonJunction);
  queue.clear();
  // The filter drops a refused type and keeps the rest, so 11 pieces become 10.
  TrackSegment::QueueSegmentWithType(SegmentType::TutorialBalloon, queue,
                                     [](PieceType t) { return t != PieceType::kTPBalloonJunction; });
  EXPECT_EQ(queue.size(), 10u);
  EXPECT_EQ(TrackSegment::NextLesson(3), SegmentType::TutorialEnemy);
  EXPECT_EQ(TrackSegment::NextLesson(7), SegmentType::NONE);
}

TEST(NextPieceChoice, QueueFirstAndRepeatOnlyWithOneCandidate) {
  TrackBuilder builder;
  std::vector<PieceType> queue = {PieceType::kTPForestStraight};
  TrackRunningState prev;
  prev.TrackType = PieceType::kTPStraight;
  EXPECT_EQ(builder.ChooseNextTrackPiece(prev, &queue, 0), PieceType::kTPForestStraight);
  EXPECT_TRUE(queue.empty());
  // Zone 0 at difficulty 0 without turns or obstacles offers several plain pieces.
  for (int i = 0; i < 50; ++i) EXPECT_NE(builder.ChooseNextTrackPiece(prev, &queue, 0), PieceType::kTPStraight);
  // One queued piece plus 50 drawn ones; pieces taken from the queue enter the history too.
  EXPECT_EQ(builder.PieceHistory.size(), 51u);
}

}  // namespace
