/*
 * Drives monkeys, a snap dragon and the layout spawner against a fake host, with no scene behind
 * them. The host registers itself on construction and the enemies reach it through that
 * registration, so each test that needs one creates it before its enemies. Kills and contacts come
 * back as counters and a list of drop pieces, and delayed effects appear only after the test steps
 * the enemy or the host's routines by hand. Monkey also keeps static state that outlives a single
 * test.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/random.h"
#include "track/enemy_drop.h"
#include "track/monkey.h"
#include "track/runner_routines.h"
#include "track/snap_dragon.h"
#include "track/spawn_enemy_from_piece.h"
#include "track/track_enemy.h"

namespace {

struct TestPiece : AttachmentPiece {
  TestPiece* next = nullptr;
  TestPiece* previous = nullptr;
  bool balloon = false;
  AttachmentPiece* NextTrackPiece() const override { return next; }
  AttachmentPiece* PreviousTrackPiece() const override { return previous; }
  bool IsBalloon() const override { return balloon; }
};

struct TestItem : TrackItem {
  glm::vec3 at;
  bool Exists() const override { return true; }
  bool IsActive() const override { return true; }
  glm::vec3 Position() const override { return at; }
  void SetPosition(const glm::vec3& p) override { at = p; }
};

struct TestEnemyHost : TrackEnemyHost {
  TestEnemyHost() { Register(this); }
  // Clears the registration so that a later test cannot reach a host that has been destroyed.
  ~TestEnemyHost() override { Register(nullptr); }
  AttachmentPiece* runnerPiece = nullptr;
  int difficulty = 2, balloonDifficulty = 0;
  bool tutorial = false, boost = false, poof = false;
  int kills = 0, releases = 0, poofsEnded = 0;
  std::vector<AttachmentPiece*> dropsOn;
  RunnerRoutines routines;

  AttachmentPiece* RunnerPiece() const override { return runnerPiece; }
  glm::vec3 RunnerPosition() const override { return glm::vec3(0.0f); }
  float RunSpeed() const override { return 10.0f; }
  float ModifiedMaxRunVelocity() const override { return 20.0f; }
  bool IsInvicible() const override { return false; }
  bool HasBoost() const override { return boost; }
  bool HasVelsasBubble() const override { return false; }
  bool HasPoof() const override { return poof; }
  void EndPoof() override { ++poofsEnded; }
  bool IsTutorialMode() const override { return tutorial; }
  RunnerRoutines& Routines() override { return routines; }
  int MaxTrackPieceDifficulty() const override { return difficulty; }
  int BalloonDifficulty() const override { return balloonDifficulty; }
  bool HasSpawnedGemInBalloon() const override { return true; }
  void SetHasSpawnedGemInBalloon(bool) override {}
  float DistanceTraveled() const override { return 0.0f; }
  float MinDistanceBetweenBalloons() const override { return 0.0f; }
  // Records the piece of each drop, so a test can count drops and see where they went. The caller
  // owns the returned item.
  std::unique_ptr<TrackItem> CreateItem(TrackDropKind, AttachmentPiece* piece, const glm::vec3& p, float) override {
    dropsOn.push_back(piece);
    auto item = std::make_unique<TestItem>();
    item->at = p;
    return item;
  }
  void AttachRunnerToMonkey(const glm::vec3&) override {}
  void ReleaseRunner() override { ++releases; }
  void KillRunnerByChasers() override { ++kills; }
};

// LeftOnly marks the layout, so a test can tell a chosen layout's permission from the All that
// applies when none fits.
SpList Layout(int difficulty) {
  SpList layout;
  layout.Difficulty = difficulty;
  layout.coinLanes = CoinLanePermission::LeftOnly;
  return layout;
}

TEST(ChasersEnemies, LayoutsAboveTheDifficultyAreNeverChosen) {
  TestEnemyHost host;
  TestPiece piece;
  // The fixed seed makes the random choices repeat from run to run.
  engine::GameRandom::Shared().Seed(7);
  // With the host's difficulty at 2, index 0 (difficulty 3) is out of reach, and indexes 1 and 2
  // (difficulties 0 and 2) remain. A new spawner each round carries no earlier decision, and
  // twenty rounds give a wrong pick room to show.
  for (int i = 0; i < 20; ++i) {
    SpawnEnemyFromPiece spawner;
    spawner.piece = &piece;
    spawner.SpawnPointLists = {Layout(3), Layout(0), Layout(2)};
    ASSERT_NE(spawner.Decision(), nullptr);
    EXPECT_NE(spawner.decision, 0);
  }
  // On a balloon piece the balloon's own difficulty decides.
  piece.balloon = true;
  // The track difficulty stays at 2, so a layout of difficulty 3 fits only if the balloon's 5 is
  // the limit in use.
  host.balloonDifficulty = 5;
  SpawnEnemyFromPiece spawner;
  spawner.piece = &piece;
  spawner.SpawnPointLists = {Layout(3)};
  EXPECT_EQ(spawner.CurrentCoinPermission(), CoinLanePermission::LeftOnly);
  // No layout fits: coins stay unrestricted.
  SpawnEnemyFromPiece none;
  none.piece = &piece;
  // The piece is still a balloon, so the limit is 5 and a difficulty of 9 exceeds it.
  none.SpawnPointLists = {Layout(9)};
  EXPECT_EQ(none.CurrentCoinPermission(), CoinLanePermission::All);
  EXPECT_TRUE(none.CurrentCoinArcs().empty());
}

TEST(ChasersEnemies, ASecondKillDropsNoSecondReward) {
  TestEnemyHost host;
  TestPiece a, b, c;
  a.next = &b;
  b.next = &c;
  host.runnerPiece = &a;
  Monkey monkey;
  // A chance of 1 takes luck out of the drop, so the count below can be exact.
  monkey.GemChance = 1.0f;
  monkey.BeginAttack();
  monkey.Kill();
  monkey.Kill();
  // Twenty steps of 0.05 s play one second between the second kill and the third, which covers
  // both an immediate repeat and a late one.
  for (int i = 0; i < 20; ++i) monkey.Step(0.05f);
  monkey.Kill();
  EXPECT_EQ(host.dropsOn.size(), 1u);
  // The drop lands two pieces past the runner's: from a over b to c.
  EXPECT_EQ(host.dropsOn.front(), &c);

  SnapDragon plant;
  plant.piece = &a;
  plant.GemChance = 1.0f;
  plant.Kill();
  plant.Kill();
  for (int i = 0; i < 20; ++i) plant.Step(0.05f);
  plant.Kill();
  // The total still includes the monkey's drop, so 2 means that the plant added exactly one.
  EXPECT_EQ(host.dropsOn.size(), 2u);
}

TEST(ChasersEnemies, ShootingInTheTutorialDropsNothingAndKillOneTakesTheLatest) {
  TestEnemyHost host;
  TestPiece a;
  host.runnerPiece = &a;
  host.tutorial = true;
  Monkey first, second;
  first.BeginAttack();
  second.BeginAttack();
  Monkey::KillOne();
  EXPECT_TRUE(second.IsFalling());
  EXPECT_FALSE(first.IsFalling());
  for (int i = 0; i < 20; ++i) second.Step(0.05f);
  EXPECT_TRUE(host.dropsOn.empty());
  // The list is static and the first monkey never fell, so emptying it keeps this test's monkeys
  // out of the next test.
  Monkey::allMonkeys.clear();
}

// The target moves closer as the track gets shorter: with one piece ahead it is that piece, with
// none it is the starting piece, and a null start gives null.
TEST(ChasersEnemies, DropsFallBackToTheNearestExistingPiece) {
  TestPiece a, b;
  EXPECT_EQ(EnemyDrop::DropPiece(nullptr), nullptr);
  EXPECT_EQ(EnemyDrop::DropPiece(&a), &a);
  a.next = &b;
  EXPECT_EQ(EnemyDrop::DropPiece(&a), &b);
}

TEST(ChasersEnemies, TheCarryEndsOnTheRunnerEvenWhenTheMonkeySwitchesOff) {
  TestEnemyHost host;
  Monkey monkey;
  monkey.BeginAttack();
  monkey.OnRunnerContact();
  EXPECT_TRUE(Monkey::IsCarrying);
  monkey.DisableNow();
  // The carry lives in the host's routines and not in the monkey's own step, so switching the
  // monkey off cannot strand the runner. One step of a second is enough to reach both the release
  // and the kill.
  host.routines.Step(1.0f);
  EXPECT_FALSE(Monkey::IsCarrying);
  EXPECT_EQ(host.releases, 1);
  EXPECT_EQ(host.kills, 1);
}

TEST(ChasersEnemies, APoofSavesTheRunnerFromTheMonkey) {
  TestEnemyHost host;
  host.poof = true;
  Monkey monkey;
  monkey.BeginAttack();
  monkey.OnRunnerContact();
  EXPECT_FALSE(Monkey::IsCarrying);
  // The contact uses up the poof exactly once, and no carry begins.
  EXPECT_EQ(host.poofsEnded, 1);
  Monkey::allMonkeys.clear();
}

}  // namespace
