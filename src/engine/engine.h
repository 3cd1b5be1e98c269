#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/clock.h"
#include "engine/invoke_scheduler.h"
#include "engine/layers.h"
#include "engine/physics.h"
#include "engine/pool_manager.h"
#include "engine/prefab_library.h"
#include "engine/render_state.h"
#include "engine/routine_scheduler.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace engine {

// The engine's single instance: the scene, time, routines, delayed calls, physics,
// pools, prefabs and render state, and the frame loop that steps them.
//
// One frame (Step), always in this order:
//   1. input hooks (the input layer fills its state; the run feeds its input)
//   2. Start for components enabled since the last frame
//   3. fixed steps, as many as the scaled time allows (0.02 s each by default; exactly one,
//      as long as the frame, when Time::SetFixedStepPerFrame locks them to frames):
//      FixedUpdate hooks, then trigger contacts (enter/exit) of the contact sources
//   4. Start for components enabled during the fixed steps
//   5. Update: the frame's Update hooks (the run), then components in creation order
//   6. delayed calls that are due (Invoke / InvokeRepeating)
//   7. routines resumed, in start order
//   8. LateUpdate: the frame's LateUpdate hooks (the run), then components in creation order
//   9. deferred pool spawns activated (each pool's filter may hold some back)
//  10. deferred destruction
//  11. the frame counter advances
class Engine {
 public:
  static Engine& Shared();

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Back to a fresh start: every object destroyed, time zeroed, pools, prefab cache,
  // render state and hooks dropped, fixed-step clock of 1/60 s. Tests call it between cases.
  void Reset();

  // One frame of `unscaledDelta` seconds (real time advances by the same amount).
  void Step(double unscaledDelta);
  // One frame with the delta and real time from the clock.
  void Tick();
  void SetClock(std::unique_ptr<Clock> clock);
  Clock& clock() { return *clock_; }

  using Hook = std::function<void()>;
  using HookToken = std::uint64_t;
  // Where a hook runs in the frame: with the input (step 1), before the components' Update
  // (step 5) or before their LateUpdate (step 8). Hooks of one phase run in the order added.
  enum class FramePhase { Input, Update, LateUpdate };
  HookToken AddFrameHook(FramePhase phase, Hook hook);
  // Safe for a token already removed, or dropped by Reset; never from inside a hook.
  void RemoveFrameHook(HookToken token);
  bool HasFrameHook(HookToken token) const;
  void AddInputHook(Hook hook) { AddFrameHook(FramePhase::Input, std::move(hook)); }
  void ClearInputHooks();

  // OnApplicationPause(true/false) and OnApplicationQuit on every live component.
  void SetApplicationPaused(bool paused);
  void Quit();
  bool IsQuitting() const { return quitting_; }

  Scene& scene() { return *scene_; }
  Time& time() { return time_; }
  RoutineScheduler& routines() { return *routines_; }
  InvokeScheduler& invokes() { return invokes_; }
  Physics& physics() { return *physics_; }
  PoolManager& pools() { return *pools_; }
  PrefabLibrary& prefabs() { return prefabs_; }
  RenderState& render() { return render_; }
  Layers& layers() { return layers_; }

 private:
  void RunFrame(double unscaledDelta, double realtime);
  void RunFixedSteps();
  void RunHooks(FramePhase phase);

  struct FrameHook {
    HookToken token;
    FramePhase phase;
    Hook hook;
  };

  Time time_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<RoutineScheduler> routines_;
  InvokeScheduler invokes_;
  PrefabLibrary prefabs_;
  RenderState render_;
  Layers layers_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<PoolManager> pools_;
  // A deque: a hook added while hooks run leaves the running one in place.
  std::deque<FrameHook> hooks_;
  HookToken nextHookToken_ = 1;
  bool quitting_ = false;
};

}  // namespace engine
