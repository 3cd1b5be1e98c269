#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "game/autopilot.h"
#include "game/headless_driver.h"
#include "game/placed_run_piece.h"
#include "game/placed_run_track.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_profile.h"
#include "run/run_piece.h"
#include "run/touch_input.h"
#include "track/monkey.h"
#include "track/scene_enemy_pool.h"
#include "track/track_piece.h"

namespace {

// A headless run on the real placed pieces, stepped frame by frame.
class WorldRunTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Shared().Reset(); }
  void TearDown() override {
    pilot.reset();
    driver.reset();
    engine::Engine::Shared().Reset();
  }

  void StartRun(std::uint32_t seed) {
    pilot.reset();
    driver.reset();
    game::GameOptions options;
    options.seed = seed;
    driver = std::make_unique<game::HeadlessDriver>(options);
    driver->Start();
    c = driver->Controller();
    p = driver->Player();
  }
  // Steps until `done` holds or the runner dies; the frames it took, or -1.
  template <typename Done>
  int StepUntil(Done done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      if (p->IsDead) return -1;
      driver->StepFrame();
    }
    return -1;
  }
  // A pilot that misses nothing plays the run from the next frame on.
  void DrivePerfectPilot(std::uint32_t seed) {
    game::AutopilotView view = driver->PilotView();
    pilot = std::make_unique<game::Autopilot>(view, 1.0f, seed);
    driver->beforeFrame = [this](int frame) { pilot->Update(frame); };
  }
  bool OnCorner() const { return p->OnTrackPiece != nullptr && p->OnTrackPiece->IsTurn(); }

  std::unique_ptr<game::HeadlessDriver> driver;
  std::unique_ptr<game::Autopilot> pilot;
  GameController* c = nullptr;
  GamePlayer* p = nullptr;
};

TEST_F(WorldRunTest, EveryPieceTheRunnerStandsOnIsAPlacedPieceWithItsModel) {
  StartRun(3);
  for (int i = 0; i < 120; ++i) driver->StepFrame();
  ASSERT_NE(p->OnTrackPiece, nullptr);
  TrackPiece* piece = PlacedRunTrack::PieceOf(p->OnTrackPiece);
  ASSERT_NE(piece, nullptr);
  EXPECT_FALSE(piece->prefabPool.empty());
  EXPECT_GE(piece->GeneratedPath.size(), 2u);
  // The runner stands on the piece's own path, in the scene's coordinates.
  float nearest = 1e9f;
  for (const auto& point : piece->GeneratedPath) nearest = std::min(nearest, glm::distance(point, p->currentPosition));
  EXPECT_LT(nearest, piece->EstimatedPathLength + 0.01f);
  EXPECT_GT(driver->Track()->PiecesPlaced(), 5);
  EXPECT_EQ(TrackPieceWorld::Shared().runnerPiece, piece);
}

// The first corner of a seed's run, reached alive; false when an obstacle ends the run first.
TEST_F(WorldRunTest, ATurnRequestedInTimeTakesTheCornerAndAMissedOneIsAFall) {
  int corners = 0;
  for (std::uint32_t seed = 1; seed <= 30 && corners < 2; ++seed) {
    StartRun(seed);
    if (StepUntil([&] { return OnCorner(); }, 6000) < 0) continue;
    ++corners;
    RunPiece* corner = p->OnTrackPiece;
    const bool left = corner->CanTurnLeft();
    const glm::vec3 before = p->currentDirection;
    TouchInput* input = driver->Input();
    if (left) input->SetShouldTurnLeft(true);
    else input->SetShouldTurnRight(true);
    input->TimeSinceShouldTurn = 0.0f;
    EXPECT_GE(StepUntil([&] { return p->OnTrackPiece != corner; }, 600), 0) << "seed " << seed;
    EXPECT_FALSE(p->dying) << "seed " << seed;
    // Round the corner: the runner now runs across its old heading.
    EXPECT_LT(std::abs(glm::dot(before, p->currentDirection)), 0.3f) << "seed " << seed;

    // The same run, the same corner, nobody swiping: straight on over the edge.
    StartRun(seed);
    ASSERT_GE(StepUntil([&] { return OnCorner(); }, 6000), 0);
    for (int i = 0; i < 600 && !p->IsDead; ++i) driver->StepFrame();
    EXPECT_TRUE(p->IsDead) << "seed " << seed;
    EXPECT_EQ(p->DeathType, DeathTypes::Fall) << "seed " << seed;
  }
  EXPECT_EQ(corners, 2);
}

