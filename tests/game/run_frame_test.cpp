#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "game/autopilot.h"
#include "game/chase_camera_link.h"
#include "game/headless_driver.h"
#include "game/placed_run_track.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/qix_game_camera.h"
#include "run/run_chaser_pack.h"
#include "run/run_piece.h"
#include "track/monkey.h"
#include "track/scene_enemy_pool.h"
#include "track/spline_node.h"
#include "track/track_piece.h"
#include "track/track_piece_data.h"

namespace {

// Counts the engine's fixed steps (each one works out the trigger contacts) and frames.
class StepCounter : public engine::Component {
 public:
  int fixedSteps = 0;
  int updates = 0;
  void FixedUpdate() override { ++fixedSteps; }
  void Update() override { ++updates; }
};

// One run frame is one frame of the engine's loop: headless runs step components, routines
// and trigger contacts exactly as the window does.
class RunFrameTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Shared().Reset(); }
  void TearDown() override {
    pilot.reset();
    driver.reset();
    Monkey::IsCarrying = false;
    engine::Engine::Shared().Reset();
  }

  void StartRun(std::uint32_t seed, bool piloted = false) {
    game::GameOptions options;
    options.seed = seed;
    driver = std::make_unique<game::HeadlessDriver>(options);
    driver->Start();
    c = driver->Controller();
    p = driver->Player();
    if (!piloted) return;
    game::AutopilotView view = driver->PilotView();
    pilot = std::make_unique<game::Autopilot>(view, 1.0f, seed);
    driver->beforeFrame = [this](int frame) { pilot->Update(frame); };
  }
  template <typename Done>
  bool FramesUntil(Done done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      driver->StepFrame();
    }
    return done();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) driver->StepFrame();
  }
  QixGameCamera& Camera() { return *driver->Camera(); }
  TrackPieceData* PieceDataUnderRunner() {
    TrackPiece* piece = PlacedRunTrack::PieceOf(p->OnTrackPiece);
    return piece != nullptr ? piece->trackPieceData : nullptr;
  }

  std::unique_ptr<game::HeadlessDriver> driver;
  std::unique_ptr<game::Autopilot> pilot;
  GameController* c = nullptr;
  GamePlayer* p = nullptr;
};

TEST_F(RunFrameTest, EachRunFrameIsOneEngineFrameWithOneContactStep) {
  StartRun(3, true);
  auto& counter = engine::Engine::Shared().scene().CreateObject("counter").AddComponent<StepCounter>();
  const auto framesBefore = engine::Engine::Shared().time().frameCount();
  Frames(1);  // the counter's first frame starts it
  counter.fixedSteps = counter.updates = 0;
  // Running at full speed, then slowed down as by the slow-motion power: one contact step a
  // frame all the same.
  for (int frame = 0; frame < 600; ++frame) {
    if (frame >= 300) c->TimeScale = 0.5f;
    driver->StepFrame();
  }
  EXPECT_EQ(counter.updates, 600);
  EXPECT_EQ(counter.fixedSteps, 600);
  EXPECT_EQ(engine::Engine::Shared().time().frameCount() - framesBefore, 601);
  // Paused, the world stands still: no contacts at all.
  c->TimeScale = 0.0f;
  counter.fixedSteps = 0;
  Frames(30);
  EXPECT_EQ(counter.fixedSteps, 0);
}

