/*
 * Plays whole runs with an autopilot until a wanted moment turns up, then checks that the
 * collected draw list has a mesh where the scene object is. Each test hooks the pilot into the
 * driver's beforeFrame, steps the session, and searches the scene roots for its obstacle, tree or
 * sky. Draws carry no link back to their object, so they are matched by position, to within a
 * thousandth of a unit.
 */
#include <gtest/gtest.h>

#include <memory>

#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/mesh_renderer.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "frontend/scene_collector.h"
#include "game/autopilot.h"
#include "game/binding_fixture.h"
#include "game/headless_driver.h"
#include "game/window_session.h"
#include "run/cv_skybox_fireworks.h"
#include "run/game_player.h"
#include "run/runner_effects.h"
#include "support/downloaded_worlds.h"
#include "track/fh_tree_collapse.h"
#include "track/generic_animated_attatchment.h"

namespace {

// One frame at 60 a second, so the searches below, capped at 60 * 90 frames, cover at most 90
// seconds of play.
constexpr float kDt = 1.0f / 60.0f;

// The window's game draws an obstacle where its clip has it, frame by frame.
class PropsDrawnTest : public BindingTest {
 protected:
  // Where the window draws `renderer` now: its box's centre, or nothing when it is not drawn.
  bool DrawnAt(const engine::MeshRenderer& renderer, glm::vec3& centre) {
    // Cleared before each collection, so that a draw left from an earlier frame cannot match.
    list.Clear();
    collector.Collect(engine::Engine::Shared(), list);
    // The mesh's offset is carried through the object's matrix, because the drawn box is centred
    // there and not at the object's origin. The result is compared with the translation column of
    // each draw's model matrix.
    const glm::vec4 expected = renderer.transform().localToWorldMatrix() * glm::vec4(renderer.mesh.offset, 1.0f);
    for (const auto& draw : list.meshes) {
      if (glm::length(glm::vec3(draw.model[3]) - glm::vec3(expected)) < 1e-3f) {
        centre = glm::vec3(expected);
        return true;
      }
    }
    return false;
  }
  frontend::SceneCollector collector;
  frontend::DrawList list;
};

TEST_F(PropsDrawnTest, AnObstacleSpringingUpIsDrawnWhereItsClipHasItEachFrame) {
  auto session = std::make_unique<game::WindowSession>(Options(7), false);
  session->Start();
  game::HeadlessDriver& driver = session->Driver();
  auto pilot = std::make_unique<game::Autopilot>(driver.PilotView(), 1.0f, 7);
  // The pilot steers before each frame is stepped; it keeps the runner alive long enough to meet
  // an obstacle.
  driver.beforeFrame = [&](int frame) { pilot->Update(frame); };
  const engine::MeshRenderer* look = nullptr;
  for (int frame = 0; frame < 60 * 90 && look == nullptr && !driver.Player()->IsDead; ++frame) {
    session->StepFrame(kDt);
    for (engine::GameObject* root : engine::Engine::Shared().scene().roots()) {
      if (root == nullptr) continue;
      for (const auto* obstacle : root->GetComponentsInChildren<GenericAnimatedAttatchment>()) {
        const engine::Transform* part = obstacle->transform().Find("anim_parent/anim_root");
        // A part more than 1 unit below its parent is still down in its clip, which leaves it room
        // to rise during the two frames stepped below.
        if (obstacle->IsAlive() && part->localPosition().y < -1.0f) look = part->gameObject().GetComponent<engine::MeshRenderer>();
      }
    }
  }
  ASSERT_NE(look, nullptr) << "no obstacle caught springing up";
  glm::vec3 before, after;
  // Measured before stepping on, so that both heights come from the same renderer two frames
  // apart.
  ASSERT_TRUE(DrawnAt(*look, before));
  session->StepFrame(kDt);
  session->StepFrame(kDt);
  ASSERT_TRUE(DrawnAt(*look, after));
  EXPECT_GT(after.y - before.y, 0.01f) << "drawn higher as it rises";
  // The hook refers to the local pilot, so it is removed before the session is torn down. The
  // driver belongs to the session, and its reference must not be used after the reset.
  driver.beforeFrame = nullptr;
  session.reset();
}

TEST_F(PropsDrawnTest, TheLeavesOfAFallingTreeAreDrawnWhereTheyFly) {
  auto session = std::make_unique<game::WindowSession>(Options(7), false);
  session->Start();
  game::HeadlessDriver& driver = session->Driver();
  auto pilot = std::make_unique<game::Autopilot>(driver.PilotView(), 1.0f, 7);
  driver.beforeFrame = [&](int frame) { pilot->Update(frame); };
  const engine::ParticleSystem* leaves = nullptr;
  for (int frame = 0; frame < 60 * 90 && leaves == nullptr && !driver.Player()->IsDead; ++frame) {
    session->StepFrame(kDt);
    for (engine::GameObject* root : engine::Engine::Shared().scene().roots()) {
      if (root == nullptr) continue;
      for (const auto* tree : root->GetComponentsInChildren<FHTreeCollapse>()) {
        const auto* effect = tree->transform().Find("leaves")->gameObject().GetComponent<engine::ParticleSystem>();
        // Waits for at least five leaves in the air, so the comparison does not rest on one or two
        // particles.
        if (tree->Collapsed() && effect->particles().size() > 4) leaves = effect;
      }
    }
  }
  ASSERT_NE(leaves, nullptr) << "no tree caught falling";
  list.Clear();
  // No frame is stepped between finding the tree and collecting, so the particles and the draws
  // show the same moment.
  collector.Collect(engine::Engine::Shared(), list);
  int drawn = 0;
  for (const auto& particle : leaves->particles()) {
    const glm::vec3 at = leaves->WorldPosition(particle);
    for (const auto& draw : list.meshes)
      if (draw.kind == frontend::MeshKind::Plane && glm::length(glm::vec3(draw.model[3]) - at) < 1e-3f) {
        ++drawn;
        // Stops at the first match, so a leaf counts once at most and drawn can equal the particle
        // count only if each leaf found a quad.
        break;
      }
  }
  EXPECT_EQ(drawn, static_cast<int>(leaves->particles().size())) << "every leaf is a quad of the frame";
  driver.beforeFrame = nullptr;
  session.reset();
}

// Over the castle the window draws the fireworks' sparks where they burst.
TEST_F(PropsDrawnTest, TheCastlesFireworksAreDrawnWhereTheyBurst) {
  constexpr std::uint32_t kSeed = 2;
  // The downloaded worlds must be in the folder before the session is created and started.
  ASSERT_TRUE(downloaded_worlds::StoreIn(folder_));
  auto session = std::make_unique<game::WindowSession>(Options(kSeed, game::kHeadlessRunFrameCap), false);
  session->Start();
  game::HeadlessDriver& driver = session->Driver();
  auto pilot = std::make_unique<game::Autopilot>(driver.PilotView(), 1.0f, kSeed);
  driver.beforeFrame = [&](int frame) { pilot->Update(frame); };
  GamePlayer* runner = driver.Player();
  runner->Effects->StartFastTravel(4);
  // Searches the roots afresh on each call, since the sky appears only as the run goes on. The
  // cast on the last return gives both returns the same pointer type, which the lambda's deduced
  // type needs.
  auto sky = [] {
    for (engine::GameObject* root : engine::Engine::Shared().scene().roots())
      if (root != nullptr)
        if (auto* fireworks = root->GetComponent<CVSkyboxFireWorks>()) return fireworks;
    return static_cast<CVSkyboxFireWorks*>(nullptr);
  };
  for (int frame = 0; frame < 60 * 90 && sky() == nullptr && !runner->IsDead; ++frame) session->StepFrame(kDt);
  CVSkyboxFireWorks* fireworks = sky();
  ASSERT_NE(fireworks, nullptr) << "the castle's sky never came";
  int sparks = 0;
  int drawn = 0;
  for (int frame = 0; frame < 60 * 8 && !runner->IsDead; ++frame) {
    // Set again before each step, so that the run counts as above ground during the 8 seconds
    // watched.
    runner->IsInCatacombs = false;
    session->StepFrame(kDt);
    list.Clear();
    collector.Collect(engine::Engine::Shared(), list);
    for (const auto* burst : fireworks->gameObject().GetComponentsInChildren<engine::ParticleSystem>()) {
      for (const auto& particle : burst->particles()) {
        // Sparks with no size or no opacity cannot be seen, so no quad is demanded for them.
        if (!(particle.size > 0.0f) || !(particle.color.a > 0.0f)) continue;
        // Counts sightings, not separate sparks: one that lives for 30 frames adds 30 here and
        // must be matched 30 times.
        ++sparks;
        const glm::vec3 at = burst->WorldPosition(particle);
        for (const auto& draw : list.meshes)
          if (draw.kind == frontend::MeshKind::Plane && glm::length(glm::vec3(draw.model[3]) - at) < 1e-3f) {
            ++drawn;
            break;
          }
      }
    }
  }
  // Without this, a sky with no bursts would pass the next check as 0 equal to 0.
  EXPECT_GT(sparks, 0) << "no firework burst";
  EXPECT_EQ(drawn, sparks) << "every spark is a quad of the frame";
  driver.beforeFrame = nullptr;
  session.reset();
}

}  // namespace
