#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "game/autopilot.h"
#include "game/binding_fixture.h"
#include "game/headless_driver.h"
#include "run/game_player.h"
#include "run/runner_effects.h"
#include "support/downloaded_worlds.h"
#include "track/catacomb_jun_anim.h"
#include "track/track_piece.h"

namespace {

// The pilot in the catacombs of a real run: a gate drops across one exit of a junction as the
// runner comes in, and the runner turns down the other.
class CatacombRunTest : public BindingTest {};

TEST_F(CatacombRunTest, ThePilotTakesTheExitTheGateLeftOpen) {
  constexpr std::uint32_t kSeed = 2;
  // The catacombs are in a world that is downloaded: this player has it.
  ASSERT_TRUE(downloaded_worlds::StoreIn(folder_));
  game::GameSession session;
  session.StartUp();
  auto driver = std::make_unique<game::HeadlessDriver>(Options(kSeed, game::kHeadlessRunFrameCap));
  driver->AttachSession(&session);
  driver->Start();
  auto pilot = std::make_unique<game::Autopilot>(driver->PilotView(), 1.0f, kSeed);
  driver->beforeFrame = [&](int frame) { pilot->Update(frame); };
  driver->Player()->Effects->StartFastTravel(4);
  const CatacombJunAnim* gated = nullptr;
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
  for (int frame = 0; frame < 60 * 3 && !driver->Player()->IsDead; ++frame) driver->StepFrame();
  EXPECT_FALSE(driver->Player()->IsDead) << "ran into the gate";
  EXPECT_EQ(piece->UseAlternatePath, leftClosed) << "the right branch is the alternate route";
  driver->AttachSession(nullptr);
  driver.reset();
  session.Quit();
}

}  // namespace
