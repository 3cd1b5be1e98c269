#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/bundle_registry.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "support/downloaded_worlds.h"
#include "support/fixed_track_settings.h"
#include "track/environment_set_manager.h"
#include "track/environment_set_presence.h"
#include "track/placed_track_grower.h"
#include "track/track_content_check.h"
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

// The shipped index names four sets, each with its own record, a short balloon stay, its sky
// and its opening tile. Two ship with the game and are usable at once; the other two only once
// their bundles are on the device.
TEST(EnvironmentSetManager, TheShippedSetsAreKnownAndUsable) {
  auto& manager = EnvironmentSetManager::SharedInstance();
  EXPECT_EQ(manager.LocallyAvailableCount(), 2);
  EXPECT_FALSE(manager.IsEverythingLocallyAvailable());
  for (const char* code : {"fh", "df"}) EXPECT_TRUE(manager.IsLocallyAvailable(code)) << code;
  for (const char* code : {"amb", "cv"}) EXPECT_FALSE(manager.IsLocallyAvailable(code)) << code;
  EXPECT_EQ(manager.FirstBuiltInSetId(), 1);
  ASSERT_EQ(downloaded_worlds::Mount(), 2);
  EXPECT_EQ(manager.LocallyAvailableCount(), 4);
  EXPECT_TRUE(manager.IsEverythingLocallyAvailable());
  const char* codes[] = {"", "fh", "df", "amb", "cv"};
  // Registered bundle names, so a set's bundle is stored in the data folder when downloaded.
  const char* bundles[] = {"", "fernholt", "darkforest", "ambertrail", "corvale"};
  for (int id = 1; id <= 4; ++id) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(manager.IsKnown(id));
    const EnvironmentSetData& set = manager.ForId(id);
    EXPECT_EQ(set.SetId, id);
    EXPECT_EQ(set.SetCode, codes[id]);
    EXPECT_EQ(manager.ForCode(codes[id]), &set);
    EXPECT_TRUE(manager.IsLocallyAvailable(codes[id]));
    EXPECT_LT(set.BalloonMinLength, 1000.0f);
    EXPECT_FALSE(set.OpeningTilePrefabPath.empty());
    EXPECT_FALSE(set.MusicFile.empty());
    EXPECT_FALSE(set.FootstepFile1.empty());
    EXPECT_NE(set.SkyTopColor, EnvironmentSetData().SkyTopColor) << "the sky comes from the set's own entry";
    ASSERT_NE(manager.GetAssetBundleName(id), nullptr);
    EXPECT_EQ(*manager.GetAssetBundleName(id), bundles[id]);
    EXPECT_TRUE(BundleRegistry::IsRegistered(bundles[id]));
    EXPECT_FALSE(BundleRegistry::IsCompressed(bundles[id]));
  }
  // Set 0 has no code and so no file: it plays with the record's defaults and is not usable.
  EXPECT_FALSE(manager.IsKnown(0));
  EXPECT_FALSE(manager.IsLocallyAvailable(0));
  EXPECT_EQ(manager.GetAssetBundleName(0), nullptr);
  EXPECT_EQ(manager.ForId(0).BalloonMinLength, 10000.0f);
  // No shipped set file holds a fraction, and each names music and footsteps on hand (the
  // worlds that download bring theirs in their bundles).
  for (const auto& entry : manager.BootstrapList()) {
    const auto text = engine::Resources::Shared().LoadText(std::string(EnvironmentSetManager::kFolder) + entry.SetCode);
    ASSERT_TRUE(text.has_value()) << entry.SetCode;
    EXPECT_TRUE(TrackContentCheck::CheckSetRecord(entry.SetCode, *engine::ParseJson(*text)).empty()) << entry.SetCode;
    EXPECT_EQ(TrackContentCheck::CheckSetSounds(entry.SetCode, *engine::ParseJson(*text)), std::vector<std::string>{}) << entry.SetCode;
  }
}

