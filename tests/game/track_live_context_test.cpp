#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "support/downloaded_worlds.h"
#include "common/bonus_item_proto_data.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/mesh_renderer.h"
#include "run/runner_effects.h"
#include "game/autopilot.h"
#include "game/headless_driver.h"
#include "game/placed_run_track.h"
#include "profile/settings.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_piece.h"
#include "track/environment_set_manager.h"
#include "track/opening_tile.h"
#include "track/track_builder.h"
#include "track/track_piece.h"
#include "track/track_piece_data.h"
#include "track/track_piece_type_definition.h"
#include "track/track_piece_world.h"

namespace {

// A headless run whose track is grown from the live run: what the builder and the pieces read
// is filled from the runner, the controller and the set's data before every attach.
class TrackLiveContextTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Shared().Reset(); }
  void TearDown() override {
    pilot.reset();
    driver.reset();
    engine::Engine::Shared().Reset();
  }

  void StartRun(std::uint32_t seed, bool tutorial = false) {
    pilot.reset();
    driver.reset();
    game::GameOptions options;
    options.seed = seed;
    options.tutorial = tutorial;
    driver = std::make_unique<game::HeadlessDriver>(options);
    driver->Start();
    c = driver->Controller();
    p = driver->Player();
  }
  void DrivePerfectPilot(std::uint32_t seed) {
    game::AutopilotView view = driver->PilotView();
    pilot = std::make_unique<game::Autopilot>(view, 1.0f, seed);
    driver->beforeFrame = [this](int frame) { pilot->Update(frame); };
  }
  // Steps until the track has grown by at least one piece; false if it did not within the limit.
  bool StepUntilAttached(int limit = 600) {
    const int before = driver->Track()->PiecesPlaced();
    for (int i = 0; i < limit && !p->IsDead; ++i) {
      driver->StepFrame();
      if (driver->Track()->PiecesPlaced() != before) return true;
    }
    return false;
  }
  TrackBuilder& Builder() { return driver->Track()->Builder(); }

  std::unique_ptr<game::HeadlessDriver> driver;
  std::unique_ptr<game::Autopilot> pilot;
  GameController* c = nullptr;
  GamePlayer* p = nullptr;
};

TEST_F(TrackLiveContextTest, TheRunnersFlagsAndPieceReachTheBuildersChoice) {
  StartRun(5);
  ASSERT_TRUE(StepUntilAttached());
  const TrackChoiceContext& context = Builder().Context;
  EXPECT_FALSE(context.hasBoost);
  EXPECT_FALSE(context.hasSuperBoost);
  EXPECT_FALSE(context.hasFastTravel);
  ASSERT_TRUE(context.runnerOnPiece);
  const TrackPiece* on = PlacedRunTrack::PieceOf(p->OnTrackPiece);
  ASSERT_NE(on, nullptr);
  EXPECT_EQ(context.runnerPieceEnvironment, on->trackPieceDefinition->Environment);

  // A boosting runner: the next piece is chosen knowing it.
  p->StartBoost(400.0f);
  ASSERT_TRUE(p->HasBoostEffect());
  ASSERT_TRUE(StepUntilAttached());
  EXPECT_TRUE(Builder().Context.hasBoost);
  EXPECT_TRUE(TrackPieceWorld::Shared().runnerHasBoost);
  p->HasSuperBoost = true;
  p->HasFastTravel = true;
  // A journey needs somewhere to go, or it ends as its request is refused.
  if (p->Effects != nullptr) p->Effects->FastTravelDestinationEnvironmentSetId = Builder().CurrentEnvironmentSetId() == 2 ? 3 : 2;
  ASSERT_TRUE(StepUntilAttached());
  EXPECT_TRUE(Builder().Context.hasSuperBoost);
  EXPECT_TRUE(Builder().Context.hasFastTravel);
  EXPECT_EQ(Builder().Context.distanceToTunnel, 0.0f) << "fast travel puts the tunnel at hand";
  p->HasSuperBoost = p->HasFastTravel = false;
  p->EndBoost();
  for (int i = 0; i < 600 && p->HasBoostEffect(); ++i) driver->StepFrame();
  ASSERT_FALSE(p->HasBoostEffect());
  ASSERT_TRUE(StepUntilAttached());
  EXPECT_FALSE(Builder().Context.hasBoost);
  EXPECT_FALSE(Builder().Context.hasSuperBoost);
}

