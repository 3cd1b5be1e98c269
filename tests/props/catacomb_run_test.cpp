/*
 * Plays the headless game with a pilot at the controls and checks what the castle world does
 * around its catacombs: the gate at a junction, the darkening sky and the fireworks. Each test
 * stores the downloaded world, builds a run from the same seed, fast-travels to set 4 and then
 * steps frames in a bounded loop until the state it waits for turns up. What it checks is read
 * from the shared engine's scene and materials and from the player, which change only as frames
 * are stepped. The loops also end when the runner dies, so the assertions after them tell a death
 * from a success.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/material.h"
#include "engine/particle_system.h"
#include "engine/transform.h"
#include "engine/render_state.h"
#include "engine/scene.h"
#include "game/autopilot.h"
#include "game/binding_fixture.h"
#include "game/headless_driver.h"
#include "run/cv_skybox_fireworks.h"
#include "run/game_player.h"
#include "run/run_piece.h"
#include "run/runner_effects.h"
#include "support/downloaded_worlds.h"
#include "support/piloted_run.h"
#include "track/catacomb_jun_anim.h"
#include "track/environment_set_manager.h"
#include "track/track_piece.h"

namespace {

// The pilot in the catacombs of a real run: a gate drops across one exit of a junction as the
// runner comes in, and the runner turns down the other.
class CatacombRunTest : public BindingTest {};

TEST_F(CatacombRunTest, ThePilotTakesTheExitTheGateLeftOpen) {
  constexpr std::uint32_t kSeed = 2;
  // The catacombs are in a world that is downloaded: this player has it.
  ASSERT_TRUE(downloaded_worlds::StoreIn(folder_));
  PilotedRun run(Options(kSeed, game::kHeadlessRunFrameCap), kSeed);
  // Borrowed from `run`, which has to outlive every use of the driver.
  game::HeadlessDriver* driver = run.driver.get();
  driver->Player()->Effects->StartFastTravel(4);
  const CatacombJunAnim* gated = nullptr;
  // At most 9000 frames, 150 seconds at 60 a second. A junction whose outcome is neither block is
  // passed by and the search goes on; a death leaves `gated` null for the assertion below.
  for (int frame = 0; frame < 60 * 150 && gated == nullptr && !driver->Player()->IsDead; ++frame) {
    driver->StepFrame();
    for (engine::GameObject* root : engine::Engine::Shared().scene().roots())
      if (root != nullptr)
        for (const auto* junction : root->GetComponentsInChildren<CatacombJunAnim>())
          if (junction->Result() == CatacombJunAnim::Outcome::BlockLeft ||
              junction->Result() == CatacombJunAnim::Outcome::BlockRight)
            gated = junction;
  }
  ASSERT_NE(gated, nullptr);
  const bool leftClosed = gated->Result() == CatacombJunAnim::Outcome::BlockLeft;
  const auto* piece = dynamic_cast<const TrackPiece*>(gated->piece);
  ASSERT_NE(piece, nullptr);
  // Three more seconds carry the runner through the turn, so the choice of exit is made before it
  // is checked.
  for (int frame = 0; frame < 60 * 3 && !driver->Player()->IsDead; ++frame) driver->StepFrame();
  EXPECT_FALSE(driver->Player()->IsDead) << "ran into the gate";
  // With the left exit blocked the flag must be true, with the right one blocked it must be false,
  // so both outcomes are covered by one comparison.
  EXPECT_EQ(piece->UseAlternatePath, leftClosed) << "the right branch is the alternate route";
}

// The generated catacomb pieces carry the sky's triggers: the sky goes dark as the runner
// enters one and clears once it is out; inside, the pack presses closer.
TEST_F(CatacombRunTest, TheSkyDarkensUnderTheCatacombsAndClearsAfterThem) {
  constexpr std::uint32_t kSeed = 2;
  ASSERT_TRUE(downloaded_worlds::StoreIn(folder_));
  PilotedRun run(Options(kSeed, game::kHeadlessRunFrameCap), kSeed);
  game::HeadlessDriver* driver = run.driver.get();
  driver->Player()->Effects->StartFastTravel(4);
  // A reference to the shared material, so each read in the loop sees the tint and colour of that
  // frame.
  const engine::Material& sky = engine::Engine::Shared().render().GetMaterial("Sky");
  int catacombs = 0;
  float darkest = 0.0f;
  bool blackSky = false, clearedAfter = false, pressed = false;
  const RunPiece* last = nullptr;
  for (int frame = 0; frame < 60 * 240 && !clearedAfter && !driver->Player()->IsDead; ++frame) {
    driver->StepFrame();
    const RunPiece* on = driver->Player()->OnTrackPiece;
    const bool inside = on != nullptr && on->TrackType() == PieceType::kTPCVCatacombs;
    // Counts entries, not frames: forty frames on one piece add one, and stepping from one
    // catacomb piece onto the next adds another.
    if (inside && on != last) ++catacombs;
    last = on;
    if (inside) {
      // The peak is kept because the tint may already be falling again on the frame the test ends.
      darkest = std::max(darkest, sky.GetFloat("_TintValue"));
      const engine::Color colour = sky.color();
      blackSky = blackSky || (colour.r == 0.0f && colour.g == 0.0f && colour.b == 0.0f);
      pressed = pressed || driver->Player()->IsInCatacombs;
    } else if (catacombs > 0 && darkest > 0.9f) {
      // A second past the piece the fade out is over.
      for (int i = 0; i < 60; ++i) driver->StepFrame();
      // If the sky has not cleared by now, the outer loop carries on and can try again after the
      // next second outside.
      clearedAfter = sky.GetFloat("_TintValue") < 0.05f && sky.color().r > 0.0f;
    }
  }
  // Asserted first, since the checks below say nothing about the sky if no catacomb was reached.
  ASSERT_GT(catacombs, 0) << "no catacomb piece reached";
  EXPECT_GT(darkest, 0.9f);
  EXPECT_TRUE(blackSky);
  EXPECT_TRUE(clearedAfter);
  EXPECT_TRUE(pressed) << "the pack never pressed closer inside";
  EXPECT_FALSE(driver->Player()->IsInCatacombs) << "still pressed after the catacombs";
}

// Over the castle fireworks burst ahead of the runner, one after another, and none while it
// is under the catacombs.
TEST_F(CatacombRunTest, FireworksBurstAheadOfTheRunnerOverTheCastle) {
  constexpr std::uint32_t kSeed = 2;
  ASSERT_TRUE(downloaded_worlds::StoreIn(folder_));
  PilotedRun run(Options(kSeed, game::kHeadlessRunFrameCap), kSeed);
  game::HeadlessDriver* driver = run.driver.get();
  GamePlayer* runner = driver->Player();
  runner->Effects->StartFastTravel(4);
  // Looks through the scene's roots afresh on each call, because the sky object appears only some
  // way into the run. The cast on the null return gives both returns the same type, which the
  // lambda's deduced type requires.
  auto sky = [] {
    for (engine::GameObject* root : engine::Engine::Shared().scene().roots())
      if (root != nullptr)
        if (auto* fireworks = root->GetComponent<CVSkyboxFireWorks>()) return fireworks;
    return static_cast<CVSkyboxFireWorks*>(nullptr);
  };
  for (int frame = 0; frame < 60 * 90 && sky() == nullptr && !runner->IsDead; ++frame) driver->StepFrame();
  CVSkyboxFireWorks* fireworks = sky();
  ASSERT_NE(fireworks, nullptr) << "the castle's sky never came";
  // The launch count runs on for the object's life, so the checks compare differences.
  const int before = fireworks->Launches();
  int seenAhead = 0;
  for (int frame = 0; frame < 60 * 8 && !runner->IsDead; ++frame) {
    // Written before every step, so the fireworks are judged as outside whatever piece the runner
    // is on.
    runner->IsInCatacombs = false;
    driver->StepFrame();
    for (const auto* burst : fireworks->gameObject().GetComponentsInChildren<engine::ParticleSystem>()) {
      if (burst->particles().empty()) continue;
      const glm::vec3 at = burst->transform().position() - runner->position;
      // The offset projected onto the runner's facing along the ground. Facing (0, 0, 1), a burst
      // at offset (3, 8, 50) gives 50 ahead and 8 up and is counted; at z = -50 it lies behind and
      // is not.
      const float ahead = at.x * runner->facing.x + at.z * runner->facing.z;
      if (ahead > 30.0f && ahead < 70.0f && at.y > 4.0f && at.y < 13.0f) ++seenAhead;
    }
  }
  EXPECT_GE(fireworks->Launches() - before, 3) << "one after another";
  EXPECT_GT(seenAhead, 0) << "bursting fifty metres ahead, above the way";
  const int underground = fireworks->Launches();
  for (int frame = 0; frame < 60 * 5 && !runner->IsDead; ++frame) {
    // Forced on for five seconds, in which the count must not move at all.
    runner->IsInCatacombs = true;
    driver->StepFrame();
  }
  EXPECT_EQ(fireworks->Launches(), underground) << "none under the catacombs";
  // One second outside again is enough for at least one new launch.
  for (int frame = 0; frame < 60 && !runner->IsDead; ++frame) {
    runner->IsInCatacombs = false;
    driver->StepFrame();
  }
  EXPECT_GT(fireworks->Launches(), underground) << "they come back outside";
}

}  // namespace
