/*
 * Tests the path from engine scene to draw list. Each test sets up objects in the shared engine,
 * directly or through the item, pack and enemy classes, then calls the fixture's Drawn(), which
 * collects afresh and leaves the result in `list` for closer checks. The engine is shared by the
 * whole process, so the fixture resets it before and after each test; otherwise objects left by
 * one test could be counted in the next. The item and pack tests call Follow() after changing
 * state and before counting again.
 */
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/mesh_renderer.h"
#include "engine/particle_system.h"
#include "frontend/scene_collector.h"
#include "game/bonus_item_scene_view.h"
#include "pickups/bonus_item_pool.h"
#include "track/chaser_pack_view.h"
#include "track/enemy.h"
#include "track/scene_enemy_pool.h"

namespace {

// What the window draws of the scene: only renderers the engine reports visible, in the
// colours and glow their materials give.
class SceneCollectorTest : public ::testing::Test {
 protected:
  SceneCollectorTest() { engine::Engine::Shared().Reset(); }
  ~SceneCollectorTest() override { engine::Engine::Shared().Reset(); }

  // Clears the list first, so the count is for this collection alone; references into list.meshes
  // do not outlive the next call.
  std::size_t Drawn() {
    list.Clear();
    collector.Collect(engine::Engine::Shared(), list);
    return list.meshes.size();
  }