TEST_F(TrackLiveContextTest, TheZonesAndTheSetsOnTheDeviceComeFromTheSetsData) {
  StartRun(2);
  ASSERT_TRUE(StepUntilAttached());
  const int set = Builder().CurrentEnvironmentSetId();
  const auto& library = EnvironmentSetManager::SharedInstance();
  ASSERT_TRUE(library.IsKnown(set)) << "set " << set;
  const EnvironmentSetData& data = library.ForId(set);
  const TrackChoiceContext& context = Builder().Context;
  EXPECT_EQ(context.zones.BalloonMinLength, data.BalloonMinLength);
  EXPECT_LT(context.zones.BalloonMinLength, 1000.0f) << "the set's data, not the record's default of 10 km";
  EXPECT_EQ(context.zones.Env0MinLength, data.Env0MinLength);
  EXPECT_EQ(context.zones.Env2MaxLength, data.Env2MaxLength);
  EXPECT_EQ(context.locallyAvailableSets, 2) << "the two worlds built into the game";
  EXPECT_EQ(context.distInEnvZeroBeforeSetChange, 300.0f);
  EXPECT_EQ(TrackPieceWorld::Shared().currentEnvironmentSet, set);
}

// The pieces cull, fade and strip their models by the controller's device tier.
TEST_F(TrackLiveContextTest, ThePiecesSharedValuesFollowTheDeviceTier) {
  struct Row {
    DeviceGeneration tier;
    float show, fade;
  };
  const Row rows[] = {
      {DeviceGeneration::LowEnd, 120.0f, 80.0f},
      {DeviceGeneration::MedEnd, 150.0f, 80.0f},
      {DeviceGeneration::HighEnd, 240.0f, 40.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.tier));
    StartRun(1);
    c->deviceGeneration = row.tier;
    c->UpdateTrackPieceParams();
    driver->StepFrame();
    const TrackPieceWorld& world = TrackPieceWorld::Shared();
    EXPECT_EQ(world.deviceGeneration, static_cast<int>(row.tier));
    EXPECT_FLOAT_EQ(world.ShowCullDistance, row.show);
    EXPECT_FLOAT_EQ(world.AlphaCullDistance, row.fade);
    EXPECT_FALSE(world.fadeWithoutLength);
  }
  // The two oldest generations fade by distance alone.
  StartRun(1);
  c->deviceGeneration = DeviceGeneration::iPhone4;
  driver->StepFrame();
  EXPECT_TRUE(TrackPieceWorld::Shared().fadeWithoutLength);
}

TEST_F(TrackLiveContextTest, LessTrackPiecesFollowsTheTierAndTheTornadoCapReadsTheRun) {
  StartRun(3);
  EXPECT_EQ(Builder().LessTrackPieces, c->LessTrackPieces());
  const std::size_t token = static_cast<std::size_t>(BonusItemType::TornadoToken);
  c->collectedBonusItemPerRun[token] = 2;
  driver->StepFrame();
  EXPECT_EQ(TrackPieceWorld::Shared().chanceTokensCollectedThisRun, 2);
}

// With tornado tokens sure to be offered, the pieces lay them until the run has collected its
// cap, and none once it has.
TEST_F(TrackLiveContextTest, TornadoTokensStopOnceTheRunHasCollectedItsCap) {
  for (const int collected : {0, 2}) {
    SCOPED_TRACE(collected);
    StartRun(8);
    DrivePerfectPilot(8);
    ASSERT_NE(c->BonusSettings, nullptr);
    c->BonusSettings->ProbablityTornadoBonus = 1.0f;
    c->BonusSettings->MinDistanceBetweenTornadoTokens = 0.0f;
    ASSERT_EQ(c->BonusSettings->MaxChanceTokensPerRun, 2);
    const std::size_t token = static_cast<std::size_t>(BonusItemType::TornadoToken);
    int laid = 0;
    for (int i = 0; i < 60 * 40 && !p->IsDead; ++i) {
      c->collectedBonusItemPerRun[token] = collected;
      p->TimeSinceLastPowerup = 100.0f;
      const int before = driver->Track()->PiecesPlaced();
      driver->StepFrame();
      if (driver->Track()->PiecesPlaced() == before) continue;
      for (RunPiece* piece = p->OnTrackPiece; piece != nullptr; piece = piece->NextTrackPiece())
        for (const LaidBonusItem& item : PlacedRunTrack::PieceOf(piece)->BonusItems)
          laid += item.type == BonusItemType::TornadoToken ? 1 : 0;
    }
    if (collected == 0) EXPECT_GT(laid, 0);
    else EXPECT_EQ(laid, 0);
  }
}

