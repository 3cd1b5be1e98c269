/*
 * Watches the props at work in a full piloted run: obstacles rising, trees falling, the wand
 * shooting an obstacle down, and the effects and sounds that go with them. Each test starts from
 * seed 7, steps the driver frame by frame and gathers the live components again from the scene,
 * because pieces come and go as the run lays them. The distance in pieces from the runner to a
 * prop's piece decides which state that prop should be in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/mesh_renderer.h"
#include "engine/null_audio_device.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "game/autopilot.h"
#include "game/headless_driver.h"
#include "run/audio_manager.h"
#include "engine/collider.h"
#include "run/game_player.h"
#include "run/run_pickups.h"
#include "run/run_piece.h"
#include "track/fh_tree_collapse.h"
#include "track/generic_animated_attatchment.h"
#include "track/track_piece.h"
#include "support/piloted_run_test.h"

namespace {

// The props in a real run: the pieces laid by the builder, the runner's piece changes and
// trigger contacts, the engine's frame loop.
class PropsRunTest : public PilotedRunTest {
 protected:
  void StartRun(std::uint32_t seed) {
    game::GameOptions options;
    options.seed = seed;
    StartPiloted(options, 1.0f);
  }
  // The pointers belong to the scene, so the list is gathered anew on each frame rather than kept.
  template <typename T>
  static std::vector<T*> Live() {
    std::vector<T*> out;
    for (engine::GameObject* root : engine::Engine::Shared().scene().roots())
      if (root != nullptr) root->GetComponentsInChildren<T>(out);
    return out;
  }
  // How many pieces ahead of the runner `piece` lies on the main route; -1 when not found.
  int PiecesAhead(const AttachmentPiece* piece) const {
    RunPiece* at = driver->Player()->OnTrackPiece;
    // Looks at the runner's own piece, which gives 0, and the eleven after it. A piece already
    // passed, one farther on or one off this route gives -1, as does a runner on no piece.
    for (int n = 0; at != nullptr && n < 12; ++n, at = at->NextTrackPiece())
      if (at->Attachment() == piece) return n;
    return -1;
  }

};

TEST_F(PropsRunTest, ObstaclesComeUpTwoPiecesAheadAndTreesFallAsTheRunnerPasses) {
  StartRun(7);
  int risen = 0, seenMoving = 0, treesFallen = 0;
  std::vector<const GenericAnimatedAttatchment*> counted;
  for (int frame = 0; frame < 60 * 90 && !driver->Player()->IsDead; ++frame) {
    driver->StepFrame();
    for (const GenericAnimatedAttatchment* obstacle : Live<GenericAnimatedAttatchment>()) {
      const int ahead = PiecesAhead(obstacle->piece);
      // The -1 of a piece not on the route passes this test untouched, so only obstacles known to
      // be three or more pieces ahead are held to it.
      if (ahead > 2) EXPECT_FALSE(obstacle->IsAlive()) << "alive " << ahead << " pieces ahead";
      if (!obstacle->IsAlive() || ahead < 0) continue;
      // The local height is 0 when the obstacle stands in place and negative while it is still
      // coming up.
      const float height = obstacle->transform().Find("anim_parent/anim_root")->localPosition().y;
      const auto* look = obstacle->transform().Find("anim_parent/anim_root")->gameObject().GetComponent<engine::MeshRenderer>();
      EXPECT_TRUE(look->visible);
      if (height < -0.1f) ++seenMoving;
      // Each obstacle is judged once, on the first frame it is found alive on the runner's own
      // piece; the list keeps later frames there from counting it again.
      if (ahead == 0 && std::find(counted.begin(), counted.end(), obstacle) == counted.end()) {
        // By the time the runner is on its piece it stands in place.
        EXPECT_NEAR(height, 0.0f, 0.1f);
        counted.push_back(obstacle);
        ++risen;
      }
    }
    // Adds one for each fallen tree on each frame, so a single tree in view for fifty frames adds
    // 50. Only whether the sum is above zero means anything.
    for (const FHTreeCollapse* tree : Live<FHTreeCollapse>()) treesFallen += tree->Collapsed() ? 1 : 0;
  }
  EXPECT_GT(risen, 0);
  EXPECT_GT(seenMoving, 0) << "caught mid-motion on some frame";
  EXPECT_GT(treesFallen, 0);
}

TEST_F(PropsRunTest, TheWandShootsDownAnObstacleAheadAndTheRunnerRunsThroughWhereItStood) {
  StartRun(7);
  const GenericAnimatedAttatchment* target = nullptr;
  for (int frame = 0; frame < 60 * 90 && target == nullptr && !driver->Player()->IsDead; ++frame) {
    driver->StepFrame();
    for (const GenericAnimatedAttatchment* obstacle : Live<GenericAnimatedAttatchment>())
      if (obstacle->IsAlive() && PiecesAhead(obstacle->piece) == 1) target = obstacle;
  }
  ASSERT_NE(target, nullptr);
  driver->Pickups()->Powers.StartWandSweep(35.0f);
  // The sweep works over frames, so it gets ten of them before the obstacle must be down.
  for (int frame = 0; frame < 10; ++frame) driver->StepFrame();
  EXPECT_TRUE(target->IsDead());
  // The disabled collider is what lets the runner through where the obstacle stood.
  EXPECT_FALSE(target->gameObject().GetComponent<engine::Collider>()->enabled());
  const AttachmentPiece* itsPiece = target->piece;
  // Ends once the piece is no longer found from the runner onwards, which means it has been
  // passed, or after five seconds.
  for (int frame = 0; frame < 60 * 5 && PiecesAhead(itsPiece) >= 0; ++frame) driver->StepFrame();
  EXPECT_FALSE(driver->Player()->IsDead) << "past the fallen obstacle";
}

TEST_F(PropsRunTest, FallingTreesAndRisingObstaclesShowTheirEffectsAndAreHeard) {
  StartRun(7);
  bool leavesFlew = false;
  for (int frame = 0; frame < 60 * 90 && !driver->Player()->IsDead; ++frame) {
    driver->StepFrame();
    for (const FHTreeCollapse* tree : Live<FHTreeCollapse>()) {
      const auto* leaves = tree->transform().Find("leaves")->gameObject().GetComponent<engine::ParticleSystem>();
      // Both must hold on the same frame, so leaves in the air around a standing tree would not
      // count.
      if (tree->Collapsed() && !leaves->particles().empty()) leavesFlew = true;
    }
  }
  EXPECT_TRUE(leavesFlew);
  const engine::NullAudioDevice* heard = driver->NullAudio();
  ASSERT_NE(heard, nullptr);
  for (const char* clip : {"prop_tree_fall", "prop_obstacle_rise"}) EXPECT_GT(heard->StartsOf(clip), 0) << clip;
  const auto obstacleSource = driver->Audio()->Sources().AnimatedObjectSound;
  bool onItsSource = false;
  // The clip and the source must match within one start: the right clip on another source, or
  // another clip on this source, is not enough.
  for (const engine::AudioStart& start : heard->Starts())
    onItsSource = onItsSource || (start.clip == "prop_tree_fall" && start.source == obstacleSource);
  EXPECT_TRUE(onItsSource) << "the props are heard on the animated-object source";
}

}  // namespace
