/*
 * Steps the engine through frames of known length and compares what coroutines, delayed calls and
 * named messages logged or counted with what should be due by then. The components write into a
 * log or counters that outlive the wait being tested, so a routine that was stopped or a call that
 * was cancelled shows up as a missing entry. Components are attached to scene objects first, then
 * started, then advanced with Frames. The Event test at the end needs no engine and raises the
 * event directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/event.h"
#include "engine_fixture.h"

namespace engine {
namespace {

// Counts live instances of a local held across a wait, to prove stopped routines free it.
struct Tracker {
  // The counter is held by pointer, so the int has to outlive the Tracker. A copy would not count
  // itself but would still decrement.
  explicit Tracker(int* live) : live_(live) { ++*live_; }
  ~Tracker() { --*live_; }
  int* live_;
};

class Waiter : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  int liveLocals = 0;

  // The name is taken by value so that it lives in the coroutine frame; a reference to a temporary
  // would dangle after the first suspension.
  Routine Timed(std::string name, float seconds) {
    // Lives in the coroutine frame, so liveLocals stays at 1 during the wait and drops to 0 when
    // the routine finishes or its frame is destroyed.
    Tracker keep(&liveLocals);
    log->push_back(name + " begins");
    co_await WaitForSeconds(seconds);
    log->push_back(name + " ends");
  }
  Routine Realtime(float seconds) {
    co_await WaitForSecondsRealtime(seconds);
    log->push_back("realtime ends");
  }
  // Takes a pointer so that the condition reads the caller's current value each time it is
  // evaluated; the bool must outlive the wait.
  Routine Until(const bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    log->push_back("until ends");
  }
  Routine Parent() {
    log->push_back("parent begins");
    // Waiting on another routine holds the parent back until the child has run to its end, so
    // "parent ends" must follow "child ends".
    co_await Timed("child", 0.05f);
    log->push_back("parent ends");
  }
};

class RoutineTest : public EngineTest {
 protected:
  // The log pointer is null after AddComponent and the routines dereference it unchecked, so it is
  // set here before any of them can start.
  Waiter& MakeWaiter() {
    Waiter& waiter = S().CreateObject("w").AddComponent<Waiter>();
    waiter.log = &log;
    return waiter;
  }
  std::vector<std::string> log;
};

TEST_F(RoutineTest, ResumeInStartOrderAfterTheirWaits) {
  Waiter& w = MakeWaiter();
  bool flag = false;
  w.StartCoroutine(w.Timed("slow", 0.11f));
  w.StartCoroutine(w.Timed("fast", 0.05f));
  w.StartCoroutine(w.Timed("same", 0.05f));
  w.StartCoroutine(w.Until(&flag));
  w.StartCoroutine(w.Parent());
  // With 0.02 s frames a 0.05 s wait is first over at 0.06, inside this batch, while 0.11 s is
  // first over at 0.12. "slow" therefore starts first and ends last, and "until" ends in between
  // because its flag turns true after 0.08.
  Frames(4, 0.02);  // t = 0.08
  flag = true;
  Frames(2, 0.02);  // t = 0.12
  const std::vector<std::string> expected = {"slow begins", "fast begins", "same begins", "parent begins",
                                             "child begins", "fast ends", "same ends", "child ends",
                                             "parent ends", "until ends", "slow ends"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(E().routines().Count(), 0u);
  EXPECT_EQ(w.liveLocals, 0);
}

TEST_F(RoutineTest, ScaledWaitsStopWithTimeScaleRealtimeOnesDoNot) {
  Waiter& w = MakeWaiter();
  // At scale 0 the game clock stands still while ten frames still pass 0.2 s of real time, well
  // beyond both 0.05 s waits.
  E().time().SetTimeScale(0.0f);
  w.StartCoroutine(w.Timed("scaled", 0.05f));
  w.StartCoroutine(w.Realtime(0.05f));
  Frames(10, 0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"scaled begins", "realtime ends"}));
}

TEST_F(RoutineTest, StopWithTheirOwnerAndFreeTheirLocals) {
  struct Case {
    const char* name;
    void (*stop)(Waiter&, RoutineId);
  };
  const Case cases[] = {
      {"disable", [](Waiter& w, RoutineId) { w.SetEnabled(false); }},
      {"deactivate", [](Waiter& w, RoutineId) { w.gameObject().SetActive(false); }},
      {"destroy", [](Waiter& w, RoutineId) { w.gameObject().scene().Destroy(w.gameObject()); }},
      {"stop all", [](Waiter& w, RoutineId) { w.StopAllCoroutines(); }},
      {"stop one", [](Waiter& w, RoutineId id) { w.StopCoroutine(id); }},
  };
  for (const Case& c : cases) {
    // Each case starts from a reset engine and an empty log, so the entries and the routine count
    // checked below belong to that case alone.
    E().Reset();
    log.clear();
    Waiter& w = MakeWaiter();
    int* live = &w.liveLocals;
    const RoutineId id = w.StartCoroutine(w.Timed("r", 0.1f));
    Frames(1);
    EXPECT_EQ(*live, 1) << c.name;
    c.stop(w, id);
    Frames(10);
    EXPECT_EQ(log, std::vector<std::string>{"r begins"}) << c.name;
    EXPECT_EQ(E().routines().Count(), 0u) << c.name;
    // The counter is a member of the component, so it may not be read once the object has been
    // destroyed; the log and the routine count still cover that case.
    if (std::string(c.name) != "destroy") {
      EXPECT_EQ(*live, 0) << c.name;
    }
  }
}

TEST_F(RoutineTest, InactiveComponentCannotStartRoutines) {
  Waiter& w = MakeWaiter();
  w.gameObject().SetActive(false);
  // Id 0 means the start was refused. Calling Timed merely creates the routine: the log stays
  // empty, so its body does not run before a start is accepted.
  EXPECT_EQ(w.StartCoroutine(w.Timed("r", 0.1f)), 0u);
  EXPECT_TRUE(log.empty());
}

class Caller : public Component {
 public:
  int boosts = 0;
  int ticks = 0;
  // C++ cannot look methods up by name, so Awake registers the strings that the tests hand to
  // Invoke and InvokeRepeating.
  void Awake() override {
    RegisterMethod("EndBoost", [this] { ++boosts; });
    RegisterMethod("Tick", [this] { ++ticks; });
  }
};

TEST_F(RoutineTest, DelayedCallsRunWhenDueRepeatAndStayCancelled) {
  Caller& c = S().CreateObject("c").AddComponent<Caller>();
  c.Invoke("EndBoost", 0.1f);
  // The first number is the delay to the first tick and the second the period after it, so one
  // tick is due by 0.08 s, and the next not before 0.15 s.
  c.InvokeRepeating("Tick", 0.05f, 0.1f);
  EXPECT_TRUE(c.IsInvoking("EndBoost"));
  Frames(4, 0.02);  // 0.08
  EXPECT_EQ(c.boosts, 0);
  EXPECT_EQ(c.ticks, 1);
  Frames(1, 0.02);  // 0.10
  EXPECT_EQ(c.boosts, 1);
  EXPECT_FALSE(c.IsInvoking("EndBoost"));
  Frames(20, 0.02);  // 0.50: ticks at .05 .15 .25 .35 .45
  EXPECT_EQ(c.ticks, 5);

  c.Invoke("EndBoost", 0.1f);
  c.CancelInvoke("EndBoost");
  // The call by name above leaves the repeating "Tick" scheduled; this one without a name ends it
  // too, which is why ticks stays at 5.
  c.CancelInvoke();
  EXPECT_FALSE(c.IsInvoking());
  Frames(20, 0.02);
  EXPECT_EQ(c.boosts, 1);
  EXPECT_EQ(c.ticks, 5);
}

TEST_F(RoutineTest, DelayedCallOfADestroyedComponentNeverRuns) {
  Caller& c = S().CreateObject("c").AddComponent<Caller>();
  c.Invoke("EndBoost", 0.05f);
  S().Destroy(c.gameObject());
  Frames(10, 0.02);
  // Only the address of the destroyed component is used here; its boosts counter can no longer be
  // read to show that the call did not run.
  EXPECT_EQ(E().invokes().IsPending(&c), false);
}

class Listener : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  void Awake() override {
    RegisterMethod("OnPlayerEnteredTrackPiece", [this] { log->push_back(gameObject().name()); });
    // The argument travels as std::any, and any_cast needs the exact type: a plain "wand" literal
    // would arrive as const char* and throw, so the sender wraps it in std::string.
    RegisterMethod("Kill", Method([this](const std::any& arg) {
      log->push_back(gameObject().name() + " killed by " + std::any_cast<std::string>(arg));
    }));
  }
};

TEST_F(RoutineTest, MessagesReachTheNamedMethodAndSkipInactiveObjects) {
  GameObject& root = S().CreateObject("root");
  GameObject& a = S().CreateObject("a", &root);
  GameObject& b = S().CreateObject("b", &a);
  GameObject& hidden = S().CreateObject("hidden", &root);
  for (GameObject* object : {&root, &a, &b, &hidden}) object->AddComponent<Listener>().log = &log;
  S().CreateObject("silent", &root);  // no receiver: nothing happens
  hidden.SetActive(false);
  // A broadcast visits the receiver and then its descendants, parents first, giving root, a, b.
  // SendMessage below stays on its own object, so b does not log a kill.
  root.BroadcastMessage("OnPlayerEnteredTrackPiece");
  a.SendMessage("Kill", std::string("wand"));
  root.SendMessage("NoSuchMethod");
  EXPECT_EQ(log, (std::vector<std::string>{"root", "a", "b", "a killed by wand"}));
}

TEST(Event, SurvivesHandlersUnsubscribingWhileRaised) {
  Event<int> event;
  std::vector<std::string> calls;
  // The handlers capture the tokens by reference because a token gets its value only when
  // Subscribe returns, after the lambda has been built.
  EventToken self = 0, other = 0;
  self = event.Subscribe([&](int v) {
    calls.push_back("self" + std::to_string(v));
    event.Unsubscribe(self);
  });
  event.Subscribe([&](int v) {
    calls.push_back("remover" + std::to_string(v));
    event.Unsubscribe(other);
    event.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });
  });
  other = event.Subscribe([&](int v) { calls.push_back("other" + std::to_string(v)); });
  event.Raise(1);
  // "other" was removed by an earlier handler of the same raise and is not called any more, and
  // the "late" handler added during the raise has to wait for the next one.
  EXPECT_EQ(calls, (std::vector<std::string>{"self1", "remover1"}));
  calls.clear();
  event.Raise(2);
  // The handler added in the first raise now runs once, while the one added during this raise
  // waits again. Unsubscribing "other" a second time changes nothing.
  EXPECT_EQ(calls, (std::vector<std::string>{"remover2", "late2"}));
  // The address of this int serves as the key that ties a subscription to its owner.
  int owner = 0;
  event.Clear();
  event.Subscribe([&](int) { calls.push_back("owned"); }, &owner);
  event.UnsubscribeOwner(&owner);
  EXPECT_TRUE(event.Empty());
}

}  // namespace
}  // namespace engine
