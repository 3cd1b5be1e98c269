/*
 * Steps the shared engine frame by frame and checks which component hooks run, how often and in
 * what order, along with object lifetime, trigger contacts and raycasts. Recorder components write
 * their hooks as text lines through Note into the log of the running test, and the tests compare
 * that log with the expected lines. Creating objects already writes lines, so many tests clear the
 * log just before the frames they measure. The engine is shared between tests and is reset around
 * each of them by the base fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/box_collider.h"
#include "engine/engine.h"
#include "engine/event.h"
#include "engine/sphere_collider.h"
#include "engine_fixture.h"

namespace engine {
namespace {

// Points at the log of the running test without owning it. While it is null, Note drops its lines.
std::vector<std::string>* g_log = nullptr;
void Note(std::string line) {
  if (g_log) g_log->push_back(std::move(line));
}

// Writes every hook it receives into the shared log, prefixed with its label.
class Recorder : public Component {
 public:
  // Awake and OnEnable can run inside AddComponent, before the caller has set a label, and then
  // they are logged as "r.Awake" and "r.OnEnable".
  std::string label = "r";
  void Awake() override { Note(label + ".Awake"); }
  void OnEnable() override { Note(label + ".OnEnable"); }
  void OnDisable() override { Note(label + ".OnDisable"); }
  void Start() override {
    Note(label + ".Start");
    if (startRoutine) StartCoroutine(Run());
  }
  void Update() override { Note(label + ".Update"); }
  void LateUpdate() override { Note(label + ".LateUpdate"); }
  void FixedUpdate() override { Note(label + ".FixedUpdate"); }
  void OnDestroy() override { Note(label + ".OnDestroy"); }
  void OnTriggerEnter(Collider& other) override { Note(label + ".Enter:" + other.gameObject().name()); }
  void OnTriggerExit(Collider& other) override { Note(label + ".Exit:" + other.gameObject().name()); }

  // Never ends by itself: it writes one line, then gives up control until the next frame. The
  // first line is written within StartCoroutine, so it directly follows the Start line.
  Routine Run() {
    for (;;) {
      Note(label + ".Routine");
      co_await NextFrame();
    }
  }
  // Read only in Start, so it has to be set before the object's first frame.
  bool startRoutine = false;
};

class FrameLoopTest : public EngineTest {
 protected:
  void SetUp() override {
    // The engine is reset before the log is attached, so nothing left from earlier can write into
    // it.
    EngineTest::SetUp();
    g_log = &log;
  }
  void TearDown() override {
    // The reset comes first, while the log still exists, so hooks raised by the clean-up have
    // somewhere to write. The pointer is cleared afterwards because the log dies with the fixture.
    EngineTest::TearDown();
    g_log = nullptr;
  }
  // The scene owns the object, so the returned reference is valid only until that object is
  // destroyed.
  Recorder& Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject& object = S().CreateObject(name, parent);
    auto& recorder = object.AddComponent<Recorder>();
    recorder.label = name;
    return recorder;
  }
  std::vector<std::string> log;
};

TEST_F(FrameLoopTest, HooksRunInTheDocumentedOrder) {
  Recorder& a = Make("a");
  a.startRoutine = true;
  a.RegisterMethod("Ping", [] { Note("a.Invoke"); });
  Make("b");
  a.Invoke("Ping", 0.0f);
  E().AddInputHook([] { Note("input"); });
  log.clear();  // Awake/OnEnable ran at creation: the labels were not set yet
  // 0.02 s is exactly one fixed step, so FixedUpdate appears once per component. Start runs for
  // both components before it, and the zero-delay Invoke fires after the Updates of the same
  // frame.
  E().Step(0.02);
  const std::vector<std::string> expected = {
      "input",    "a.Start",  "a.Routine", "b.Start",      "a.FixedUpdate", "b.FixedUpdate",
      "a.Update", "b.Update", "a.Invoke",  "a.LateUpdate", "b.LateUpdate"};
  EXPECT_EQ(log, expected);
  log.clear();
  E().Step(0.02);
  // Start and the Invoke are spent after the first frame. The coroutine, which first ran inside
  // Start, now resumes between the Updates and the LateUpdates.
  const std::vector<std::string> second = {"input",    "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                           "b.Update", "a.Routine",     "a.LateUpdate",  "b.LateUpdate"};
  EXPECT_EQ(log, second);
  EXPECT_EQ(E().time().frameCount(), 2);
}

TEST_F(FrameLoopTest, FixedStepsFollowScaledTimeAndAccumulate) {
  Make("f");
  log.clear();
  E().Step(0.05);  // 2 fixed steps, 0.01 carried over
  E().Step(0.01);  // reaches 0.06: 3rd step
  int fixed = 0;
  for (const auto& line : log) fixed += line == "f.FixedUpdate";
  EXPECT_EQ(fixed, 3);
  // Fixed steps are fed by scaled time, so a scale of 0 stops them. Scaled time stays at 0.06
  // while unscaled time gains five frames of 1/60 s, reaching about 0.143.
  E().time().SetTimeScale(0.0f);
  log.clear();
  Frames(5);
  EXPECT_EQ(std::count(log.begin(), log.end(), "f.FixedUpdate"), 0);
  EXPECT_NEAR(E().time().unscaledTime(), 0.06 + 5.0 / 60.0, 1e-5);
  EXPECT_NEAR(E().time().time(), 0.06, 1e-6);
}

// A game stepped at its own frame time locks the fixed steps to its frames: one a frame,
// whatever the frame's length, none while time stands still.
TEST_F(FrameLoopTest, FixedStepsLockedToFramesRunOnceAFrame) {
  Make("f");
  E().time().SetFixedStepPerFrame(true);
  log.clear();
  struct Case {
    double delta;
    float scale;
    int fixedSteps;
  };
  // The lengths lie on both sides of the usual 0.02 s step. Time stands still in the last two
  // cases, once through the scale and once through the frame length.
  const Case cases[] = {{1.0 / 60.0, 1.0f, 1}, {0.05, 1.0f, 1}, {0.001, 1.0f, 1},
                        {1.0 / 60.0, 0.5f, 1}, {1.0 / 60.0, 0.0f, 0}, {0.0, 1.0f, 0}};
  for (const Case& c : cases) {
    // One frame would not tell locking from accumulating. Over 100 frames of 1/60 s, accumulated
    // 0.02 s steps would come to 83 instead of 100.
    for (int frame = 0; frame < 100; ++frame) {
      E().time().SetTimeScale(c.scale);
      log.clear();
      E().Step(c.delta);
      EXPECT_EQ(std::count(log.begin(), log.end(), "f.FixedUpdate"), c.fixedSteps)
          << "delta " << c.delta << " scale " << c.scale << " frame " << frame;
    }
  }
  // Inside the locked step the fixed step is the frame's scaled time.
  struct StepClock : Component {
    // No real step has a negative length, so a FixedUpdate that never ran cannot pass for a
    // result.
    float seen = -1.0f;
    void FixedUpdate() override { seen = Time::Current().deltaTime(); }
  };
  auto& clock = S().CreateObject("clock").AddComponent<StepClock>();
  E().time().SetTimeScale(0.5f);
  E().Step(0.04);
  EXPECT_FLOAT_EQ(clock.seen, 0.02f);
}

// The frame's hooks run in their phases: with the input, before the components' Update and
// before their LateUpdate; a removed hook runs no more.
TEST_F(FrameLoopTest, FrameHooksRunInTheirPhases) {
  Make("a");
  // Without the lock a first frame of 1/60 s would be shorter than a fixed step, and the expected
  // FixedUpdate line would not appear.
  E().time().SetFixedStepPerFrame(true);
  // The hooks are added in the reverse of the order they run in, so the expected order can only
  // come from their phases.
  const auto late = E().AddFrameHook(Engine::FramePhase::LateUpdate, [] { Note("hook.LateUpdate"); });
  E().AddFrameHook(Engine::FramePhase::Update, [] { Note("hook.Update"); });
  E().AddFrameHook(Engine::FramePhase::Input, [] { Note("hook.Input"); });
  log.clear();
  Frames(1);
  const std::vector<std::string> expected = {"hook.Input", "a.Start", "a.FixedUpdate", "hook.Update", "a.Update",
                                             "hook.LateUpdate", "a.LateUpdate"};
  EXPECT_EQ(log, expected);
  EXPECT_TRUE(E().HasFrameHook(late));
  E().RemoveFrameHook(late);
  EXPECT_FALSE(E().HasFrameHook(late));
  log.clear();
  Frames(1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "hook.LateUpdate"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "hook.Update"), 1);
  E().Reset();  // drops every hook
  log.clear();
  Frames(1);
  // The log is empty because the reset removed the recorded object along with the hooks.
  EXPECT_TRUE(log.empty());
}

TEST_F(FrameLoopTest, ActivationCascadesAndAwakeWaitsForFirstActivation) {
  GameObject& parent = S().CreateObject("p");
  // Must come before the child is made, since under an active parent Awake would run during
  // creation. Here it waits until the label is set, so the lines below start with "c".
  parent.SetActive(false);
  Recorder& child = Make("c", &parent);
  EXPECT_TRUE(log.empty());  // inactive parent: not even Awake
  EXPECT_FALSE(child.gameObject().activeInHierarchy());
  // The child's own flag stays set; only the state worked out through its parents is off.
  EXPECT_TRUE(child.gameObject().activeSelf());
  parent.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  parent.SetActive(false);
  EXPECT_EQ(log.back(), "c.OnDisable");
  child.SetEnabled(false);
  parent.SetActive(true);
  // The last line is still the one from the earlier deactivation. A wrongly raised OnEnable would
  // have taken its place.
  EXPECT_EQ(log.back(), "c.OnDisable");  // a disabled component stays quiet
}

TEST_F(FrameLoopTest, DestructionWaitsForTheEndOfTheFrame) {
  Recorder& a = Make("a");
  Make("child", &a.gameObject());
  Frames(1);
  const Handle<GameObject> handle(&a.gameObject());
  // Only marks the object. Handles and Find still reach it until the next frame ends, and its
  // child goes with it although only the parent was named.
  S().Destroy(a.gameObject());
  EXPECT_TRUE(handle);  // still there for the rest of the frame
  EXPECT_EQ(S().Find("a"), &a.gameObject());
  log.clear();
  Frames(1);
  EXPECT_FALSE(handle);
  EXPECT_EQ(S().Find("a"), nullptr);
  EXPECT_EQ(S().Find("child"), nullptr);
  EXPECT_EQ(S().ObjectCount(), 0u);
  // This frame still updated it; then everything under it was disabled before destroyed.
  const std::vector<std::string> tail(log.end() - 4, log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"a.OnDisable", "child.OnDisable", "a.OnDestroy", "child.OnDestroy"}));
}

TEST_F(FrameLoopTest, DestroyingOneComponentKeepsItsObject) {
  Recorder& doomed = Make("doomed");
  auto& other = doomed.gameObject().AddComponent<Recorder>();
  other.label = "other";
  const Handle<Recorder> handle(&doomed);
  S().Destroy(doomed);
  EXPECT_TRUE(handle);
  log.clear();
  Frames(1);
  EXPECT_FALSE(handle);
  // Both components have the same type, so the lookup by type must now return the survivor.
  EXPECT_EQ(other.gameObject().GetComponent<Recorder>(), &other);
  EXPECT_EQ(std::count(log.begin(), log.end(), "doomed.OnDestroy"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "other.OnDestroy"), 0);
  Frames(1);
  // The log was not cleared between the two frames, so this count covers both.
  EXPECT_EQ(std::count(log.begin(), log.end(), "doomed.Update"), 1);  // only in its last frame
}

TEST_F(FrameLoopTest, SceneUnloadKeepsObjectsMarkedToSurvive) {
  Recorder& kept = Make("kept");
  Make("keptChild", &kept.gameObject());
  Make("gone");
  // Marking the parent is enough to keep its child as well.
  S().DontDestroyOnLoad(kept.gameObject());
  S().UnloadScene();
  // No frame is stepped in between: the unload has to take effect at once.
  EXPECT_NE(S().Find("kept"), nullptr);
  EXPECT_NE(S().Find("keptChild"), nullptr);
  EXPECT_EQ(S().Find("gone"), nullptr);
}

TEST_F(FrameLoopTest, HandlesSeeDestructionAndSlotReuse) {
  GameObject& first = S().CreateObject("first");
  const Handle<GameObject> handle(&first);
  const Handle<Recorder> component(&first.AddComponent<Recorder>());
  // Copied now because the reference to the object is no longer valid after DestroyImmediate.
  const auto slot = first.id();
  S().DestroyImmediate(first);
  GameObject& second = S().CreateObject("second");  // takes the freed slot
  // The new object has the same id, so the id alone cannot tell a stale handle from a live one.
  EXPECT_EQ(second.id(), slot);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(component);
  EXPECT_EQ(Handle<GameObject>(&second).Get(), &second);
}

TEST_F(FrameLoopTest, TriggerContactRaisedOncePerOverlapStartAndEnd) {
  GameObject& runner = S().CreateObject("runner");
  auto& sphere = runner.AddComponent<SphereCollider>();
  sphere.radius = 0.5f;
  runner.AddComponent<Recorder>().label = "runner";
  // Only the runner's sphere is registered as a source, yet both objects are expected to hear the
  // contact.
  E().physics().AddContactSource(sphere);
  GameObject& coin = S().CreateObject("coin");
  coin.transform().SetPosition({0, 0, 5});
  coin.transform().SetEulerAngles({0, 45, 0});
  auto& box = coin.AddComponent<BoxCollider>();
  box.isTrigger = true;
  coin.AddComponent<Recorder>().label = "coin";
  log.clear();
  auto count = [&](const std::string& line) { return std::count(log.begin(), log.end(), line); };
  // Moves the runner through the coin in steps of 0.1, so the overlap lasts many frames and still
  // has to give just one start and one end on each side.
  for (float z = 0.0f; z <= 10.0f; z += 0.1f) {
    runner.transform().SetPosition({0, 0, z});
    E().Step(0.02);
  }
  EXPECT_EQ(count("runner.Enter:coin"), 1);
  EXPECT_EQ(count("coin.Enter:runner"), 1);
  EXPECT_EQ(count("runner.Exit:coin"), 1);
  EXPECT_EQ(count("coin.Exit:runner"), 1);
  // Deactivating the other side ends the contact; the runner hears the exit.
  runner.transform().SetPosition({0, 0, 5});
  E().Step(0.02);
  coin.SetActive(false);
  E().Step(0.02);
  EXPECT_EQ(count("runner.Enter:coin"), 2);
  EXPECT_EQ(count("runner.Exit:coin"), 2);
  // Still 1 from the first pass: the deactivated coin does not hear the end of this contact
  // itself.
  EXPECT_EQ(count("coin.Exit:runner"), 1);
  EXPECT_EQ(E().physics().ContactCount(), 0u);
  // Active again, it is tested again: the runner standing in it hears a new start.
  coin.SetActive(true);
  E().Step(0.02);
  EXPECT_EQ(count("runner.Enter:coin"), 3);
  EXPECT_EQ(E().physics().ContactCount(), 1u);
}

TEST_F(FrameLoopTest, RaycastFindsTheNearestMaskedCollider) {
  auto place = [&](const char* name, float z, int layer) {
    GameObject& object = S().CreateObject(name);
    object.SetLayer(layer);
    object.transform().SetPosition({0, 0, z});
    object.AddComponent<BoxCollider>().size = {2, 2, 2};
  };
  place("near", 5, 10);
  place("far", 9, 0);
  // The near box is 2 deep and centred at z = 5, so its front face lies at 4. That is the expected
  // distance, and the normal points back towards the ray's origin.
  const auto all = E().physics().Raycast({0, 0, 0}, kForward, 100);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->collider->gameObject().name(), "near");
  EXPECT_NEAR(all->distance, 4.0f, 1e-4f);
  EXPECT_NEAR(all->normal.z, -1.0f, 1e-4f);
  // The mask has one bit per layer. Bit 0 admits only layer 0, so the ray passes the near box on
  // layer 10.
  const auto masked = E().physics().Raycast({0, 0, 0}, kForward, 100, 1 << 0);
  ASSERT_TRUE(masked);
  EXPECT_EQ(masked->collider->gameObject().name(), "far");
  // 3.5 ends short of the face at 4, so nothing is hit.
  EXPECT_FALSE(E().physics().Raycast({0, 0, 0}, kForward, 3.5f));
}

}  // namespace
}  // namespace engine