  frontend::SceneCollector collector;
  frontend::DrawList list;
};

TEST_F(SceneCollectorTest, HiddenRenderersAndInactiveObjectsAreNotDrawn) {
  auto& scene = engine::Engine::Shared().scene();
  engine::GameObject& object = scene.CreateObject("crate");
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.material = "crate_glow";
  renderer.sharedMaterial().SetFloat("_Emission", 0.5f);
  // An ASSERT, because the next line indexes meshes[0].
  ASSERT_EQ(Drawn(), 1u);
  EXPECT_FLOAT_EQ(list.meshes[0].emissive, 0.5f);
  renderer.visible = false;
  EXPECT_EQ(Drawn(), 0u);
  // Each switch is turned back on before the next is tried, so every zero has a single cause.
  renderer.visible = true;
  renderer.SetEnabled(false);
  EXPECT_EQ(Drawn(), 0u);
  renderer.SetEnabled(true);
  object.SetActive(false);
  EXPECT_EQ(Drawn(), 0u);
}

TEST_F(SceneCollectorTest, LaidItemsAreDrawnWhileOutOnTheTrack) {
  BonusItemPool pool;
  pool.SetAllTemplates();
  BonusItemSceneView view;
  BonusItem* coin = pool.Spawn(BonusItem::TypeIndex(BonusItemType::Coin));
  BonusItem* gem = pool.Spawn(BonusItem::TypeIndex(BonusItemType::Gem));
  coin->BonusType = BonusItemType::Coin;
  gem->BonusType = BonusItemType::Gem;
  coin->position = {1.0f, 0.5f, 10.0f};
  gem->position = {-1.0f, 0.5f, 12.0f};
  view.Follow(pool);
  EXPECT_EQ(view.ShownCount(), 2);
  // The number of meshes per item is not assumed; this count is the yardstick for the cases below.
  const std::size_t both = Drawn();
  ASSERT_GT(both, 0u);
  for (const frontend::MeshDraw& draw : list.meshes) EXPECT_GT(draw.emissive, 0.0f) << "items glow a little";

  // Hidden by its piece, collected, flying to the HUD or back in the pool: not drawn.
  struct Case {
    const char* what;
    void (*apply)(BonusItem&);
  };
  const Case cases[] = {
      {"renderer off", [](BonusItem& i) { i.rendererOn = false; }},
      {"collected", [](BonusItem& i) { i.active = false; }},
      {"under the HUD", [](BonusItem& i) { i.underHud = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The item is changed in place and restored by assignment, so the pool's pointer stays the
    // same and each case starts with both items showing.
    BonusItem saved = *gem;
    c.apply(*gem);
    view.Follow(pool);
    EXPECT_EQ(view.ShownCount(), 1);
    EXPECT_LT(Drawn(), both);
    *gem = saved;
  }
  // The loop left the gem in its shown state, so only its return to the pool can hide it here.
  pool.Despawn(gem);
  view.Follow(pool);
  EXPECT_EQ(view.ShownCount(), 1);
  pool.Despawn(coin);
  view.Follow(pool);
  EXPECT_EQ(Drawn(), 0u);
}

TEST_F(SceneCollectorTest, TheChasingPackAndSpawnedEnemiesAreDrawnFromTheScene) {
  Enemy pack;
  pack.hasModels = true;
  pack.enabled = true;
  ChaserPackView chasers;
  chasers.Follow(pack);
  const std::size_t packParts = Drawn();
  EXPECT_GT(packParts, 0u);
  pack.enabled = false;
  chasers.Follow(pack);
  // This zero also matters below: with the pack gone, whatever is drawn next comes from the
  // monkey.
  EXPECT_EQ(Drawn(), 0u) << "a pack switched off is hidden";

  SceneEnemyPool& enemies = SceneEnemyPool::Install();
  TrackEnemy* monkey = enemies.Spawn(SceneEnemyPool::TemplateId("monkey"), false);
  ASSERT_NE(monkey, nullptr);
  EXPECT_GT(Drawn(), 0u);
  enemies.Despawn(monkey);
  EXPECT_EQ(Drawn(), 0u) << "an enemy back in the pool is not drawn";
}

// Each live particle is a blended square facing the eye, at the particle, as large as it is.
TEST_F(SceneCollectorTest, LiveParticlesAreBlendedSquaresFacingTheCamera) {
  auto& scene = engine::Engine::Shared().scene();
  engine::GameObject& eye = scene.CreateObject("eye");
  eye.SetTag("MainCamera");
  eye.AddComponent<engine::Camera>();
  eye.transform().SetPositionAndRotation({0.0f, 2.0f, -10.0f}, engine::IdentityQuat());
  engine::GameObject& object = scene.CreateObject("dust");
  object.transform().SetPosition({1.0f, 0.0f, 4.0f});
  auto& system = object.AddComponent<engine::ParticleSystem>();
  system.settings.burst = 3;
  system.settings.startSize = 0.5f;
  system.settings.startColor = {1.0f, 0.9f, 0.7f, 1.0f};
  // The system exists but has not been played, so it has no particles yet.
  EXPECT_EQ(Drawn(), 0u);
  system.Play();
  ASSERT_EQ(Drawn(), 3u);
  for (const frontend::MeshDraw& draw : list.meshes) {
    EXPECT_EQ(draw.kind, frontend::MeshKind::Plane);
    // The start colour has alpha 1, so the lower value must arise on the way to the draw list.
    EXPECT_LT(draw.color.a, 1.0f) << "drawn blended";
    // The plane's up (its normal) points back at a camera looking along +z.
    const glm::vec3 normal = glm::normalize(glm::vec3(draw.model * glm::vec4(0.0f, 1.0f, 0.0f, 0.0f)));
    // The w of 0 leaves out the translation, and normalising removes the scale, so only the
    // direction is compared.
    EXPECT_NEAR(normal.z, -1.0f, 1e-4f);
    // Column 0 is where the x axis lands, so its length is the square's width: the start size,
    // 0.5.
    EXPECT_NEAR(glm::length(glm::vec3(draw.model[0])), 0.5f, 1e-4f);
    // Column 3 is the translation; no time has been stepped since Play(), so the particles are
    // still at the emitter.
    EXPECT_NEAR(glm::length(glm::vec3(draw.model[3]) - glm::vec3(1.0f, 0.0f, 4.0f)), 0.0f, 1e-4f);
  }
  system.Clear();
  EXPECT_EQ(Drawn(), 0u);
}

}  // namespace