// Coins on a plain piece lie at the profile's spacing.
TEST_F(TrackLiveContextTest, CoinsAreLaidAtTheProfilesSpacing) {
  StartRun(4);
  DrivePerfectPilot(4);
  float shortest = 1e9f, longest = 0.0f;
  for (int i = 0; i < 60 * 30 && !p->IsDead && longest == 0.0f; ++i) {
    driver->StepFrame();
    for (RunPiece* piece = p->OnTrackPiece; piece != nullptr; piece = piece->NextTrackPiece()) {
      const TrackPiece* placed = PlacedRunTrack::PieceOf(piece);
      // Plain path coins only: an authored coin curve lays one coin per metre of its own.
      if (placed == nullptr || placed->IsBalloon() || placed->IsTurn() || placed->IsObstacle() ||
          placed->trackPieceData == nullptr || placed->trackPieceData->CoinCurveStart() != nullptr)
        continue;
      std::vector<glm::vec3> coins;
      for (const LaidBonusItem& item : placed->BonusItems)
        if (IsCoinItem(item.type)) coins.push_back(item.position);
      if (coins.size() < 4) continue;
      for (std::size_t k = 1; k < coins.size(); ++k) {
        const float d = glm::distance(coins[k], coins[k - 1]);
        shortest = std::min(shortest, d);
        longest = std::max(longest, d);
      }
      break;
    }
  }
  ASSERT_GT(longest, 0.0f) << "no coin run was laid";
  EXPECT_NEAR(shortest, TrackPieceWorld::Shared().DistBetweenCoins, 0.35f);
  EXPECT_LT(longest, 1.6f);
}

// Lesson 5 widens the coin-run spacing to 60; the next syncs of the pieces' values keep it.
TEST_F(TrackLiveContextTest, TheTiltLessonsCoinRunSpacingSurvivesTheNextSync) {
  StartRun(1, true);
  ASSERT_TRUE(c->IsTutorialMode);
  DrivePerfectPilot(1);
  const auto& world = TrackPieceWorld::Shared();
  bool reached = false;
  for (int i = 0; i < 60 * 120 && c->IsTutorialMode; ++i) {
    driver->StepFrame();
    if (world.TutorialSegmentID == 5 && world.TutorialTrackPieceCounter > 10) {
      reached = true;
      break;
    }
  }
  ASSERT_TRUE(reached) << "lesson " << ToInt(c->TutorialID) << ", segment " << c->TutorialSegmentID;
  for (int i = 0; i < 30; ++i) driver->StepFrame();
  EXPECT_EQ(world.bonus.MinDistanceBetweenCoinRuns, 60.0f);
  ASSERT_NE(c->BonusSettings, nullptr);
  EXPECT_EQ(c->BonusSettings->MinDistanceBetweenCoinRuns, 60.0f);
}

engine::GameObject* ChildNamed(engine::GameObject& parent, std::string_view name) {
  for (std::size_t i = 0; i < parent.transform().childCount(); ++i) {
    engine::GameObject& child = parent.transform().GetChild(i)->gameObject();
    if (child.name() == name) return &child;
  }
  return nullptr;
}

// The run starts at the set's opening tile, stripped for the device, gone a few seconds in and
// laid again for the next run.
TEST_F(TrackLiveContextTest, EachRunStartsAtTheSetsOpeningTile) {
  StartRun(6);
  DrivePerfectPilot(6);
  driver->StepFrame();
  const OpeningTile& tile = driver->Track()->StartingSetPiece();
  ASSERT_TRUE(tile.IsOn());
  ASSERT_NE(tile.Root(), nullptr);
  ASSERT_EQ(tile.Root()->transform().childCount(), 1u);
  engine::GameObject& laid = tile.Root()->transform().GetChild(0)->gameObject();
  // Stripped meshes go at the end of the frame, as the engine's loop destroys them.
  engine::Engine::Shared().scene().DestroyPending();
  // A top-tier device keeps the best meshes and the high decals and drops the low ones.
  auto renders = [&](std::string_view name) {
    engine::GameObject* part = ChildNamed(laid, name);
    return part != nullptr && part->GetComponent<engine::MeshRenderer>() != nullptr;
  };
  EXPECT_TRUE(renders("opening_post_left"));
  EXPECT_TRUE(renders("opening_best_lanterns"));
  EXPECT_TRUE(renders("decals_hi_banner"));
  EXPECT_FALSE(renders("decals_lo_banner"));

  for (int i = 0; i < 60 * 6 && !p->IsDead; ++i) driver->StepFrame();
  ASSERT_FALSE(p->IsDead);
  EXPECT_FALSE(tile.IsOn());
  EXPECT_EQ(tile.Root()->transform().childCount(), 0u);

  driver->NextRun(7);
  driver->StepFrame();
  EXPECT_TRUE(tile.IsOn());
  EXPECT_EQ(tile.Root()->transform().childCount(), 1u);
}

// Metres the runner crosses on balloon-zone pieces, longest stay first.
struct BalloonStays {
  float longest = 0.0f;
  float now = 0.0f;
  int visits = 0;
};

constexpr float kFewHundredMetres = 700.0f;
// From the end of the set's stay to the ride's end: the straights laid before the exit was
// due, the two short ones before it, the exit and the fall piece.
constexpr float kWayOutOfTheRide = 250.0f;

