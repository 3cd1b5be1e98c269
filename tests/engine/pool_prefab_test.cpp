/*
 * Tests object pools, and the prefabs they can be filled from, inside a running engine supplied by
 * the fixture. A pool builds objects from a JSON template or a factory, hands them out with Spawn,
 * parks them on Despawn and reuses them later. Deferred spawns wait for a step of the frame, so
 * those tests advance frames between their checks. The prefab tests follow JSON into live objects
 * and back, and the last test joins pooling with physics triggers.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/box_collider.h"
#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/json_fields.h"
#include "engine/mesh_renderer.h"
#include "engine/sphere_collider.h"
#include "engine_fixture.h"
#include "support/log_capture.h"

namespace engine {
namespace {

// The child gives the tests something below the root, so they can check that a whole hierarchy is
// recycled, not just its top object.
Json CoinPrefab() {
  return *ParseJson(R"({"name":"coin","components":[{"type":"SphereCollider","isTrigger":true,"radius":0.4}],
                        "children":[{"name":"shadow","position":[0,-0.5,0]}]})");
}

class PoolTest : public EngineTest {};

// Records the order of the lifecycle calls, and marks an OnSpawned that arrives while the object
// is still inactive.
class PoolHooks : public Component {
 public:
  std::vector<std::string> seen;
  void Awake() override { seen.push_back("Awake"); }
  void OnSpawned() override { seen.push_back(gameObject().activeInHierarchy() ? "OnSpawned" : "OnSpawned while inactive"); }
  void OnDespawned() override { seen.push_back("OnDespawned"); }
};

TEST_F(PoolTest, SpawnHooksFollowActivation) {
  ObjectPool& pool = E().pools().GetOrCreate("Enemies");
  pool.AddTemplate("monkey", [this]() -> GameObject& {
    GameObject& monkey = S().CreateObject("monkey");
    monkey.AddComponent<PoolHooks>();
    return monkey;
  });
  // The last argument defers activation, so OnSpawned does not come until the frame below has run.
  GameObject* monkey = pool.Spawn("monkey", {}, IdentityQuat(), nullptr, true);
  auto& hooks = *monkey->GetComponent<PoolHooks>();
  // This is a copy, since hooks.seen keeps growing while the expected list is built from this
  // starting point.
  const auto afterCreate = hooks.seen;  // the factory's object was awake before it was parked
  Frames(1);
  pool.Despawn(*monkey);
  // Not deferred this time, so the second OnSpawned arrives within the call and no frame is needed
  // before the check.
  pool.Spawn("monkey", {}, IdentityQuat());
  std::vector<std::string> expected = afterCreate;
  for (const char* step : {"OnSpawned", "OnDespawned", "OnSpawned"}) expected.push_back(step);
  EXPECT_EQ(hooks.seen, expected);
}

TEST_F(PoolTest, NeverHandsOutAnObjectTwiceAndReusesAfterDespawn) {
  ObjectPool& pool = E().pools().GetOrCreate("BonusItems");
  pool.AddTemplate("coin", CoinPrefab());
  pool.Preload("coin", 3);
  EXPECT_EQ(pool.IdleCount("coin"), 3u);
  std::set<GameObject*> out;
  // Five spawns against three preloaded coins: the pool has to build two more once the idle ones
  // run out.
  for (int i = 0; i < 5; ++i) {
    GameObject* coin = pool.Spawn("coin", {0, 0, float(i)}, IdentityQuat());
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(out.insert(coin).second) << "handed out twice";
    EXPECT_TRUE(coin->activeInHierarchy());
  }
  EXPECT_EQ(pool.SpawnedCount(), 5u);
  GameObject* first = *out.begin();
  // The same address is about to be reused, so a raw pointer could not tell the old life from the
  // new one. Handles can, and they must be taken before the despawn.
  const Handle<GameObject> old(first);
  const Handle<GameObject> oldChild(first->FindChild("shadow"));
  EXPECT_TRUE(pool.Despawn(*first));
  EXPECT_FALSE(first->activeInHierarchy());
  EXPECT_EQ(first->parent(), &pool.root());
  EXPECT_FALSE(pool.Despawn(*first));  // not spawned any more
  // All five coins were out and one came back, so this one is the only idle coin the pool can
  // return.
  GameObject* again = pool.Spawn("coin", {1, 2, 3}, IdentityQuat());
  EXPECT_EQ(again, first);  // recycled...
  EXPECT_FALSE(old);        // ...and the old handles know it
  EXPECT_FALSE(oldChild);
  EXPECT_NEAR(again->transform().position().z, 3.0f, 1e-6f);
  pool.DespawnAll();
  EXPECT_EQ(pool.SpawnedCount(), 0u);
  EXPECT_EQ(pool.Spawn("nothing", {}, IdentityQuat()), nullptr);
}

TEST_F(PoolTest, DeferredSpawnWaitsForTheActivationStepAndItsFilter) {
  ObjectPool& pool = E().pools().GetOrCreate("BonusItems");
  pool.AddTemplate("coin", CoinPrefab());
  float runnerZ = 0.0f;
  // Lets items through when they are less than 10 units from runnerZ, which is captured by
  // reference so that the test can move it. The near coin gives 5 * 5 = 25 and passes; the far one
  // gives 50 * 50 = 2500 and waits.
  pool.SetActivationFilter([&](const GameObject& item) {
    const float dz = item.transform().position().z - runnerZ;
    return dz * dz < 100.0f;
  });
  GameObject* nearCoin = pool.Spawn("coin", {0, 0, 5}, IdentityQuat(), nullptr, true);
  GameObject* farCoin = pool.Spawn("coin", {0, 0, 50}, IdentityQuat(), nullptr, true);
  ASSERT_TRUE(nearCoin && farCoin);
  EXPECT_TRUE(pool.IsSpawned(*nearCoin));
  EXPECT_FALSE(nearCoin->activeInHierarchy());
  EXPECT_NEAR(nearCoin->transform().position().z, 5.0f, 1e-6f);  // placed at once

  // Update sees it still inactive; it wakes at the frame's activation step.
  struct Probe : Component {
    GameObject* watched = nullptr;
    bool sawActive = false;
    void Update() override { sawActive |= watched->activeInHierarchy(); }
  };
  auto& probe = S().CreateObject("probe").AddComponent<Probe>();
  probe.watched = nearCoin;
  Frames(1);
  EXPECT_FALSE(probe.sawActive);
  EXPECT_TRUE(nearCoin->activeInHierarchy());
  EXPECT_FALSE(farCoin->activeInHierarchy());
  // A coin the filter turns down stays queued and is asked again next frame. With runnerZ at 45
  // its distance is 5, so it wakes.
  EXPECT_EQ(pool.DeferredCount(), 1u);
  runnerZ = 45.0f;
  Frames(1);
  EXPECT_TRUE(farCoin->activeInHierarchy());
  EXPECT_EQ(pool.DeferredCount(), 0u);
}

TEST_F(PoolTest, TemplateSlotsKeepTheirIndexAndEmptySlotsSpawnNothing) {
  ObjectPool& pool = E().pools().GetOrCreate("BonusItems");
  pool.AddTemplate("coin", CoinPrefab());
  pool.AddEmptyTemplate("unused");
  pool.AddTemplate("made", [this]() -> GameObject& { return S().CreateObject("made"); });
  // The empty slot still occupies index 1, which puts "made" at 2. Code that stores slot numbers
  // depends on this, also after a template is removed, as checked at the end.
  EXPECT_EQ(pool.TemplateIndex("made"), 2);
  EXPECT_EQ(pool.Spawn(std::size_t{1}, {}, IdentityQuat()), nullptr);
  GameObject* made = pool.Spawn(std::size_t{2}, {}, IdentityQuat());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "made");
  pool.Preload("coin", 2);
  EXPECT_TRUE(pool.RemoveTemplate("coin"));
  Frames(1);
  EXPECT_EQ(pool.IdleCount("coin"), 0u);
  EXPECT_EQ(pool.TemplateIndex("made"), 2);
}

class PrefabTest : public EngineTest {};

TEST_F(PrefabTest, RoundTripsReadInstantiateWrite) {
  // This text is both the input and the exact expected output. An edit must therefore keep the
  // writer's key order and number format, and spell out values that equal the defaults.
  const std::string text =
      R"({"name":"kTPStraight_a","tag":"Untagged","layer":"Default","active":true,"position":[0,0,0],"rotation":[0,0,0],"scale":[1,1,1],)"
      R"("components":[{"type":"BoxCollider","enabled":true,"isTrigger":true,"center":[0,1,0],"size":[2,2,1]},)"
      R"({"type":"MeshRenderer","enabled":true,"material":"darkforest_ground","color":[0.3,0.5,0.2,1],"mesh":{"shape":"box","size":[4,0.2,10],"offset":[0,-0.1,5]}}],)"
      R"("children":[{"name":"rock","tag":"impact_Rock","layer":"obstacleColliders","active":false,"position":[1.5,0,-2.25],"rotation":[0,90,0],"scale":[0.5,0.5,0.5],)"
      R"("components":[{"type":"SphereCollider","enabled":false,"isTrigger":true,"center":[0,0,0],"radius":0.75}],"children":[]}]})";
  const auto prefab = ParseJson(text);
  ASSERT_TRUE(prefab);
  GameObject& piece = PrefabLibrary::Instantiate(*prefab);
  EXPECT_EQ(WriteJson(PrefabLibrary::Write(piece)), text);
  GameObject* rock = piece.FindChild("rock");
  ASSERT_NE(rock, nullptr);
  EXPECT_EQ(rock->layer(), Layers::Current().NameToLayer("obstacleColliders"));
  EXPECT_EQ(rock->layer(), 10);
  EXPECT_FALSE(rock->activeInHierarchy());
  // The collider sits on an inactive child, which the search passes over unless its argument is
  // true.
  EXPECT_EQ(piece.GetComponentInChildren<SphereCollider>(), nullptr);
  EXPECT_NE(piece.GetComponentInChildren<SphereCollider>(true), nullptr);
  // A box has 6 faces with 4 vertices each, giving 24, as corners are not shared between faces.
  EXPECT_EQ(piece.GetComponent<MeshRenderer>()->mesh.VertexCount(), 24);
}

TEST_F(PrefabTest, AbsentKeysTakeDefaultsAndUnknownTypesAreSkipped) {
  LogCapture capture;
  const auto prefab = ParseJson(R"({"name":"bare","components":[{"type":"Wobbler"},{"type":"BoxCollider"}],
                                    "children":[{"name":"a","children":[{"name":"b"}]}]})");
  GameObject& bare = PrefabLibrary::Instantiate(*prefab);
  EXPECT_TRUE(capture.Contains("unknown component type 'Wobbler'"));
  EXPECT_EQ(bare.tag(), "Untagged");
  EXPECT_EQ(bare.layer(), 0);
  EXPECT_EQ(bare.transform().localScale(), Vector3(1.0f));
  // The unknown Wobbler costs only its own entry; the BoxCollider listed after it is still added.
  EXPECT_EQ(bare.components().size(), 1u);
  ASSERT_NE(bare.FindChild("a/b"), nullptr);
  EXPECT_EQ(bare.FindChild("a/c"), nullptr);
}

TEST_F(PrefabTest, LibraryCachesAndWarnsOnceForMissingPrefabs) {
  LogCapture capture;
  EXPECT_EQ(E().prefabs().Load("Prefabs/NoSuchThing"), nullptr);
  EXPECT_EQ(E().prefabs().Load("Prefabs/NoSuchThing"), nullptr);
  // Both loads fail, but only the first one logs.
  EXPECT_EQ(capture.lines.size(), 1u);
  E().prefabs().Add("Prefabs/TrackPiece", CoinPrefab());
  const Json* cached = E().prefabs().Load("Prefabs/TrackPiece");
  EXPECT_EQ(cached, E().prefabs().Load("Prefabs/TrackPiece"));
  EXPECT_NE(E().prefabs().InstantiateResource("Prefabs/TrackPiece"), nullptr);
}

// Awake sees the fields from the file and the children already built.
class FieldsAtAwake : public Component {
 public:
  // Static because Awake runs inside Instantiate, before the test has a reference to the
  // component. The -1 would remain if Awake never ran.
  static inline int seenChildren = -1;
  static inline float seenSpeed = -1;
  float speed = 0;
  // The current value serves as the default, so an absent key leaves speed unchanged.
  void ReadFields(const Json& fields) override { speed = JsonFields::Float(fields, "speed", speed); }
  void WriteFields(Json& fields) const override { fields["speed"] = JsonFields::Number(speed); }
  void Awake() override {
    seenChildren = static_cast<int>(transform().childCount());
    seenSpeed = speed;
  }
};

TEST_F(PrefabTest, RegisteredGameComponentsSeeFieldsAndChildrenAtAwake) {
  // The registered name has to match the "type" text in the JSON, or the component is skipped as
  // unknown.
  ComponentRegistry::Shared().Register<FieldsAtAwake>("FieldsAtAwake");
  const auto prefab = ParseJson(R"({"name":"x","components":[{"type":"FieldsAtAwake","speed":2.5}],"children":[{"name":"c"}]})");
  GameObject& x = PrefabLibrary::Instantiate(*prefab);
  EXPECT_EQ(FieldsAtAwake::seenChildren, 1);
  EXPECT_EQ(FieldsAtAwake::seenSpeed, 2.5f);
  // The statics are checked before this call, since an Awake on the copy would overwrite them.
  GameObject& copy = PrefabLibrary::Clone(x);
  EXPECT_EQ(copy.GetComponent<FieldsAtAwake>()->speed, 2.5f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Counts trigger callbacks, so that a missed or repeated contact shows up as a number.
class Hits : public Component {
 public:
  int enters = 0;
  int exits = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
  void OnTriggerExit(Collider&) override { ++exits; }
};

TEST_F(PoolTest, ReusedPieceUnderTheRunnerTriggersAgain) {
  GameObject& runner = S().CreateObject("runner");
  auto& hits = runner.AddComponent<Hits>();
  // The runner is registered as a contact source, and its sphere overlaps the coin's trigger
  // sphere at the origin.
  E().physics().AddContactSource(runner.AddComponent<SphereCollider>());
  ObjectPool& pool = E().pools().GetOrCreate("TrackPiece");
  pool.AddTemplate("coin", CoinPrefab());
  GameObject* coin = pool.Spawn("coin", {0, 0, 0}, IdentityQuat());
  E().Step(0.02);
  EXPECT_EQ(hits.enters, 1);
  // Returned and handed out again at the same spot between two physics steps.
  pool.Despawn(*coin);
  // Same object, same place, and no physics step in between, so neither pointer nor position
  // reveals the change. The next step must still end the old contact and begin a new one: one
  // exit, and a second enter.
  EXPECT_EQ(pool.Spawn("coin", {0, 0, 0}, IdentityQuat()), coin);
  E().Step(0.02);
  EXPECT_EQ(hits.exits, 1);
  EXPECT_EQ(hits.enters, 2);
}

}  // namespace
}  // namespace engine
