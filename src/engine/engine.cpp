/*
 * Drives one frame from start to end: RunFrame advances time, then calls the scene, physics,
 * schedulers and pools in a fixed order, with hooks run in between. Tick takes the frame's length
 * from the clock, while Step takes it from the caller and leaves the clock alone. Reset empties
 * the same parts for a fresh run.
 */
#include "engine/engine.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {

namespace {
Engine* g_running = nullptr;  // lets the log clock outlive the engine safely

double LogSeconds() { return g_running ? g_running->time().realtimeAsDouble() : 0.0; }
}  // namespace

Engine& Engine::Shared() {
  static Engine engine;
  return engine;
}

Engine::Engine()
    : clock_(std::make_unique<FixedStepClock>()),
      routines_(std::make_unique<RoutineScheduler>()),
      scene_(std::make_unique<Scene>()),
      physics_(std::make_unique<Physics>()),
      pools_(std::make_unique<PoolManager>()) {
  g_running = this;
  LogSink::SetClock(&LogSeconds);
}

Engine::~Engine() {
  pools_->Clear();
  scene_->Clear();
  routines_->StopEverything();
  invokes_.Clear();
  if (g_running == this) {
    LogSink::SetClock({});
    g_running = nullptr;
  }
}

void Engine::Reset() {
  pools_->Clear();
  scene_->Clear();
  routines_->StopEverything();
  invokes_.Clear();
  physics_->Clear();
  prefabs_.Clear();
  render_.Reset();
  layers_ = Layers();
  // nextHookToken_ keeps counting, so a token from before Reset does not match a hook added later.
  hooks_.clear();
  time_.Reset();
  clock_ = std::make_unique<FixedStepClock>();
  quitting_ = false;
}

void Engine::SetClock(std::unique_ptr<Clock> clock) {
  if (clock) clock_ = std::move(clock);
}

void Engine::Tick() {
  // A separate statement fixes the order of the two clock calls; as arguments of one call they
  // could run either way round.
  const double delta = clock_->NextFrameDelta();
  RunFrame(delta, clock_->Realtime());
}

void Engine::Step(double unscaledDelta) { RunFrame(unscaledDelta, time_.realtimeAsDouble() + unscaledDelta); }

void Engine::RunFrame(double unscaledDelta, double realtime) {
  time_.BeginFrame(unscaledDelta, realtime);
  routines_->BeginFrame();
  RunHooks(FramePhase::Input);
  scene_->RunStarts();
  RunFixedSteps();
  scene_->RunStarts();
  RunHooks(FramePhase::Update);
  scene_->RunUpdates();
  invokes_.Step(time_);
  routines_->Step(time_);
  RunHooks(FramePhase::LateUpdate);
  scene_->RunLateUpdates();
  // Objects activated here have missed this frame's updates, so their first Start and Update come
  // next frame.
  pools_->ActivateDeferredSpawns();
  scene_->DestroyPending();
  time_.EndFrame();
}

Engine::HookToken Engine::AddFrameHook(FramePhase phase, Hook hook) {
  const HookToken token = nextHookToken_++;
  hooks_.push_back({token, phase, std::move(hook)});
  return token;
}

void Engine::RemoveFrameHook(HookToken token) {
  // Erasing moves or destroys stored functions, possibly the one now running, which is why a hook
  // must not call this.
  std::erase_if(hooks_, [token](const FrameHook& h) { return h.token == token; });
}

bool Engine::HasFrameHook(HookToken token) const {
  return std::any_of(hooks_.begin(), hooks_.end(), [token](const FrameHook& h) { return h.token == token; });
}

void Engine::ClearInputHooks() {
  std::erase_if(hooks_, [](const FrameHook& h) { return h.phase == FramePhase::Input; });
}

void Engine::RunHooks(FramePhase phase) {
  // By index: a hook may add another, which runs later in the same pass.
  for (std::size_t i = 0; i < hooks_.size(); ++i) {
    if (hooks_[i].phase == phase) hooks_[i].hook();
  }
}

void Engine::RunFixedSteps() {
  while (time_.TakeFixedStep()) {
    time_.SetInFixedStep(true);
    scene_->RunFixedUpdates();
    physics_->StepContacts();
    time_.SetInFixedStep(false);
  }
}

void Engine::SetApplicationPaused(bool paused) { scene_->SendApplicationPause(paused); }

void Engine::Quit() {
  if (quitting_) return;
  // Set before the message goes out, so an OnApplicationQuit that calls Quit returns at once
  // instead of recursing.
  quitting_ = true;
  scene_->SendApplicationQuit();
}

}  // namespace engine