TEST_F(WorldRunTest, NobodyPlayingDiesAtTheFirstObstacleOrCornerItRunsInto) {
  int obstacleDeaths = 0;
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    StartRun(seed);
    for (int i = 0; i < 6000 && !p->IsDead; ++i) driver->StepFrame();
    ASSERT_TRUE(p->IsDead) << "seed " << seed;
    RunPiece* at = p->OnTrackPiece;
    ASSERT_NE(at, nullptr);
    ASSERT_TRUE(at->IsObstacle() || at->IsTurn()) << "seed " << seed << " piece " << PieceTypeName(at->TrackType());
    // A corner or a gap is a fall; a wall is the death its collider's tag names.
    if (at->IsTurn() || at->IsGap()) {
      EXPECT_EQ(p->DeathType, DeathTypes::Fall) << "seed " << seed;
    }
    if (at->IsObstacle()) ++obstacleDeaths;
    EXPECT_LT(c->DistanceTraveled, 1500.0f) << "seed " << seed;
  }
  EXPECT_GT(obstacleDeaths, 0);
}

TEST_F(WorldRunTest, APilotThatLetsGoBeforeAWallRunsIntoIt) {
  StartRun(4);
  DrivePerfectPilot(4);
  auto wall = [](RunPiece* piece) {
    return piece != nullptr && (piece->IsJumpOver() || piece->IsSlideUnder()) && !piece->IsGap() && !piece->IsStumble() &&
           !piece->IsTurn();
  };
  // The pilot plays until a wall is the next piece, then nobody plays.
  ASSERT_GE(StepUntil([&] { return p->OnTrackPiece && !p->IsJumping && !p->IsSliding && !p->OnTrackPiece->IsTurn() && !p->OnTrackPiece->IsObstacle() &&
                               wall(p->OnTrackPiece->NextTrackPiece()); },
                      60 * 600),
            0);
  RunPiece* target = p->OnTrackPiece->NextTrackPiece();
  // Whatever the pilot had already asked for is forgotten.
  driver->beforeFrame = nullptr;
  engine::Input::Shared().Reset();
  driver->Input()->ShouldJump = driver->Input()->ShouldSlide = false;
  for (int i = 0; i < 600 && !p->IsDead; ++i) driver->StepFrame();
  ASSERT_TRUE(p->IsDead);
  EXPECT_EQ(p->OnTrackPiece, target);
  // The wall's collider says how it kills: rock, tree, fence, or a fall for the moving ones.
  EXPECT_TRUE(p->DeathType == DeathTypes::SceneryTree || p->DeathType == DeathTypes::SceneryRock ||
              p->DeathType == DeathTypes::Fence || p->DeathType == DeathTypes::Fall)
      << DeathTypeName(p->DeathType);
}

// A profile that only sets the chance of a gem on a laid piece.
class GemChanceProfile : public RunProfile {
 public:
  explicit GemChanceProfile(float chance) : chance_(chance) {}
  float GetGemChance() const override { return chance_; }

 private:
  float chance_;
};

