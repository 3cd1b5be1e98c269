/*
 * Runs the chaser pack against a fake runner and checks its following distance, hop, chatter and
 * grab. The fixture connects the host, sets the pack up and flies it in, after which each Frame
 * advances the pack by a chosen time. The pack reads the runner through ChaserHost and reports a
 * grab back by setting the dying flag. The kill itself arrives through the host's routines, which
 * the test steps separately.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "track/enemy.h"
#include "track/runner_routines.h"

namespace {

struct TestChaserHost : ChaserHost {
  bool dying = false, dead = false, hold = false;
  int deathType = 0;
  // Kept apart from position because the two have different uses: path decides where the pack
  // lands, while position sets the distance that the chatter is judged by.
  glm::vec3 path{0.0f, 0.0f, 20.0f};
  glm::vec3 position{0.0f, 0.0f, 20.0f};
  RunnerRoutines routines;
  int kills = 0;
  bool Dying() const override { return dying; }
  void SetDying(bool on) override { dying = on; }
  bool IsDead() const override { return dead; }
  int DeathType() const override { return deathType; }
  bool Hold() const override { return hold; }
  glm::vec3 CurrentPosition() const override { return path; }
  glm::vec3 Position() const override { return position; }
  glm::vec3 EulerAngles() const override { return glm::vec3(0.0f); }
  glm::vec3 Forward() const override { return glm::vec3(0.0f, 0.0f, 1.0f); }
  float CurrentSpeed() const override { return 10.0f; }
  RunnerRoutines& Routines() override { return routines; }
  void KillByChasers(float) override { ++kills; }
};

class ChasersPack : public ::testing::Test {
 protected:
  ChasersPack() {
    pack.Host = &host;
    pack.Setup();
    pack.FlyIn();
  }
  // The same step serves as both time arguments. The last argument is the follow distance, so a
  // runner at z 20 puts the pack at 20 - 7.5 = 12.5.
  void Frame(float dt = 0.05f) { pack.doUpdate(dt, dt, 1.0f, 7.5f); }

  // Declared before the pack, so it is destroyed after it; the pack holds a pointer to this host.
  TestChaserHost host;
  Enemy pack;
};

TEST_F(ChasersPack, PlacesItselfTheFollowDistanceBehindTheRunner) {
  Frame();
  EXPECT_FLOAT_EQ(pack.position.z, 12.5f);
  EXPECT_TRUE(pack.IsOverGround);
}

TEST_F(ChasersPack, DelayedHopPeaksAtTwoHalfWayAndLastsOneSecond) {
  pack.Jump(0.25f);
  // An eighth of a second is exact in binary, so the sums reach 0.25, 0.5 and 1.0 with no rounding
  // error to shift a frame.
  Frame(0.125f);
  EXPECT_FALSE(pack.IsJumping);
  Frame(0.125f);  // 0.25 s of smoothed time: the hop begins, and this frame is its first
  EXPECT_TRUE(pack.IsJumping);
  for (int i = 0; i < 3; ++i) Frame(0.125f);  // half a second into the hop
  EXPECT_NEAR(pack.position.y, 2.0f, 1e-4f);
  pack.Jump(0.0f);  // ignored while hopping
  // Four frames of the hop are done, so three more make 7 x 0.125 = 0.875 s, still in the air. The
  // eighth frame reaches 1.0 s and lands.
  for (int i = 0; i < 3; ++i) Frame(0.125f);
  EXPECT_TRUE(pack.IsJumping);
  Frame(0.125f);
  EXPECT_FALSE(pack.IsJumping);
  EXPECT_FLOAT_EQ(pack.position.y, 0.0f);
  // The next hop has the same shape.
  pack.Jump(0.0f);
  // Without a delay the hop starts in the first of these frames, so four of them reach the half
  // second.
  for (int i = 0; i < 4; ++i) Frame(0.125f);
  EXPECT_NEAR(pack.position.y, 2.0f, 1e-4f);
}

TEST_F(ChasersPack, HopCurve) {
  // Pairs of time and height. A quarter second gives 1, where a parabola with the same peak would
  // give 1.5, and times past the end stay on the ground instead of going negative.
  const float cases[][2] = {{0.0f, 0.0f}, {0.25f, 1.0f}, {0.5f, 2.0f}, {0.75f, 1.0f}, {1.0f, 0.0f}, {3.0f, 0.0f}};
  for (const auto& c : cases) EXPECT_NEAR(Enemy::HopHeight(c[0]), c[1], 1e-5f) << c[0];
}

TEST_F(ChasersPack, AHopWithoutATimeIsDropped) {
  // Neither value can ever count down to a start, so the request must leave no pending hop behind.
  pack.Jump(std::numeric_limits<float>::infinity());
  pack.Jump(std::nanf(""));
  EXPECT_FALSE(pack.JumpAfterDelay);
  EXPECT_FALSE(pack.IsJumping);
  pack.hasModels = false;
  EXPECT_FALSE(pack.LeadPosition().has_value());
}

TEST_F(ChasersPack, FollowsTheBodyExceptAfterMinesAndWheels) {
  struct Case {
    int deathType;
    bool follows;
  };
  const Case cases[] = {{0, true}, {ChaserHost::kDeathWheel, false}, {ChaserHost::kDeathMine, false},
                        {ChaserHost::kDeathMineLedge, false}, {ChaserHost::kDeathBaboon, true}};
  for (const Case& c : cases) {
    host.dead = true;
    host.deathType = c.deathType;
    EXPECT_EQ(pack.ShouldFollowPlayer(), c.follows) << c.deathType;
  }
  host.dead = false;
  // The death type is still the baboon, which the pack follows when the runner is dead, so it is
  // the dying state that stops it here.
  host.dying = true;
  EXPECT_FALSE(pack.ShouldFollowPlayer());
}

TEST_F(ChasersPack, ChatterFadesWithDistanceAndStopsBeyondNine) {
  pack.rootXformOffset = glm::vec3(0.0f);
  host.path = glm::vec3(0.0f, 0.0f, 7.5f);  // the pack lands at the origin
  // With the pack at the origin, z is the distance itself: 5 is within hearing, and 9.5 below is
  // past the limit.
  host.position = glm::vec3(0.0f, 0.0f, 5.0f);
  Frame();
  EXPECT_TRUE(pack.chatterPlaying);
  EXPECT_NEAR(pack.chatterVolume, 0.24f, 1e-5f);
  host.position = glm::vec3(0.0f, 0.0f, 9.5f);
  Frame();
  EXPECT_FALSE(pack.chatterPlaying);
}

TEST_F(ChasersPack, TheGrabEndsInTheKillEvenWhenThePackIsSwitchedOff) {
  pack.isAttacking = true;
  Frame();
  EXPECT_TRUE(pack.isGrabbing);
  EXPECT_TRUE(host.dying);
  pack.enabled = false;  // the death sequence turns the pack off
  // Three seconds of routine time pass without another Frame, so the kill cannot come from the
  // pack's own update.
  for (int i = 0; i < 60; ++i) host.routines.Step(0.05f);
  EXPECT_EQ(host.kills, 1);
  EXPECT_TRUE(pack.isKilling);
  EXPECT_FALSE(pack.isAttacking);
}

}  // namespace
