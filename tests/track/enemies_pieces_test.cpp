/*
 * Tests enemy track pieces with real piece tables, models and the scene enemy pool. A spawner on
 * the piece's model offers layouts, one is chosen within the track difficulty, and attaching a
 * following piece builds the path, takes the enemies from the pool and lays the coins. Tests that
 * need a certain layout therefore set the decision after RefreshFromModel and before attaching the
 * next piece. Engine, random source, track world and enemy pool are shared by the process, so the
 * fixture puts them into a known state before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/engine.h"
#include "engine/collider.h"
#include "engine/mesh_renderer.h"
#include "engine/random.h"
#include "track/enemy_object.h"
#include "track/monkey.h"
#include "track/piece_enemy_spawner.h"
#include "track/piece_model_paths.h"
#include "track/runner_routines.h"
#include "track/scene_enemy_pool.h"
#include "track/track_builder.h"
#include "track/track_piece.h"
#include "track/track_piece_table.h"
#include "track/track_piece_type_definition.h"

namespace {

using engine::Vector3;

struct Host : TrackEnemyHost {
  Host() { Register(this); }
  ~Host() override { Register(nullptr); }
  // Admits layouts of difficulty 0 to 3; the difficulty test lowers it case by case.
  int difficulty = 3;
  RunnerRoutines routines;
  AttachmentPiece* RunnerPiece() const override { return nullptr; }
  glm::vec3 RunnerPosition() const override { return glm::vec3(0.0f); }
  float RunSpeed() const override { return 10.0f; }
  float ModifiedMaxRunVelocity() const override { return 20.0f; }
  bool IsInvicible() const override { return false; }
  bool HasBoost() const override { return false; }
  bool HasVelsasBubble() const override { return false; }
  bool HasPoof() const override { return false; }
  void EndPoof() override {}
  bool IsTutorialMode() const override { return false; }
  RunnerRoutines& Routines() override { return routines; }
  int MaxTrackPieceDifficulty() const override { return difficulty; }
  int BalloonDifficulty() const override { return 0; }
  bool HasSpawnedGemInBalloon() const override { return true; }
  void SetHasSpawnedGemInBalloon(bool) override {}
  float DistanceTraveled() const override { return 0.0f; }
  float MinDistanceBetweenBalloons() const override { return 0.0f; }
  // No drop yields an item here; the coin test reads the piece's BonusItems instead.
  std::unique_ptr<TrackItem> CreateItem(TrackDropKind, AttachmentPiece*, const glm::vec3&, float) override {
    return nullptr;
  }
  void AttachRunnerToMonkey(const glm::vec3&) override {}
  void ReleaseRunner() override {}
  void KillRunnerByChasers() override {}
};

class EnemyPieces : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Shared().Reset();
    engine::GameRandom::Shared().Seed(11);
    // Replaces whatever an earlier test left in the shared world. The bonus settings below must
    // follow this line, or the assignment would overwrite them.
    TrackPieceWorld::Shared() = TrackPieceWorld{};
    auto& bonus = TrackPieceWorld::Shared().bonus;
    bonus.AllowBonusItems = false;
    // With no minimum distance between runs, a piece is not refused coins because an earlier one
    // had them.
    bonus.MinDistanceBetweenCoinRuns = 0.0f;
    // A pool left registered would belong to the scene just cleared, so it is dropped before
    // Install sets one up for this scene.
    EnemyPool::Register(nullptr);
    SceneEnemyPool::Install();
    builder_ = std::make_unique<TrackBuilder>(nullptr);
    // Chosen before the piece types are filled, so the tests do not depend on which set was
    // current before.
    builder_->environmentSetOverride = 1;
    builder_->PopulatePieceTypes();
  }
  void TearDown() override {
    // The builder goes while the scene still stands. The host is a member, so it unregisters
    // itself only after TearDown has finished.
    builder_.reset();
    engine::Engine::Shared().Reset();
    EnemyPool::Register(nullptr);
  }

  // Gives null for a missing piece as well as for one without spawners, so callers need a single
  // assertion. With several spawners the first one counts.
  static PieceEnemySpawner* SpawnerOf(TrackPiece* piece) {
    if (piece == nullptr || piece->CurrentSpawners().empty()) return nullptr;
    return piece->CurrentSpawners().front();
  }

  Host host_;
  std::unique_ptr<TrackBuilder> builder_;
};

// Follows the data as the game would: table row, variation name, model path, spawner, then the
// layouts. A name that leads nowhere fails here with its path instead of during play.
TEST_F(EnemyPieces, EveryGeneratedEnemyPieceHasLayoutsWhoseNodesAndTemplatesExist) {
  auto& prefabs = engine::Engine::Shared().prefabs();
  int checked = 0;
  for (int set = 0; set <= 4; ++set) {
    const auto& table = TrackPieceTableReader::Load(TrackPieceTableReader::SetTablePath(set));
    for (const auto& row : table.rows) {
      if (!row.definition.IsEnemy) continue;
      for (const auto& [name, weight] : row.definition.Variations) {
        const std::string path = PieceModelPaths::Fill(PieceModelPaths::TemplateForTable(set), name);
        engine::GameObject* model = prefabs.InstantiateResource(path);
        ASSERT_NE(model, nullptr) << path;
        auto* spawner = model->GetComponentInChildren<PieceEnemySpawner>(true);
        ASSERT_NE(spawner, nullptr) << path;
        ASSERT_FALSE(spawner->layouts.empty()) << path;
        // The easiest layout is always there, so an enemy piece is never left empty.
        EXPECT_TRUE(std::any_of(spawner->layouts.begin(), spawner->layouts.end(),
                                [](const auto& l) { return l.Difficulty == 0; }))
            << path;
        for (const auto& layout : spawner->layouts) {
          // The two lists run in parallel: entry i of one names the spawn node and entry i of the
          // other the enemy template, so their lengths must match.
          ASSERT_EQ(layout.list.size(), layout.prefabs.size()) << path;
          for (const auto& node : layout.list) EXPECT_NE(spawner->transform().Find(node), nullptr) << path << node;
          // A negative id means that no template has this name.
          for (const auto& name : layout.prefabs) EXPECT_GE(SceneEnemyPool::TemplateId(name), 0) << path << name;
          for (const auto& node : layout.CoinSplineFull) EXPECT_NE(spawner->transform().Find(node), nullptr);
          for (const auto& node : layout.GemSpawns) EXPECT_NE(spawner->transform().Find(node), nullptr);
          // The start node is optional, so an empty name is skipped; a name that is given must
          // exist.
          if (!layout.CoinStart.empty()) {
            EXPECT_NE(spawner->transform().Find(layout.CoinStart), nullptr);
          }
        }
        EXPECT_FALSE(spawner->spawner.WaitToEnable);
        ++checked;
      }
    }
  }
  // Keeps the test from passing on nothing, since tables without enemy rows would leave the loops
  // above with no checks to make.
  EXPECT_GT(checked, 10);
}

TEST_F(EnemyPieces, EnemyTemplatesLoadWithTheirLogicMeshesAndTrigger) {
  engine::ObjectPool* pool = SceneEnemyPool::EnsureTemplates();
  ASSERT_NE(pool, nullptr);
  struct Case {
    const char* name;
    bool monkey;
    const char* tag;
  } cases[] = {{"monkey", true, "Monkey"}, {"snap_dragon", false, "impact_Crystal"}};
  for (const auto& c : cases) {
    TrackEnemy* enemy = EnemyPool::Shared()->Spawn(SceneEnemyPool::TemplateId(c.name), false);
    ASSERT_NE(enemy, nullptr) << c.name;
    // Compares the outcome of the cast with the expectation, so the snap dragon is also checked
    // for not being a monkey.
    EXPECT_EQ(dynamic_cast<Monkey*>(enemy) != nullptr, c.monkey);
    engine::GameObject* object = SceneEnemyPool::Install().ObjectOf(enemy);
    ASSERT_NE(object, nullptr);
    // This direct spawn is active at once, unlike enemies laid with a piece, which wait for
    // ActivateDeferredSpawns.
    EXPECT_TRUE(object->activeInHierarchy());
    EXPECT_EQ(object->tag(), c.tag);
    EXPECT_FALSE(object->GetComponentsInChildren<engine::MeshRenderer>().empty());
    auto* trigger = object->GetComponent<engine::Collider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    EnemyPool::Shared()->Despawn(enemy);
    // Despawning returns the enemy without destroying it, so both pointers can still be read: the
    // logic is marked as pooled and its scene object is switched off.
    EXPECT_TRUE(enemy->inPool);
    EXPECT_FALSE(object->activeSelf());
  }
}

TEST_F(EnemyPieces, TheLayoutIsChosenByTheTrackDifficulty) {
  struct Case {
    int level;
    std::set<int> allowed;
  } cases[] = {{0, {0}}, {1, {0, 1}}, {2, {0, 1, 2}}, {3, {0, 1, 2, 3}}};
  for (const auto& c : cases) {
    host_.difficulty = c.level;
    std::set<int> seen;
    // If four layouts were equally likely, forty draws would miss one of them about 4 times in
    // 100,000, and the fixed seed makes the outcome repeatable.
    for (int i = 0; i < 40; ++i) {
      TrackPiece* piece = TrackPiece::InstantiateTrackPiece(PieceType::kTPEnemyMonkey);
      PieceEnemySpawner* spawner = SpawnerOf(piece);
      ASSERT_NE(spawner, nullptr);
      spawner->RefreshFromModel();
      const SpList* layout = spawner->spawner.Decision();
      ASSERT_NE(layout, nullptr);
      // Checks the layout's own difficulty, while the set collected below checks the index that
      // was picked.
      EXPECT_LE(layout->Difficulty, c.level);
      seen.insert(spawner->spawner.decision);
      // Removed each round, so the tested pieces do not pile up in the scene.
      piece->DestroySelf();
    }
    EXPECT_EQ(seen, c.allowed) << "level " << c.level;
  }
}

TEST_F(EnemyPieces, ALaidEnemyPieceTakesItsEnemiesFromThePoolAndGivesThemBack) {
  engine::ObjectPool* pool = engine::Engine::Shared().pools().Find(SceneEnemyPool::kPoolName);
  ASSERT_NE(pool, nullptr);
  TrackPiece* root = TrackPiece::InstantiateTrackPiece(PieceType::kTPStraight);
  ASSERT_NE(root, nullptr);
  TrackPiece* monkeys = root->AttachPiece(PieceType::kTPEnemyMonkey);
  PieceEnemySpawner* spawner = SpawnerOf(monkeys);
  ASSERT_NE(spawner, nullptr);
  spawner->RefreshFromModel();
  // Overrides the random choice. It has to happen before the next piece is attached, because the
  // enemies come out at that moment.
  spawner->spawner.decision = 3;  // three monkeys
  // Nothing comes out before the piece's path is built.
  EXPECT_EQ(pool->SpawnedCount(), 0u);
  // Attaching a follower completes the path of the monkey piece, and the pool count goes from 0 to
  // 3 with it.
  TrackPiece* after = monkeys->AttachPiece(PieceType::kTPStraight);
  ASSERT_NE(after, nullptr);

  ASSERT_TRUE(spawner->spawner.spawnedObjects.has_value());
  // A copy, because removing the piece empties the spawner's list while the enemies are still
  // checked afterwards.
  const auto enemies = *spawner->spawner.spawnedObjects;
  ASSERT_EQ(enemies.size(), 3u);
  EXPECT_EQ(pool->SpawnedCount(), 3u);
  const Vector3 start = monkeys->PathLocations.front()->position();
  const Vector3 end = monkeys->PathLocations.back()->position();
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    ASSERT_NE(enemies[i], nullptr);
    EXPECT_NE(dynamic_cast<Monkey*>(enemies[i]), nullptr);
    // Placed on the spawn point, which lies on this piece wherever the piece was laid.
    EXPECT_LT(engine::Distance(enemies[i]->position, spawner->spawner.spawns[i].position), 1e-4f);
    EXPECT_GT(enemies[i]->position.z, start.z);
    EXPECT_LT(enemies[i]->position.z, end.z);
    // Activation waits for the frame's step.
    EXPECT_FALSE(enemies[i]->active);
  }
  // Does by hand what the frame's step would do; before it the enemies are placed but inactive.
  engine::Engine::Shared().pools().ActivateDeferredSpawns();
  for (TrackEnemy* enemy : enemies) {
    engine::GameObject* object = SceneEnemyPool::Install().ObjectOf(enemy);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->activeInHierarchy());
    EXPECT_TRUE(enemy->active);
    EXPECT_LT(engine::Distance(object->transform().position(), enemy->position), 1e-4f);
  }
  // The runner reaching the piece sends the monkeys in.
  TrackAttachmentHooks::RaisePieceChanged(root, monkeys);
  // The static cast is sound because the loop above has already confirmed that each enemy is a
  // Monkey.
  for (TrackEnemy* enemy : enemies) EXPECT_TRUE(static_cast<Monkey*>(enemy)->attacking);

  // Removal has to undo the spawn on both sides: the pool counts no enemy as out, and the spawner
  // lets go of pointers that the pool may hand out again.
  monkeys->RecursiveRemove();
  EXPECT_EQ(pool->SpawnedCount(), 0u);
  for (TrackEnemy* enemy : enemies) EXPECT_TRUE(enemy->inPool);
  EXPECT_FALSE(spawner->spawner.spawnedObjects.has_value());
  EXPECT_TRUE(Monkey::allMonkeys.empty() || Monkey::allMonkeys.size() <= 3u);
  // Both are static and may still point at pooled monkeys, which should not reach the next test.
  Monkey::allMonkeys.clear();
  Monkey::main = nullptr;
}

// The coin pattern expected for a layout, judged by the coins' sideways distance from the path or,
// for HopsOver, by their height.
enum class CoinShape { NoCoins, RightLane, Centre, BothSides, HopsOver };

TEST_F(EnemyPieces, CoinsKeepToWhatTheEnemyLayoutAllows) {
  struct Case {
    PieceType type;
    int layout;
    CoinShape shape;
  } cases[] = {{PieceType::kTPEnemyMonkey, 2, CoinShape::NoCoins},
               {PieceType::kTPEnemyMonkey, 1, CoinShape::RightLane},
               {PieceType::kTPEnemyMonkey, 0, CoinShape::Centre},
               {PieceType::kTPEnemyMonkey, 3, CoinShape::BothSides},
               {PieceType::kTPEnemySnapDragon, 0, CoinShape::HopsOver},
               {PieceType::kTPEnemySnapDragon, 2, CoinShape::RightLane},
               {PieceType::kTPEnemySnapDragon, 3, CoinShape::NoCoins}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << PieceTypeName(c.type) << " layout " << c.layout);
    TrackPiece* root = TrackPiece::InstantiateTrackPiece(PieceType::kTPStraight);
    TrackPiece* piece = root->AttachPiece(c.type);
    PieceEnemySpawner* spawner = SpawnerOf(piece);
    ASSERT_NE(spawner, nullptr);
    spawner->RefreshFromModel();
    // Fixed before the follower is attached, since the coins are laid along with the enemies and
    // depend on this layout.
    spawner->spawner.decision = c.layout;
    ASSERT_NE(piece->AttachPiece(PieceType::kTPStraight), nullptr);
    // The piece runs straight along z, so the x of its first path point serves for its whole
    // length.
    const float pathX = piece->GeneratedPath.front().x;
    const float ground = piece->GeneratedPath.front().y;
    // The limits start far outside any real offset, so the first coin replaces them. Without coins
    // they stay meaningless, which is why the cases that read them first assert that there are
    // some.
    float lo = 1e9f, hi = -1e9f, top = -1e9f;
    for (const auto& item : piece->BonusItems) {
      lo = std::min(lo, item.position.x - pathX);
      hi = std::max(hi, item.position.x - pathX);
      top = std::max(top, item.position.y - ground);
    }
    switch (c.shape) {
      case CoinShape::NoCoins: EXPECT_TRUE(piece->BonusItems.empty()); break;
      case CoinShape::RightLane:
        ASSERT_FALSE(piece->BonusItems.empty());
        // With the lowest and the highest offset both at 0.85, all coins must lie on one line to
        // the right of the path.
        EXPECT_NEAR(lo, 0.85f, 1e-3f);
        EXPECT_NEAR(hi, 0.85f, 1e-3f);
        break;
      case CoinShape::Centre:
        ASSERT_FALSE(piece->BonusItems.empty());
        EXPECT_NEAR(lo, 0.0f, 1e-3f);
        EXPECT_NEAR(hi, 0.0f, 1e-3f);
        break;
      case CoinShape::BothSides:
        ASSERT_FALSE(piece->BonusItems.empty());
        // Asks for at least one coin beyond 0.4 on each side; coins nearer the middle would not
        // fail it.
        EXPECT_LT(lo, -0.4f);
        EXPECT_GT(hi, 0.4f);
        break;
      case CoinShape::HopsOver:
        ASSERT_FALSE(piece->BonusItems.empty());
        // Only the highest coin is measured, at 2.5 above the start of the path give or take 0.1;
        // the sideways offsets are not checked.
        EXPECT_NEAR(top, 2.5f, 0.1f);
        break;
    }
    // Starts at the root, so the whole chain goes and the next case begins with a fresh track.
    root->RecursiveRemove();
  }
}

}  // namespace
