/*
 * Checks how scenery and obstacle models react to the runner. PropModels generates a model by
 * name, looks up a component inside it and then feeds it events by hand: piece changes through
 * Enter, contacts through OnTriggerEnter, kills, and time through Frames and Seconds. Its helpers
 * share one model pointer, which must be set before Reuse is called, and one collider that stands
 * for the runner. PlacedProps lets a TrackBuilder's tables lay the pieces instead. Several tests
 * switch a model off and on again to check that a reused piece starts afresh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/animation.h"
#include "engine/box_collider.h"
#include "engine/collider.h"
#include "engine/mesh_renderer.h"
#include "engine/transform.h"
#include "props/props_fixture.h"
#include "track/animated_tile.h"
#include "track/balloon_entrance.h"
#include "track/balloon_pre_piece.h"
#include "track/trigger_balloon_animation.h"
#include "track/catacomb_jun_anim.h"
#include "track/fh_cliff_collapse.h"
#include "track/fh_tree_collapse.h"
#include "track/generic_animated_attatchment.h"
#include "track/obstacle_material_switcher.h"
#include "track/prop_monkey.h"
#include "track/track_builder.h"
#include "track/track_piece.h"

namespace props_test {
namespace {

// What the props do with a generated model of each kind.
class PropModels : public PropsTest {
 protected:
  // The base set-up runs first because the collider goes on the runner it provides. Passing this
  // collider to OnTriggerEnter is how the tests play the runner's contact.
  void SetUp() override {
    PropsTest::SetUp();
    runnerCollider = &runner->AddComponent<engine::BoxCollider>();
  }
  // A missing component is reported with EXPECT, so the test goes on and the caller gets null. A
  // null model ends the same way, without being dereferenced.
  template <typename T>
  T* Find(engine::GameObject* model) {
    T* found = model != nullptr ? model->GetComponentInChildren<T>(true) : nullptr;
    EXPECT_NE(found, nullptr);
    return found;
  }
  // The obstacle of an animated gauntlet, on the fourth piece of the row.
  GenericAnimatedAttatchment* Obstacle(const std::string& variation = "qix_fh_animated_gauntlet1_a") {
    // Kept in the member, so that Reuse, the kill messages and the clean-up act on the same model
    // the obstacle was found in.
    model = Model(1, variation);
    GenericAnimatedAttatchment* obstacle = Find<GenericAnimatedAttatchment>(model);
    // The piece is set by hand because no track lays this model. The numbers given to Enter are
    // measured against this index: entering piece 2 leaves two pieces to go.
    obstacle->piece = &pieces[4];
    // Frames are stepped after the piece is assigned, so whatever the obstacle does in them
    // already finds it.
    Frames(2);
    return obstacle;
  }
  // Reads the visible flag of the renderer on the animated root, not whether the object is active.
  // A root without a renderer counts as not shown, but the path itself has to exist.
  static bool Shown(const engine::Component& c) {
    const auto* renderer = c.transform().Find("anim_parent/anim_root")->gameObject().GetComponent<engine::MeshRenderer>();
    return renderer != nullptr && renderer->visible;
  }
  // Looks at the component's own object. A missing collider counts as off, so a true result proves
  // both that it exists and that it is enabled, while a false one does not tell the two cases
  // apart.
  static bool ColliderOn(const engine::Component& c) {
    const auto* collider = c.gameObject().GetComponent<engine::Collider>();
    return collider != nullptr && collider->enabled();
  }
  // The height is local to the parent, so the expected numbers do not depend on where the model
  // stands in the world.
  static float Height(const engine::Component& c, const char* path) { return c.transform().Find(path)->localPosition().y; }
  // Back to the pool and out again, as a reused piece's model.
  void Reuse() {
    // The object and its components survive the switch, so pointers found before a reuse stay good
    // afterwards.
    model->SetActive(false);
    model->SetActive(true);
    Frames(2);
  }

  // Set by Obstacle or directly by a test; Reuse dereferences it without a check.
  engine::GameObject* model = nullptr;
  engine::Collider* runnerCollider = nullptr;
};

// Every row builds a new obstacle on piece 4. Entering piece 1 leaves three pieces to go and it
// sleeps on; entering piece 2 leaves two and wakes it.
TEST_F(PropModels, AnObstacleComesAliveFromTwoPiecesAwayAndSpringsIntoPlace) {
  struct Case {
    int from, to;
    bool alive;
  } cases[] = {
      {0, 1, false},  // three pieces before its own: too early
      {1, 2, true},   // two before
      {2, 3, true},   // one before: a runner set down close ahead still sees it come up
      {3, 4, true},   // its own piece
  };
  for (const auto& c : cases) {
    GenericAnimatedAttatchment* obstacle = Obstacle();
    EXPECT_FALSE(Shown(*obstacle));
    EXPECT_TRUE(ColliderOn(*obstacle)) << "the collider stands where the obstacle ends up";
    EXPECT_NEAR(Height(*obstacle, "anim_parent/anim_root"), -2.6f, 1e-3f) << "waiting under the ground";
    Enter(c.from, c.to);
    EXPECT_EQ(obstacle->IsAlive(), c.alive) << c.from << "->" << c.to;
    EXPECT_EQ(Shown(*obstacle), c.alive);
    if (c.alive) {
      // Six frames in, the root must lie strictly between its start at -2.6 and its rest at 0,
      // which shows that it rises over time and does not jump into place.
      Frames(6);
      const float rising = Height(*obstacle, "anim_parent/anim_root");
      EXPECT_GT(rising, -2.5f);
      EXPECT_LT(rising, -0.05f);
      Seconds(1.0);
      EXPECT_NEAR(Height(*obstacle, "anim_parent/anim_root"), 0.0f, 0.1f) << "in place, idling";
    }
    // Destroyed at once, so that no obstacle from an earlier row is left to react to the next
    // row's Enter.
    engine::Engine::Shared().scene().DestroyImmediate(*model);
  }
}

// With UseTriggers set, nearness no longer counts: the same Enter(1, 2) that wakes an ordinary
// obstacle leaves this one asleep, and contact takes its place.
TEST_F(PropModels, ATriggeredObstacleWaitsForTheRunnersColliderOnly) {
  GenericAnimatedAttatchment* obstacle = Obstacle();
  obstacle->UseTriggers = true;
  Enter(1, 2);
  EXPECT_FALSE(obstacle->IsAlive());
  // A collider on an object unrelated to the runner. Its contact must be ignored, or other things
  // on the track could set the obstacle off.
  auto& stranger = engine::Engine::Shared().scene().CreateObject("coin").AddComponent<engine::BoxCollider>();
  obstacle->OnTriggerEnter(stranger);
  EXPECT_FALSE(obstacle->IsAlive());
  obstacle->OnTriggerEnter(*runnerCollider);
  EXPECT_TRUE(obstacle->IsAlive());
}

// Follows one obstacle through death, reward and reuse. The test adds gems and mega coins together
// because it fixes the number of rewards, one, and not their kind.
TEST_F(PropModels, AKilledObstacleFallsDropsOneRewardAndIsWholeAgainWhenItsPieceIsReused) {
  GenericAnimatedAttatchment* obstacle = Obstacle();
  Enter(1, 2);
  Seconds(1.0);
  // Sent to the model by message name, so it has to reach the obstacle below the root without a
  // pointer to it.
  model->BroadcastMessage("Kill");
  model->BroadcastMessage("Kill");  // the wand sweeps on: a second shot finds it dead
  EXPECT_TRUE(obstacle->IsDead());
  EXPECT_FALSE(ColliderOn(*obstacle));
  Seconds(0.05);
  EXPECT_EQ(host.gems + host.megaCoins, 0) << "the reward follows a tenth of a second later";
  Seconds(1.0);
  EXPECT_EQ(host.gems + host.megaCoins, 1);
  EXPECT_GT(obstacle->transform().Find("anim_parent/anim_root")->localEulerAngles().x, 60.0f) << "tipped over";
  // A third kill, this time after the reward has been paid, must not pay another.
  model->BroadcastMessage("Kill");
  Seconds(0.5);
  EXPECT_EQ(host.gems + host.megaCoins, 1);

  // Reuse has to undo the death piece by piece: the dead flag, the collider and the position of
  // anim_parent. The obstacle is hidden again because it must wait for the runner once more.
  Reuse();
  EXPECT_FALSE(obstacle->IsDead());
  EXPECT_TRUE(ColliderOn(*obstacle));
  EXPECT_FALSE(Shown(*obstacle));
  EXPECT_NEAR(obstacle->transform().Find("anim_parent")->localPosition().y, 0.0f, 1e-4f);
}

// Pieces 2 and 4 would both wake a living obstacle, so entering them after the kill shows that
// death outlasts more than one wake-up.
TEST_F(PropModels, AnObstacleShotDownBeforeItCameUpStaysDown) {
  GenericAnimatedAttatchment* obstacle = Obstacle();
  obstacle->Kill();
  Enter(1, 2);
  Enter(3, 4);
  EXPECT_FALSE(obstacle->IsAlive());
  EXPECT_FALSE(Shown(*obstacle));
}

// What a kill does to the collider depends on how long ago the tile started. Without a start, or
// 0.3 s after one, the collider goes off; 0.6 s after one it stays. The rows lie on both sides of
// half a second and do not pin the exact limit.
TEST_F(PropModels, AKillTakesTheColliderDownUnlessItsTileStartedHalfASecondAgo) {
  struct Case {
    bool tileStarted;
    double secondsAgo;
    bool colliderStays;
  } cases[] = {{false, 0.0, false}, {true, 0.3, false}, {true, 0.6, true}};
  for (const auto& c : cases) {
    GenericAnimatedAttatchment* obstacle = Obstacle("qix_fh_animated_left_ledge_a");
    AnimatedTile* tile = Find<AnimatedTile>(model);
    if (c.tileStarted) tile->Trigger();
    Seconds(c.secondsAgo);
    obstacle->Kill();
    EXPECT_EQ(ColliderOn(*obstacle), c.colliderStays) << c.secondsAgo;
    engine::Engine::Shared().scene().DestroyImmediate(*model);
  }
}

// A second contact 0.3 s after the first must leave TimeTriggered unchanged; the tile can start
// again once the model has been reused.
TEST_F(PropModels, ATileAnimatesOncePerPlacementAtTheRunSpeed) {
  Obstacle("qix_fh_animated_left_ledge_a");
  AnimatedTile* tile = Find<AnimatedTile>(model);
  auto* player = tile->gameObject().GetComponent<engine::Animation>();
  EXPECT_FALSE(tile->DidAnimate());
  EXPECT_NEAR(Height(*tile, "slab"), 0.0f, 1e-4f);
  tile->OnTriggerEnter(*runnerCollider);
  ASSERT_TRUE(tile->DidAnimate());
  EXPECT_FLOAT_EQ(player->GetState("tilefall")->speed, 2.0f) << "run speed 20 / 10";
  // Remembered for the comparison below: a restart would move this time forward.
  const float first = tile->TimeTriggered;
  Seconds(0.3);
  tile->OnTriggerEnter(*runnerCollider);
  EXPECT_FLOAT_EQ(tile->TimeTriggered, first);
  // This brings the time since the start to 1.3 s, which at double speed is 2.6 s of the clip.
  Seconds(1.0);
  EXPECT_LT(Height(*tile, "slab"), -5.0f) << "the tile fell away";

  Reuse();
  EXPECT_FALSE(tile->DidAnimate());
  EXPECT_NEAR(Height(*tile, "slab"), 0.0f, 1e-4f) << "back in its place";
  tile->OnTriggerEnter(*runnerCollider);
  EXPECT_TRUE(tile->DidAnimate());
}

// The kill is called on the obstacle alone, yet a later contact must not start the tile in the
// same model.
TEST_F(PropModels, ATileOfAShotDownObstacleStaysStill) {
  GenericAnimatedAttatchment* obstacle = Obstacle("qix_fh_animated_left_ledge_a");
  AnimatedTile* tile = Find<AnimatedTile>(model);
  obstacle->Kill();
  tile->OnTriggerEnter(*runnerCollider);
  EXPECT_FALSE(tile->DidAnimate());
}

// Takes 3000 draws from one junction, resetting it after each. A chance of one third gives about
// 1000 per outcome, and the tolerance of 0.04 allows 120 either way. The standard deviation is
// about 26, so a fair draw stays far inside that band.
TEST_F(PropModels, TheCatacombJunctionBlocksEachExitAThirdOfTheTime) {
  model = Model(4, "qix_cv_forest_junction_a");
  CatacombJunAnim* junction = Find<CatacombJunAnim>(model);
  Frames(1);
  engine::Transform* left = junction->transform().Find("block_left");
  engine::Transform* right = junction->transform().Find("block_right");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  std::map<CatacombJunAnim::Outcome, int> seen;
  constexpr int kDraws = 3000;
  for (int i = 0; i < kDraws; ++i) {
    // Both blocks must be off before the contact. From the second round on, this also proves that
    // the reset at the end of the loop cleared the last gate.
    EXPECT_FALSE(left->gameObject().activeSelf());
    EXPECT_FALSE(right->gameObject().activeSelf());
    junction->OnTriggerEnter(*runnerCollider);
    const CatacombJunAnim::Outcome outcome = junction->Result();
    junction->OnTriggerEnter(*runnerCollider);
    EXPECT_EQ(junction->Result(), outcome) << "drawn once per placement";
    EXPECT_EQ(left->gameObject().activeSelf(), outcome == CatacombJunAnim::Outcome::BlockLeft);
    EXPECT_EQ(right->gameObject().activeSelf(), outcome == CatacombJunAnim::Outcome::BlockRight);
    ++seen[outcome];
    // No frame is stepped between these calls and the checks at the top of the loop, so the reset
    // has to happen in the switch itself and cannot wait for an update.
    model->SetActive(false);
    model->SetActive(true);
  }
  for (auto outcome : {CatacombJunAnim::Outcome::BlockLeft, CatacombJunAnim::Outcome::BlockRight, CatacombJunAnim::Outcome::Open})
    EXPECT_NEAR(seen[outcome] / static_cast<double>(kDraws), 1.0 / 3.0, 0.04);

  // The last pass of the loop reset the junction, so DidAnimate starts out false here, and the
  // contact during a boost must leave it so.
  host.boost = true;
  junction->OnTriggerEnter(*runnerCollider);
  EXPECT_FALSE(junction->DidAnimate()) << "a boosting runner leaves the junction open";
  EXPECT_FALSE(left->gameObject().activeSelf() || right->gameObject().activeSelf());
}

TEST_F(PropModels, AGateDropsAcrossTheExitItBlocks) {
  model = Model(4, "qix_cv_forest_junction_a");
  CatacombJunAnim* junction = Find<CatacombJunAnim>(model);
  Frames(1);
  // The draw is random, so the junction is reset and touched until it blocks the left exit, about
  // three rounds on average. The condition is read before the first contact, so the test relies on
  // Result not being BlockLeft at the start.
  while (junction->Result() != CatacombJunAnim::Outcome::BlockLeft) {
    model->SetActive(false);
    model->SetActive(true);
    junction->OnTriggerEnter(*runnerCollider);
  }
  // No time has passed since the contact, so the gate must already be posed at the top of its
  // drop.
  EXPECT_GT(Height(*junction, "block_left/gate"), 4.0f) << "still raised as it starts";
  Seconds(0.5);
  EXPECT_NEAR(Height(*junction, "block_left/gate"), 0.0f, 1e-3f);
  const auto* block = junction->transform().Find("block_left")->gameObject().GetComponent<engine::Collider>();
  ASSERT_NE(block, nullptr);
  // The block takes effect if its collider is enabled and its object and parents are active, so
  // both are checked.
  EXPECT_TRUE(block->enabled() && block->gameObject().activeInHierarchy());
  EXPECT_EQ(block->gameObject().tag(), "impact_Rock");
}

// The two props start differently: the tree falls when the runner touches it, the cliff when the
// runner enters a piece close enough to its own.
TEST_F(PropModels, TreesAndCliffsStandStillUntilStartedThenCollapseAtTheRunSpeed) {
  // At run speed 20 a cliff plays at 20 / 14, a tree at 20 / 10.
  model = Model(1, "qix_fh_forest_straight_a");
  FHTreeCollapse* tree = Find<FHTreeCollapse>(model);
  auto* treeClip = tree->gameObject().GetComponent<engine::Animation>();
  EXPECT_FALSE(treeClip->isPlaying());
  EXPECT_NEAR(tree->transform().Find("trunk")->localEulerAngles().z, 0.0f, 1e-3f);
  tree->OnTriggerEnter(*runnerCollider);
  EXPECT_FLOAT_EQ(treeClip->GetState("treefall")->speed, 2.0f);
  Seconds(1.0);
  EXPECT_GT(std::fabs(tree->transform().Find("trunk")->localEulerAngles().z), 60.0f) << "toppled";

  engine::GameObject* cliffModel = Model(3, "qix_amb_groves_easy_collapse_left_ledge_a");
  FHCliffCollapse* cliff = Find<FHCliffCollapse>(cliffModel);
  // With the cliff on piece 2, entering piece 0 leaves two pieces to go and nothing happens;
  // entering piece 1 leaves one and it collapses. An animated obstacle would already have come up
  // at two.
  cliff->piece = &pieces[2];
  auto* cliffClip = cliff->gameObject().GetComponent<engine::Animation>();
  EXPECT_NEAR(cliff->transform().Find("rock")->localPosition().y, 0.0f, 1e-4f);
  Enter(5, 0);
  EXPECT_FALSE(cliff->Collapsed()) << "two pieces before is too early";
  Enter(0, 1);
  ASSERT_TRUE(cliff->Collapsed());
  EXPECT_NEAR(cliffClip->GetState("collapse")->speed, 20.0f / 14.0f, 1e-4f);
  Seconds(1.5);
  EXPECT_LT(cliff->transform().Find("rock")->localPosition().y, -5.0f);
}

// Two copies of the same model must play the same loop at the same speed from different points,
// otherwise neighbouring monkeys would move as one.
TEST_F(PropModels, SceneryMonkeysLoopOutOfStep) {
  engine::GameObject* first = Model(3, "qix_amb_groves_easy_collapse_left_ledge_a");
  engine::GameObject* second = Model(3, "qix_amb_groves_easy_collapse_left_ledge_a");
  auto* a = Find<PropMonkey>(first)->gameObject().GetComponent<engine::Animation>();
  auto* b = Find<PropMonkey>(second)->gameObject().GetComponent<engine::Animation>();
  ASSERT_TRUE(a->IsPlaying("monkeyidle") && b->IsPlaying("monkeyidle"));
  EXPECT_FLOAT_EQ(a->GetState("monkeyidle")->speed, 2.0f);
  // The phase must lie within a single pass of the loop, from 0 up to but not including 1.
  for (const auto* player : {a, b}) {
    EXPECT_GE(player->NormalizedTime("monkeyidle"), 0.0f);
    EXPECT_LT(player->NormalizedTime("monkeyidle"), 1.0f);
  }
  EXPECT_NE(a->NormalizedTime("monkeyidle"), b->NormalizedTime("monkeyidle"));
  Seconds(5.0);
  EXPECT_TRUE(a->IsPlaying("monkeyidle")) << "the loop goes on";
}

// Takes three props in turn. The first balloon is shown and hidden by direct calls, the second
// follows piece changes, and the third holds its clip until the runner touches it.
TEST_F(PropModels, TheBalloonPropsWaitRiseSwayAndHide) {
  engine::GameObject* pre = Model(1, "qix_fh_pre_balloon_a");
  BalloonPrePiece* prePiece = Find<BalloonPrePiece>(pre);
  EXPECT_TRUE(prePiece->BalloonShown());
  prePiece->HideBalloon();
  EXPECT_FALSE(prePiece->BalloonShown());
  prePiece->ShowBalloon();
  EXPECT_TRUE(prePiece->BalloonShown());

  // The entrance's balloon rises once as the runner comes within six pieces and is gone once
  // the runner is past it; a reused entrance has it back.
  model = Model(9, "qix_bc_entrance_a");
  BalloonEntrance* entrance = Find<BalloonEntrance>(model);
  entrance->piece = &pieces[5];
  auto* rise = entrance->gameObject().GetComponent<engine::Animation>();
  // The hook is raised directly with the same piece twice, so the entrance learns that the runner
  // is on piece 4 without a move from another piece.
  TrackAttachmentHooks::RaisePieceChanged(&pieces[4], &pieces[4]);
  EXPECT_TRUE(entrance->played) << "one piece before";
  EXPECT_TRUE(rise->IsPlaying("balloonready"));
  // A lambda, because the flag is read anew after the runner has passed and again after the reuse.
  const auto shown = [&] { return entrance->transform().Find("balloon")->gameObject().GetComponent<engine::MeshRenderer>()->visible; };
  Enter(5, 0);
  EXPECT_FALSE(shown()) << "the runner entered the piece after it";
  Reuse();
  EXPECT_TRUE(shown());
  EXPECT_FALSE(entrance->played);

  engine::GameObject* junction = Model(1, "qix_fh_balloon_junction_a");
  TriggerBalloonAnimation* sway = Find<TriggerBalloonAnimation>(junction);
  auto* swayClip = sway->gameObject().GetComponent<engine::Animation>();
  // The clip is held by a speed of 0, so half a second must not move its time. The contact then
  // raises the speed to 20 / 10.
  Seconds(0.5);
  EXPECT_FLOAT_EQ(swayClip->GetState("balloonanim")->speed, 0.0f) << "waiting at its start";
  EXPECT_NEAR(swayClip->NormalizedTime("balloonanim"), 0.0f, 1e-4f);
  sway->OnTriggerEnter(*runnerCollider);
  EXPECT_FLOAT_EQ(swayClip->GetState("balloonanim")->speed, 2.0f);
  Seconds(0.5);
  EXPECT_GT(swayClip->NormalizedTime("balloonanim"), 0.0f);
}

// The look depends on the camera distance relative to AlphaCullDistance. With 80, an obstacle 30
// away is solid but one 76 away still fades, so the change comes short of the cull distance
// itself. With 5 or 4, it fades even at distance 0.
TEST_F(PropModels, AnObstacleTurnsSolidByItsOwnDistanceFromTheCamera) {
  auto& world = TrackPieceWorld::Shared();
  // The two sets get different names, so the renderer's material tells which set it was taken
  // from.
  world.TrackMaterials.Opaque = "solid";
  world.TrackFadeMaterials.Opaque = "fading";
  struct Case {
    float cullDistance, cameraDistance;
    const char* material;
  } cases[] = {{80.0f, 30.0f, "solid"}, {80.0f, 76.0f, "fading"}, {80.0f, 200.0f, "fading"}, {5.0f, 0.0f, "fading"},
               {4.0f, 0.0f, "fading"}};
  model = Model(1, "qix_fh_jump_over_a");
  auto* switcher = Find<ObstacleMaterialSwitcher>(model);
  const auto* look = switcher->gameObject().GetComponentInChildren<engine::MeshRenderer>(true);
  ASSERT_NE(look, nullptr);
  for (const auto& c : cases) {
    world.AlphaCullDistance = c.cullDistance;
    // The camera is moved straight back along z from the obstacle, so the length of the offset is
    // exactly the row's distance.
    world.cameraPosition = switcher->transform().position() + engine::Vector3(0, 0, -c.cameraDistance);
    // The switcher has to pick up the new cull distance and camera position within a single frame.
    Frames(1);
    EXPECT_EQ(look->material, c.material) << c.cullDistance << " " << c.cameraDistance;
  }
}

// Pieces laid by the track itself, from the builder's tables.
class PlacedProps : public PropsTest {
 protected:
  void SetUp() override {
    PropsTest::SetUp();
    TrackPieceWorld::Shared().bonus.AllowBonusItems = false;
    // Made after the base set-up and released before the base tear-down, so the builder lives
    // entirely within the base fixture's lifetime.
    builder = std::make_unique<TrackBuilder>(nullptr);
    // Set before PopulatePieceTypes, so that the override is in place when the tables are filled.
    builder->environmentSetOverride = 1;
    builder->PopulatePieceTypes();
  }
  void TearDown() override {
    builder.reset();
    PropsTest::TearDown();
  }
  std::unique_ptr<TrackBuilder> builder;
};

// A bare generated model shows its balloon, as the balloon props test expects, so it is the laying
// of the piece that must hide it.
TEST_F(PlacedProps, APreBalloonPieceIsLaidWithItsBalloonHidden) {
  TrackPiece* root = TrackPiece::InstantiateTrackPiece(PieceType::kTPStraight);
  ASSERT_NE(root, nullptr);
  TrackPiece* pre = root->AttachPiece(PieceType::kTPPreBalloon);
  ASSERT_NE(pre, nullptr);
  auto* balloon = pre->gameObject().GetComponentInChildren<BalloonPrePiece>(true);
  ASSERT_NE(balloon, nullptr);
  // Checked before any frame is stepped, so the balloon has to be hidden as part of the attaching.
  // The link back to its piece is given one frame.
  EXPECT_FALSE(balloon->BalloonShown());
  Frames(1);
  EXPECT_EQ(balloon->tp, pre);
}

}  // namespace
}  // namespace props_test