class BalloonZoneTest : public TrackLiveContextTest {
 protected:
  void TearDown() override {
    Settings::SetInt("starting-envset", TrackBuilder::kNoStartingSet);
    TrackLiveContextTest::TearDown();
  }
  // Plays each seed in the set with the autopilot for up to four minutes or 6 km and measures
  // the stays.
  BalloonStays Play(int set, std::uint32_t firstSeed, std::uint32_t lastSeed, float skill) {
    Settings::SetInt("starting-envset", set);
    BalloonStays all;
    for (std::uint32_t seed = firstSeed; seed <= lastSeed; ++seed) {
      StartRun(seed);
      EXPECT_EQ(Builder().CurrentEnvironmentSetId(), set);
      game::AutopilotView view = driver->PilotView();
      pilot = std::make_unique<game::Autopilot>(view, skill, seed);
      driver->beforeFrame = [this](int frame) { pilot->Update(frame); };
      BalloonStays stays;
      p->RegisterForOnTrackPieceChange([&stays](RunPiece* left, RunPiece*) {
        const TrackPiece* piece = PlacedRunTrack::PieceOf(left);
        const bool balloon = piece != nullptr && piece->trackPieceDefinition != nullptr &&
                             piece->trackPieceDefinition->Environment == 9;
        if (balloon && stays.now == 0.0f) ++stays.visits;
        stays.now = balloon ? stays.now + piece->EstimatedPathLength : 0.0f;
        stays.longest = std::max(stays.longest, stays.now);
      });
      for (int i = 0; i < 60 * 240 && !p->IsDead && c->DistanceTraveled < 6000.0f; ++i) driver->StepFrame();
      EXPECT_LE(stays.longest, kFewHundredMetres) << "set " << set << " seed " << seed;
      all.longest = std::max(all.longest, stays.longest);
      all.visits += stays.visits;
    }
    std::printf("set %d: balloon zones: %d visited, longest stay %.0f m\n", set, all.visits, all.longest);
    return all;
  }
};

// A balloon junction leads to a short balloon zone, whose ride ends at its exit (or where a
// failed basket lands): no stay lasts more than a few hundred metres.
TEST_F(BalloonZoneTest, NoRunSpendsMoreThanAFewHundredMetresInABalloonZone) {
  // The tutorial's set and the set a new profile starts in.
  downloaded_worlds::Mount();  // Corvale is a download
  const BalloonStays fernholm = Play(1, 1, 2, 1.0f);
  const BalloonStays corvale = Play(4, 1, 2, 1.0f);
  EXPECT_GT(fernholm.visits + corvale.visits, 0) << "no run reached a balloon zone";
}

// Twenty seeds at the headless default skill, each with a balloon junction laid after the
// opening and the pilot taking the ride: they ride, steer clear of the crystals and finish,
// and no ride outlasts the set's stay plus the way out.
TEST_F(BalloonZoneTest, TwentySeedsAtTheDefaultSkillRideAndFinishBalloons) {
  Settings::SetInt("starting-envset", 1);
  const float stayLimit = EnvironmentSetManager::SharedInstance().ForId(1).BalloonMinLength + kWayOutOfTheRide;
  int entered = 0, finished = 0;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    StartRun(seed);
    driver->Track()->QueuedPiecesToAdd().push_back(PieceType::kTPBalloonJunction);
    pilot = std::make_unique<game::Autopilot>(driver->PilotView(), game::GameOptions{}.botSkill, seed);
    pilot->SetTakeBalloons(true);
    driver->beforeFrame = [this](int frame) { pilot->Update(frame); };
    BalloonStays stays;
    p->RegisterForOnTrackPieceChange([&stays](RunPiece* left, RunPiece*) {
      const TrackPiece* piece = PlacedRunTrack::PieceOf(left);
      const bool balloon = piece != nullptr && piece->trackPieceDefinition != nullptr &&
                           piece->trackPieceDefinition->Environment == 9;
      stays.now = balloon ? stays.now + piece->EstimatedPathLength : 0.0f;
      stays.longest = std::max(stays.longest, stays.now);
    });
    // Until the first ride is over, the run ends or 3 km are run.
    for (int i = 0; i < 60 * 240 && !p->IsDead && c->DistanceTraveled < 3000.0f; ++i) {
      driver->StepFrame();
      if (p->BalloonRidesEntered > 0 && !p->IsOnBalloon) break;
    }
    EXPECT_LE(stays.longest, stayLimit) << "seed " << seed;
    entered += p->BalloonRidesEntered;
    finished += p->BalloonRidesFinished;
  }
  std::printf("twenty seeds: %d rides, %d finished\n", entered, finished);
  EXPECT_GE(entered, 15) << "most seeds reach the early balloon junction";
  EXPECT_GE(finished * 4, entered * 3) << "the default skill finishes most rides";
}

}  // namespace
