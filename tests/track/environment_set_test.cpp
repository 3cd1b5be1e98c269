#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "track/environment_set_data.h"
#include "track/placed_track_grower.h"
#include "track/track_piece_world.h"
#include "track/track_settings_source.h"

namespace {

// A set file fills the record by field name; whole numbers only reach a single-precision field.
TEST(EnvironmentSetData, ASetFileFillsTheRecordByFieldName) {
  struct Row {
    const char* text;
    bool read;
    float balloonMinLength;
    float env0MaxLength;
    int hardSurfaceEnv1;
  };
  const Row rows[] = {
      {R"({"BalloonMinLength":150,"Env0MaxLength":300,"hardSurfaceEnv1":2})", true, 150.0f, 300.0f, 2},
      // A number with a fraction is not taken by a 32-bit float field: the default stays.
      {R"({"BalloonMinLength":150.5,"Env0MaxLength":300})", true, 10000.0f, 300.0f, 0},
      {R"({"balloonminlength":150,"Unknown":1})", true, 10000.0f, 350.0f, 0},
      {R"({"BalloonMinLength":"150"})", true, 10000.0f, 350.0f, 0},
      {R"([1,2,3])", false, 10000.0f, 350.0f, 0},
      {"not json", false, 10000.0f, 350.0f, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EnvironmentSetData set;
    EXPECT_EQ(set.FromJson(row.text), row.read);
    EXPECT_EQ(set.BalloonMinLength, row.balloonMinLength);
    EXPECT_EQ(set.Env9MinLength(), row.balloonMinLength);
    EXPECT_EQ(set.Env0MaxLength, row.env0MaxLength);
    EXPECT_EQ(set.hardSurfaceEnv1, row.hardSurfaceEnv1);
  }
}

TEST(EnvironmentSetData, TheTunnelBufferIsTheLongestZoneStayPlusFifty) {
  EnvironmentSetData set;
  EXPECT_TRUE(set.FromJson(R"({"Env0MaxLength":350,"Env1MaxLength":350,"Env2MaxLength":220})"));
  EXPECT_EQ(set.TunnelBufferDistance, 400.0f);
  EXPECT_TRUE(set.FromJson(R"({"Env0MaxLength":10,"Env1MaxLength":20,"Env2MaxLength":30})"));
  EXPECT_EQ(set.TunnelBufferDistance, 100.0f);
}

// The shipped index names the four built-in sets, each with its own record and a short balloon
// stay, and all of them are on the device.
TEST(EnvironmentSetLibrary, TheShippedSetsAreKnownAndOnTheDevice) {
  const auto& library = EnvironmentSetLibrary::Shared();
  const TrackSettingsSource answersDefaults;
  EXPECT_EQ(library.LocallyAvailableCount(answersDefaults), 4);
  const char* codes[] = {"", "fh", "df", "amb", "cv"};
  for (int id = 1; id <= 4; ++id) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(library.IsKnown(id));
    EXPECT_EQ(library.ForId(id).SetId, id);
    EXPECT_EQ(library.ForId(id).SetCode, codes[id]);
    EXPECT_LT(library.ForId(id).BalloonMinLength, 1000.0f);
    EXPECT_FALSE(library.ForId(id).OpeningTilePrefabPath.empty());
  }
  // Set 0 has no code and so no file: it plays with the record's defaults.
  EXPECT_FALSE(library.IsKnown(0));
  EXPECT_EQ(library.ForId(0).BalloonMinLength, 10000.0f);
}

// The `track` tool grows its track through the game's own filling of the choice context.
TEST(PlacedTrackGrower, TheToolFillsTheChoiceContextAsTheGameDoes) {
  engine::Engine::Shared().Reset();
  {
    PlacedTrackGrower grower(3, 4);
    const PlacedTrackFigures figures = grower.GrowAndCheck(3000.0f);
    EXPECT_TRUE(figures.problems.empty()) << figures.problems.front();
    const TrackChoiceContext& context = grower.Builder().Context;
    const EnvironmentSetData& set = EnvironmentSetLibrary::Shared().ForId(3);
    EXPECT_EQ(context.zones.BalloonMinLength, set.BalloonMinLength);
    EXPECT_EQ(context.zones.Env1MaxLength, set.Env1MaxLength);
    EXPECT_EQ(context.locallyAvailableSets, 4);
    EXPECT_TRUE(context.runnerOnPiece);
    EXPECT_FALSE(context.hasBoost);
    EXPECT_EQ(TrackPieceWorld::Shared().DistBetweenCoins, 1.0f) << "the profile's spacing";
    EXPECT_LE(figures.longestBalloonStay, 700.0f);
  }
  engine::Engine::Shared().Reset();
}

}  // namespace
