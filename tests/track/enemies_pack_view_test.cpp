/*
 * Checks that the scene models shown by ChaserPackView stand where the pack logic says they run.
 * Each Chase updates the pack first and lets the view follow second, because the view takes its
 * positions from the pack's latest state. The scene belongs to a shared engine, which is reset
 * around each test so that no models carry over.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/mesh_renderer.h"
#include "track/chaser_pack_view.h"
#include "track/enemy.h"
#include "track/runner_routines.h"

namespace {

struct Runner : ChaserHost {
  glm::vec3 at{10.0f, 0.0f, 20.0f};
  RunnerRoutines routines;
  bool Dying() const override { return false; }
  void SetDying(bool) override {}
  bool IsDead() const override { return false; }
  int DeathType() const override { return -1; }
  bool Hold() const override { return false; }
  glm::vec3 CurrentPosition() const override { return at; }
  glm::vec3 Position() const override { return at; }
  // A quarter turn that agrees with Forward along x. A pack that ignored the heading would end up
  // displaced along z and fail the position check.
  glm::vec3 EulerAngles() const override { return glm::vec3(0.0f, 90.0f, 0.0f); }
  glm::vec3 Forward() const override { return glm::vec3(1.0f, 0.0f, 0.0f); }
  float CurrentSpeed() const override { return 10.0f; }
  RunnerRoutines& Routines() override { return routines; }
  void KillByChasers(float) override {}
};

class PackView : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Shared().Reset();
    pack_.Host = &runner_;
    // The side models mirror each other, 1.2 to either side and 0.6 back. The offsets are in place
    // before Reset and StartChase run.
    pack_.models[Enemy::kLeft].offset = glm::vec3(-1.2f, 0.0f, -0.6f);
    pack_.models[Enemy::kRight].offset = glm::vec3(1.2f, 0.0f, -0.6f);
    pack_.Reset();
    pack_.StartChase();
  }
  void TearDown() override { engine::Engine::Shared().Reset(); }
  void Chase() {
    pack_.doUpdate(0.02f, 0.02f, 1.0f, 5.0f);
    view_.Follow(pack_);
  }
  Runner runner_;
  Enemy pack_;
  ChaserPackView view_;
};

TEST_F(PackView, TheSceneModelsStandWhereThePackRunsBehindTheRunner) {
  for (int frame = 0; frame < 3; ++frame) {
    // The runner moves between frames, so a view working from the previous update would be two
    // units off.
    runner_.at.x += 2.0f;
    Chase();
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* model = view_.Model(i);
      ASSERT_NE(model, nullptr);
      EXPECT_TRUE(model->activeInHierarchy());
      EXPECT_LT(engine::Distance(model->transform().position(), pack_.ModelWorldPosition(i)), 1e-4f);
      EXPECT_FALSE(model->GetComponentsInChildren<engine::MeshRenderer>().empty());
    }
    // The leader runs five units behind the runner, along its heading.
    EXPECT_LT(engine::Distance(view_.Model(Enemy::kMiddle)->transform().position(), runner_.at - glm::vec3(5, 0, 0)),
              1e-3f);
  }
  // A hop lifts the models with the pack.
  pack_.Jump(0.0f);
  // 25 frames of 0.02 s make half a second, the top of the hop at height 2; the bound of 1.5
  // leaves a margin.
  for (int i = 0; i < 25; ++i) Chase();
  EXPECT_GT(view_.Model(Enemy::kMiddle)->transform().position().y, 1.5f);
}

TEST_F(PackView, ModelsOffOrAPackSwitchedOffAreHiddenAndAClearedSceneGetsThemBack) {
  Chase();
  pack_.models[Enemy::kLeft].active = false;
  Chase();
  EXPECT_FALSE(view_.Model(Enemy::kLeft)->activeSelf());
  EXPECT_TRUE(view_.Model(Enemy::kRight)->activeSelf());
  pack_.enabled = false;
  // Follow runs without a pack update here, so the view has to hide the models from the enabled
  // flag alone.
  view_.Follow(pack_);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(view_.Model(i)->activeSelf());
  pack_.enabled = true;
  // The left model was switched off earlier, yet all three are expected to be active at the end,
  // so restarting the chase must switch it on again.
  pack_.Reset();
  pack_.StartChase();
  // Empties the scene that held the view's models, so the next Follow has to supply new ones
  // instead of using the old pointers.
  engine::Engine::Shared().Reset();
  Chase();
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(view_.Model(i), nullptr);
    EXPECT_TRUE(view_.Model(i)->activeSelf());
  }
}

}  // namespace