// The monkey's attack is its model's animation, stepped by the engine's frame loop: headless
// it ends as in the window, the monkey switches off and leaves the attackers, and while it
// carries the runner the chase camera drifts to a stop.
TEST_F(RunFrameTest, AMonkeyThatTakesHoldFinishesItsAttackHeadless) {
  StartRun(3);
  ASSERT_TRUE(FramesUntil([&] { return p->getRunVelocity() > 0.0f && c->TimeSinceGameStart > 1.0f; }, 600));
  auto* monkey = dynamic_cast<Monkey*>(SceneEnemyPool::Install().Spawn(SceneEnemyPool::TemplateId("monkey"), false));
  ASSERT_NE(monkey, nullptr);
  Monkey::IsCarrying = false;
  monkey->OnPlayerEnteredTrackPiece();
  ASSERT_TRUE(monkey->attacking);
  ASSERT_TRUE(FramesUntil(
      [&] {
        monkey->position = p->position + glm::vec3(0.0f, 1.0f, 0.0f);
        return Monkey::IsCarrying;
      },
      30));
  EXPECT_TRUE(p->dying);
  EXPECT_TRUE(Camera().stopped);
  const glm::vec3 cameraAtCatch = Camera().CacheTransform.position;
  Frames(10);
  EXPECT_GT(glm::distance(Camera().CacheTransform.position, cameraAtCatch), 0.0f) << "the camera drifts on";
  EXPECT_LT(Camera().internal_vel, p->getRunVelocity() + 1.0f);

  // A second later it lets go into the pack's catch; the camera follows again a moment later.
  ASSERT_TRUE(FramesUntil([&] { return !Monkey::IsCarrying; }, 120));
  EXPECT_TRUE(Camera().stopped);
  EXPECT_TRUE(FramesUntil([&] { return !Camera().stopped; }, 12));
  EXPECT_TRUE(FramesUntil([&] { return p->IsDead; }, 300));
  EXPECT_EQ(p->DeathType, DeathTypes::Baboon);

  ASSERT_TRUE(FramesUntil([&] { return monkey->done; }, 600)) << "the attack never finished";
  EXPECT_FALSE(monkey->attacking);
  EXPECT_FALSE(monkey->active);
  EXPECT_EQ(std::count(Monkey::allMonkeys.begin(), Monkey::allMonkeys.end(), monkey), 0);
}

// The camera reads the piece the runner is on: its path nodes and their authored camera
// offsets lift and pull the follow position, blended between the nodes around the runner.
TEST_F(RunFrameTest, TheCameraAddsThePieceOffsetsOfThePieceTheRunnerIsOn) {
  StartRun(5, true);
  ASSERT_TRUE(FramesUntil([&] { return c->TimeSinceGameStart > 6.0f && p->OnTrackPiece != nullptr; }, 2000));
  TrackPieceData* data = PieceDataUnderRunner();
  ASSERT_NE(data, nullptr);
  ASSERT_GE(data->PathLocations.size(), 2u);
  // Offsets as a piece might author them: the camera rises and comes closer along the piece.
  const std::vector<glm::vec3> authored = data->CameraPositionOffsets;
  data->CameraPositionOffsets.clear();
  for (std::size_t i = 0; i < data->PathLocations.size(); ++i) {
    data->CameraPositionOffsets.push_back(glm::vec3(0.0f, 1.0f + static_cast<float>(i), -0.5f));
  }
  driver->StepFrame();
  const game::ChaseCameraLink& link = *driver->CameraLink();
  EXPECT_EQ(link.PieceData().PathLocations.size(), data->PathLocations.size());
  EXPECT_EQ(link.PieceData().CameraPositionOffsets, data->CameraPositionOffsets);
  ASSERT_EQ(link.RunnerView().pieceData, &link.PieceData());
  const glm::vec3 offset = Camera().currentPositionOffset;
  EXPECT_GE(offset.y, 1.0f);
  EXPECT_LE(offset.y, static_cast<float>(data->PathLocations.size()));
  EXPECT_FLOAT_EQ(offset.z, -0.5f);
  EXPECT_FLOAT_EQ(Camera().m_FollowHeight, Camera().RunFollowHeight + offset.y);
  EXPECT_FLOAT_EQ(Camera().m_FollowDistance, Camera().RunFollowDistance + offset.z);
  data->CameraPositionOffsets = authored;
  driver->StepFrame();
  EXPECT_FLOAT_EQ(Camera().m_FollowHeight, Camera().RunFollowHeight) << "plain pieces keep the running view";
}