// A set is usable when it ships with the game, when its content is present, or when the
// setting "embed-all-envsets" holds; the queries follow.
TEST(EnvironmentSetManager, UsableSetsFollowTheIndexThePresenceAndTheSetting) {
  struct Presence : EnvironmentSetPresence {
    std::set<std::string> codes;
    bool IsSetPresent(const EnvironmentSetBootstrapData& e) const override { return codes.count(e.SetCode) != 0; }
  };
  struct Row {
    const char* what;
    std::set<std::string> present;
    bool embedAll;
    std::vector<int> usable;
    int firstBuiltIn;
  };
  // The shipped index marks every set embedded, so the built-in answer is all four. The
  // rows below read the index as the content developer will ship it: only "fh" and "amb" in
  // the application (the test's index), the rest downloadable.
  const Row rows[] = {
      {"nothing downloaded", {}, false, {1, 3}, 1},
      {"df downloaded", {"df"}, false, {1, 2, 3}, 1},
      {"embed-all-envsets", {}, true, {1, 2, 3, 4}, 1},
  };
  engine::Engine::Shared().Reset();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ScratchResources scratch;
    scratch.Write("QIXGameData/EnvironmentSet/EnvironmentSetIndex.json",
                  R"({"data":[{"SetCode":"fh","AssetBundleName":"b_fh","Embedded":true},)"
                  R"({"SetCode":"df","AssetBundleName":"b_df"},)"
                  R"({"SetCode":"amb","AssetBundleName":"b_amb","Embedded":true},)"
                  R"({"SetCode":"cv","AssetBundleName":"b_cv"},{"SetCode":"zz"}]})");
    for (const auto& [code, id] : std::vector<std::pair<std::string, int>>{{"fh", 1}, {"df", 2}, {"amb", 3}, {"cv", 4}})
      scratch.Write("QIXGameData/EnvironmentSet/" + code + ".json",
                    "{\"SetId\":" + std::to_string(id) + ",\"SetCode\":\"" + code + "\"}");
    FixedSettings settings;
    if (row.embedAll) settings.values["embed-all-envsets"] = 1.0f;
    Presence presence;
    presence.codes = row.present;
    EnvironmentSetManager manager;
    manager.Load(settings, presence);
    EXPECT_EQ(manager.LocalIds(), row.usable);
    EXPECT_EQ(manager.LocallyAvailableCount(), static_cast<int>(row.usable.size()));
    EXPECT_EQ(manager.IsEverythingLocallyAvailable(), row.usable.size() == 4u);
    EXPECT_EQ(manager.FirstBuiltInSetId(), row.firstBuiltIn);
    EXPECT_FALSE(manager.IsKnown(5)) << "an entry without a set file is skipped";
    // A start in a set that is not usable falls back to the first built-in set.
    EXPECT_EQ(manager.UsableStartingSet(4), row.embedAll ? 4 : 1);
    EXPECT_EQ(manager.UsableStartingSet(0), 1);
    EXPECT_FALSE(manager.SetCurrentEnvironmentSet(0));
    EXPECT_TRUE(manager.SetCurrentEnvironmentSet(3));
    EXPECT_EQ(manager.CurrentEnvironmentSet().SetCode, "amb");
  }
  engine::Engine::Shared().Reset();
}

// validate-content names a set field that holds a fraction, which the game would not read.
TEST(EnvironmentSetData, TheContentCheckNamesFractions) {
  struct Row {
    const char* text;
    std::size_t problems;
  };
  const Row rows[] = {
      {R"({"BalloonMinLength":150,"Sky":{"_TopColor":[1,2,3,255]}})", 0},
      {R"({"BalloonMinLength":150.5})", 1},
      {R"({"Sky":{"_TopColor":[0.5,0.2,1,1]}})", 2},
      {R"([1])", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(TrackContentCheck::CheckSetRecord("set", *engine::ParseJson(row.text)).size(), row.problems);
  }
}

// A sound field naming no sound on hand is reported; a missing or empty field is not.
TEST(EnvironmentSetData, TheContentCheckNamesSoundsThatAreNotOnHand) {
  struct Row {
    const char* text;
    std::size_t problems;
  };
  const Row rows[] = {
      {R"({"MusicFile":"Music_fernholt","FootstepFile1":"character_footstep_fh_01"})", 0},
      {R"({"MusicFile":"qix_music_nowhere"})", 1},
      {R"({"MusicFile":"","FootstepFile2":"qix_footstep_none","FootstepFile5":"missing"})", 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(TrackContentCheck::CheckSetSounds("set", *engine::ParseJson(row.text)).size(), row.problems);
  }
}

// The `track` tool grows its track through the game's own filling of the choice context.
TEST(PlacedTrackGrower, TheToolFillsTheChoiceContextAsTheGameDoes) {
  engine::Engine::Shared().Reset();
  downloaded_worlds::Mount();
  {
    PlacedTrackGrower grower(3, 4);
    const PlacedTrackFigures figures = grower.GrowAndCheck(3000.0f);
    EXPECT_TRUE(figures.problems.empty()) << figures.problems.front();
    const TrackChoiceContext& context = grower.Builder().Context;
    const EnvironmentSetData& set = EnvironmentSetManager::SharedInstance().ForId(3);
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