// The pieces lay their gems by the profile's chance: none with no chance, some with a sure one.
TEST_F(WorldRunTest, ThePiecesLayGemsByTheProfilesChance) {
  for (const float chance : {0.0f, 1.0f}) {
    SCOPED_TRACE(chance);
    StartRun(3);
    GemChanceProfile profile(chance);
    c->Profile = &profile;
    DrivePerfectPilot(3);
    std::set<int> withGems;
    for (int i = 0; i < 60 * 60 && !p->IsDead; ++i) {
      driver->StepFrame();
      for (RunPiece* piece = p->OnTrackPiece; piece != nullptr; piece = piece->NextTrackPiece()) {
        for (const LaidBonusItem& item : PlacedRunTrack::PieceOf(piece)->BonusItems) {
          if (item.type == BonusItemType::Gem) withGems.insert(piece->PieceIndex());
        }
      }
    }
    ASSERT_FALSE(p->IsDead);
    EXPECT_EQ(withGems.empty(), chance == 0.0f) << withGems.size() << " pieces with a gem";
    driver->beforeFrame = nullptr;
    c->Profile = nullptr;
  }
}

struct RunTrace {
  std::vector<PieceType> pieces;
  float distance = 0.0f;
  int score = 0;
  bool operator==(const RunTrace&) const = default;
};

RunTrace PilotedRun(std::uint32_t seed, int frames) {
  game::GameOptions options;
  options.seed = seed;
  game::HeadlessDriver driver(options);
  driver.Start();
  game::AutopilotView view = driver.PilotView();
  game::Autopilot pilot(view, 1.0f, seed);
  driver.beforeFrame = [&](int frame) { pilot.Update(frame); };
  RunTrace trace;
  RunPiece* last = nullptr;
  GamePlayer& runner = *driver.Player();
  for (int i = 0; i < frames && !runner.IsDead; ++i) {
    driver.StepFrame();
    if (runner.OnTrackPiece != last && runner.OnTrackPiece != nullptr) {
      last = runner.OnTrackPiece;
      trace.pieces.push_back(last->TrackType());
    }
  }
  // The track laid ahead belongs to the run too.
  for (RunPiece* ahead = last; ahead != nullptr; ahead = ahead->NextTrackPiece()) trace.pieces.push_back(ahead->TrackType());
  trace.distance = driver.Controller()->DistanceTraveled;
  trace.score = runner.Score;
  return trace;
}

// The monkey knows the runner by its colliders' tag: an attacking one the runner meets takes
// hold of it, and lets go into the pack's catch.
TEST_F(WorldRunTest, AnAttackingMonkeyTheRunnerMeetsCarriesItOff) {
  StartRun(3);
  ASSERT_GE(StepUntil([&] { return p->getRunVelocity() > 0.0f; }, 600), 0);
  auto* monkey = dynamic_cast<Monkey*>(SceneEnemyPool::Install().Spawn(SceneEnemyPool::TemplateId("monkey"), false));
  ASSERT_NE(monkey, nullptr);
  monkey->attacking = true;
  Monkey::IsCarrying = false;
  for (int frame = 0; frame < 30 && !Monkey::IsCarrying; ++frame) {
    monkey->position = p->position + glm::vec3(0.0f, 1.0f, 0.0f);
    driver->StepFrame();
  }
  EXPECT_TRUE(Monkey::IsCarrying);
  EXPECT_TRUE(p->dying);
  // A second later it lets go and the run ends as the pack's catch, even this early in the run.
  for (int frame = 0; frame < 300 && !p->IsDead; ++frame) driver->StepFrame();
  EXPECT_FALSE(Monkey::IsCarrying);
  EXPECT_TRUE(p->IsDead);
  EXPECT_EQ(p->DeathType, DeathTypes::Baboon) << DeathTypeName(p->DeathType);
  Monkey::IsCarrying = false;
}

TEST_F(WorldRunTest, TheSameSeedLaysTheSamePiecesAndRunsTheSameDistance) {
  const RunTrace first = PilotedRun(7, 3600);
  engine::Engine::Shared().Reset();
  const RunTrace second = PilotedRun(7, 3600);
  EXPECT_GT(first.pieces.size(), 20u);
  EXPECT_GT(first.distance, 300.0f);
  EXPECT_EQ(first, second);
  engine::Engine::Shared().Reset();
  EXPECT_NE(PilotedRun(8, 3600).pieces, first.pieces);
}

}  // namespace
