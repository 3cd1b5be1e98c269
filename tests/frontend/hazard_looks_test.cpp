#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/material.h"
#include "engine/mesh_renderer.h"
#include "game/autopilot.h"
#include "game/headless_driver.h"
#include "run/game_player.h"

namespace {

// The colour the window draws a renderer in: its own colour times its material's.
glm::vec3 DrawnColour(const engine::MeshRenderer& renderer) {
  glm::vec4 colour = renderer.color;
  if (!renderer.material.empty()) colour *= renderer.sharedMaterial().GetColor("_Color", glm::vec4(1.0f));
  return glm::vec3(colour);
}

// The first drawn colour of every object of these names met in the scene.
void Gather(engine::GameObject& object, std::map<std::string, glm::vec3>& seen) {
  std::vector<engine::MeshRenderer*> renderers;
  object.GetComponents<engine::MeshRenderer>(renderers);
  if (!renderers.empty() && !seen.count(object.name())) seen[object.name()] = DrawnColour(*renderers.front());
  for (const engine::Transform* child : object.transform().children()) Gather(child->gameObject(), seen);
}

// What the runner must jump, slide under, step over, avoid or turn at looks unlike the set's
// trees and unlike each other, on the track a played run grows.
TEST(HazardLooksTest, EachKindOfHazardHasItsOwnColourUnlikeTheScenery) {
  engine::Engine::Shared().Reset();
  std::map<std::string, glm::vec3> seen;
  for (std::uint32_t seed : {1u, 2u, 5u}) {
    game::GameOptions options;
    options.seed = seed;
    game::HeadlessDriver driver(options);
    driver.Start();
    game::AutopilotView view = driver.PilotView();
    game::Autopilot pilot(view, 1.0f, seed);
    driver.beforeFrame = [&pilot](int frame) { pilot.Update(frame); };
    for (int frame = 0; frame < 2400 && !driver.Player()->IsDead; ++frame) {
      driver.StepFrame();
      if (frame % 30 != 0) continue;
      for (engine::GameObject* root : engine::Engine::Shared().scene().roots()) {
        if (root) Gather(*root, seen);
      }
    }
  }
  ASSERT_TRUE(seen.count("extra1_scenery")) << "trees stand beside the track";
  const glm::vec3 tree = seen["extra1_scenery"];
  const char* hazards[] = {"obstacle_jump", "obstacle_slide", "obstacle_jump_or_slide", "stumble_roots", "chevron_0"};
  int met = 0;
  std::vector<glm::vec3> looks;
  for (const char* hazard : hazards) {
    if (!seen.count(hazard)) continue;
    ++met;
    SCOPED_TRACE(hazard);
    const glm::vec3 look = seen[hazard];
    EXPECT_GT(glm::distance(look, tree), 0.3f) << "not the colour of the trees";
    for (const glm::vec3& other : looks) EXPECT_GT(glm::distance(look, other), 0.15f) << "not another hazard's colour";
    looks.push_back(look);
  }
  EXPECT_GE(met, 4) << "the runs met most kinds of hazard";
  engine::Engine::Shared().Reset();
}

}  // namespace