// On a piece with a camera spline the camera rides it, placed by how far the runner is
// between the piece's first and last path node.
TEST_F(RunFrameTest, OnAPieceWithACameraSplineTheCameraRidesIt) {
  StartRun(5, true);
  ASSERT_TRUE(FramesUntil([&] { return c->TimeSinceGameStart > 6.0f && p->OnTrackPiece != nullptr; }, 2000));
  TrackPieceData* data = PieceDataUnderRunner();
  ASSERT_NE(data, nullptr);
  auto& scene = engine::Engine::Shared().scene();
  const glm::vec3 above = p->position + glm::vec3(0.0f, 20.0f, 0.0f);
  auto& first = scene.CreateObject("camera_spline_a").AddComponent<SplineNode>();
  auto& second = scene.CreateObject("camera_spline_b").AddComponent<SplineNode>();
  first.transform().SetPosition(above);
  second.transform().SetPosition(above + glm::vec3(10.0f, 0.0f, 0.0f));
  // Control points on the nodes: the curve is the straight line between them.
  first.cpNext = first.cpLast = second.cpNext = second.cpLast = glm::vec3(0.0f);
  first.Connect(second);
  data->splineStart = &first;
  driver->StepFrame();
  const game::ChaseCameraLink& link = *driver->CameraLink();
  const auto& nodes = link.PieceData().PathLocations;
  ASSERT_GE(nodes.size(), 2u);
  const glm::vec3 runner = link.RunnerView().position;
  const float d0 = glm::distance(runner, nodes.front());
  const float d1 = glm::distance(runner, nodes.back());
  const glm::vec3 expected = first.Bezier(d0 / (d0 + d1));
  EXPECT_NEAR(glm::distance(Camera().CacheTransform.position, expected), 0.0f, 1e-3f);
  EXPECT_NEAR(Camera().CacheTransform.position.y, above.y, 1e-3f);
  data->splineStart = nullptr;
  driver->StepFrame();
  EXPECT_LT(Camera().CacheTransform.position.y, above.y - 10.0f) << "off the spline it follows again";
}

// The turn smoothing is set as the runner reaches each piece: quick on corners, easy on
// straights.
TEST_F(RunFrameTest, TheCameraTurnsQuicklyOnCornersAndEasesOnStraights) {
  StartRun(7, true);
  auto turnPiece = [&] { return p->OnTrackPiece != nullptr && p->OnTrackPiece->IsTurn(); };
  ASSERT_TRUE(FramesUntil(turnPiece, 6000)) << "no corner reached";
  EXPECT_FLOAT_EQ(Camera().SmoothRotationSpeed, game::ChaseCameraLink::kTurnSmoothing);
  ASSERT_TRUE(FramesUntil([&] { return p->OnTrackPiece != nullptr && !turnPiece(); }, 6000));
  EXPECT_FLOAT_EQ(Camera().SmoothRotationSpeed, game::ChaseCameraLink::kStraightSmoothing);
}

// The pack runs behind the runner from the first seconds, not from the start line.
TEST_F(RunFrameTest, ThePackRunsBehindTheRunnerFromTheStart) {
  StartRun(3, true);
  ASSERT_TRUE(FramesUntil([&] { return c->TimeSinceGameStart > 2.0f; }, 600));
  ASSERT_FALSE(p->IsDead);
  const Enemy& pack = driver->Chasers()->Pack;
  ASSERT_LT(c->TimeSinceGameStart, 10.0f);
  EXPECT_GT(p->position.z, c->EnemyFollowDistance);
  EXPECT_NEAR(glm::distance(pack.position, p->currentPosition), c->EnemyFollowDistance, 0.5f);
  EXPECT_LT(glm::dot(pack.position - p->currentPosition, p->facing), 0.0f) << "behind, not ahead";
}

// A second stumble early in the run: the pack is right behind and grabs the runner at once,
// instead of gliding up from the start line while the runner stands frozen.
TEST_F(RunFrameTest, AnEarlyCatchIsQuick) {
  StartRun(3, true);
  ASSERT_TRUE(FramesUntil([&] { return c->TimeSinceGameStart > 1.5f; }, 600));
  ASSERT_FALSE(p->IsDead);
  p->Stumble(0.0f, true);
  driver->StepFrame();
  p->Stumble(0.0f, true);
  ASSERT_TRUE(driver->Chasers()->IsAttacking());
  const float caughtAt = c->TimeSinceGameStart;
  ASSERT_TRUE(FramesUntil([&] { return p->IsDead; }, 20 * 60));
  EXPECT_EQ(p->DeathType, DeathTypes::Baboon);
  EXPECT_LT(c->TimeSinceGameStart - caughtAt, 2.5f) << "the grab took too long";
}

}  // namespace
