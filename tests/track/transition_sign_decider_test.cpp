#include <gtest/gtest.h>

#include <vector>

#include "support/downloaded_worlds.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/mesh_renderer.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "track/environment_set_manager.h"
#include "track/transition_sign_decider.h"

namespace {

constexpr int kNone = TransitionSignDecider::kNoDestination;

// The destination a sign offers, by the usable sets, the set in force, the last sign's choice
// and the preferred setting. Rows with one answer hold for every draw.
TEST(TransitionSignDecider, TheDestinationTable) {
  struct Row {
    const char* what;
    std::vector<int> usable;
    int current;
    int lastChoice;
    int preferred;
    int expected;
  };
  const Row rows[] = {
      {"the preferred set wins when it is a candidate", {1, 2, 3, 4}, 1, 2, 3, 3},
      {"a preferred set that is the current one is not offered", {1, 2}, 1, -1, 1, 2},
      {"a preferred set that was the last choice is not offered", {1, 2, 3}, 1, 3, 3, 2},
      {"three usable sets: neither the current one nor the last choice", {1, 2, 3}, 1, 2, -1, 3},
      {"two usable sets and the last choice the other: it is offered again", {1, 2}, 1, 2, -1, 2},
      {"two usable sets, the current one not usable", {2, 3}, 1, 2, -1, 3},
      {"one usable set: nowhere to go", {1}, 1, -1, -1, kNone},
      {"no usable set", {}, 1, -1, -1, kNone},
      {"two usable sets, one of them current and the other last", {3, 4}, 4, 3, -1, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      engine::GameRandom random(seed);
      EXPECT_EQ(TransitionSignDecider::ChooseDestination(row.usable, row.current, row.lastChoice, row.preferred, random),
                row.expected);
    }
  }
}

// Without a preference every candidate comes up, and nothing else.
TEST(TransitionSignDecider, TheDrawCoversEveryCandidate) {
  std::vector<int> seen(5, 0);
  engine::GameRandom random(3);
  for (int i = 0; i < 200; ++i) ++seen.at(static_cast<std::size_t>(TransitionSignDecider::ChooseDestination({1, 2, 3, 4}, 1, -1, -1, random)));
  EXPECT_EQ(seen[0], 0);
  EXPECT_EQ(seen[1], 0);
  for (int id = 2; id <= 4; ++id) EXPECT_GT(seen[static_cast<std::size_t>(id)], 0) << id;
}

class SignModelTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Shared().Reset(); }
  void TearDown() override { engine::Engine::Shared().Reset(); }

  // A junction model's sign: the lettering for every pair of the shipped sets and the post.
  TransitionSignDecider& MakeSign() {
    auto& scene = engine::Engine::Shared().scene();
    engine::GameObject& root = scene.CreateObject("junction");
    engine::GameObject& lettering = scene.CreateObject("lettering");
    lettering.transform().SetParent(&root.transform());
    for (const char* from : {"fh", "df", "amb", "cv"})
      for (const char* to : {"fh", "df", "amb", "cv"}) {
        if (std::string(from) == to) continue;
        engine::GameObject& sign = scene.CreateObject(std::string(from) + "_to_" + to);
        sign.transform().SetParent(&lettering.transform());
        sign.AddComponent<engine::MeshRenderer>();
      }
    engine::GameObject& post = scene.CreateObject("qix_tt_sign_a");
    post.transform().SetParent(&root.transform());
    return root.AddComponent<TransitionSignDecider>();
  }

  static std::vector<std::string> Lit(TransitionSignDecider& sign) {
    std::vector<engine::MeshRenderer*> renderers;
    sign.gameObject().GetComponentsInChildren(renderers, true);
    std::vector<std::string> lit;
    for (auto* r : renderers)
      if (r->enabled()) lit.push_back(r->gameObject().name());
    return lit;
  }
};

// The sign lights the one lettering from the set in force to the destination, turns the post
// toward the tunnel's branch, and two signs in a row never offer the same destination while
// three or more sets are usable.
TEST_F(SignModelTest, TheSignShowsTheWayAndConsecutiveSignsDiffer) {
  EnvironmentSetManager& manager = EnvironmentSetManager::SharedInstance();
  downloaded_worlds::Mount();
  ASSERT_GE(manager.LocallyAvailableCount(), 3);
  const int before = manager.CurrentEnvironmentSetId();
  ASSERT_TRUE(manager.SetCurrentEnvironmentSet(2));
  manager.lastChoice = EnvironmentSetManager::kNoSet;
  engine::GameRandom random(11);
  int previous = kNone;
  for (int i = 0; i < 12; ++i) {
    TransitionSignDecider& sign = MakeSign();
    sign.Decide(manager, -1, random);
    SCOPED_TRACE(i);
    ASSERT_TRUE(sign.HasTunnelBranch());
    EXPECT_NE(sign.DestinationId, 2);
    EXPECT_NE(sign.DestinationId, previous);
    previous = sign.DestinationId;
    EXPECT_EQ(Lit(sign), std::vector<std::string>{"df_to_" + manager.ForId(sign.DestinationId).SetCode});
    const float yaw = sign.transform().Find("qix_tt_sign_a")->localEulerAngles().y;
    EXPECT_NEAR(yaw, sign.MainLeftGoesToTransitionTunnel ? 0.0f : 180.0f, 1e-3f);
  }
  manager.lastChoice = EnvironmentSetManager::kNoSet;
  if (before != EnvironmentSetManager::kNoSet) manager.SetCurrentEnvironmentSet(before);
}

}  // namespace
