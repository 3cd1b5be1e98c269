#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/scene.h"
#include "game/autopilot.h"
#include "game/headless_driver.h"
#include "game/headless_session.h"
#include "game/placed_run_track.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/touch_input.h"

// Every heap allocation of the bench binary is counted, so a frame that allocates shows.
// With AMBERTRAIL_TRACE_ALLOCS set, each allocation of a measured frame also writes its call
// stack to stderr ("==" before it), and each frame ends with "@@G" when it grew the track or
// "@@S" when it did not; addr2line on the binary names the callers.
namespace {
std::atomic<long long> gAllocations{0};
bool gTrace = false;

void TraceAllocation() {
  gTrace = false;  // the trace itself must not be traced
  void* frames[14];
  const int n = backtrace(frames, 14);
  (void)!write(2, "==\n", 3);
  backtrace_symbols_fd(frames, n, 2);
  gTrace = true;
}
}  // namespace

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (gTrace) TraceAllocation();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// The replaced new takes its memory from malloc, so free is the matching release; GCC cannot
// see that once the operators are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int kFramesMeasured = 3000;  // 50 s of play after the mark, about 1.2 km

// A run played by the perfect pilot up to `metres`, then stepped one frame per iteration. The
// pilot may still meet what it cannot clear: the run buys every save-me offer, so it goes on.
struct PlayedRun {
  explicit PlayedRun(float metres) {
    game::GameOptions options;
    options.seed = 7;
    options.maxDistance = metres;
    options.buySaveMes = 1 << 30;
    driver = std::make_unique<game::HeadlessDriver>(options);
    driver->Start();
    game::AutopilotView view = driver->PilotView();
    pilot = std::make_unique<game::Autopilot>(view, 1.0f, 7);
    driver->beforeFrame = [this](int frame) { pilot->Update(frame); };
    if (metres > 0.0f) driver->PlayOn(game::kHeadlessRunFrameCap);
  }
  // The runner runs: not dying, dead, counting down or paused.
  bool Running() {
    const GameController& c = *driver->Controller();
    const GamePlayer& p = *driver->Player();
    return c.IsGameStarted && !c.IsGameOver && !c.IsInCountdown && !c.IsPaused && !p.IsDead && !p.dying;
  }
  // Steps a death, its save-me and the countdown after it, until the runner runs again.
  void StepBackToRunning() {
    for (int i = 0; i < 60 * 60 && !Running(); ++i) driver->StepFrame();
  }
  std::unique_ptr<game::HeadlessDriver> driver;
  std::unique_ptr<game::Autopilot> pilot;
};

// Steady running frames only: a death and the save-me after it are stepped outside the clock
// and their allocations left out; `saveMes` counts them.
void BM_LogicFrame(benchmark::State& state) {
  PlayedRun run(static_cast<float>(state.range(0)));
  run.StepBackToRunning();
  const float startDistance = run.driver->Controller()->DistanceTraveled;
  long long outside = 0, inGrowth = 0;
  int saveMes = 0, growthFrames = 0;
  const int piecesBefore = run.driver->Track()->PiecesPlaced();
  const bool trace = std::getenv("AMBERTRAIL_TRACE_ALLOCS") != nullptr;
  const long long before = gAllocations.load();
  for (auto _ : state) {
    if (!run.Running()) {
      state.PauseTiming();
      const long long from = gAllocations.load();
      run.StepBackToRunning();
      saveMes += 1;
      outside += gAllocations.load() - from;
      state.ResumeTiming();
    }
    const int pieces = run.driver->Track()->PiecesPlaced();
    const long long from = gAllocations.load();
    gTrace = trace;
    run.driver->StepFrame();
    gTrace = false;
    // Frames that grew the track are told apart: pieces are spawned there, not every frame.
    if (trace) (void)!write(2, run.driver->Track()->PiecesPlaced() != pieces ? "@@G\n" : "@@S\n", 4);
    if (run.driver->Track()->PiecesPlaced() != pieces) {
      growthFrames += 1;
      inGrowth += gAllocations.load() - from;
    }
  }
  const long long allocations = gAllocations.load() - before - outside;
  const int placed = run.driver->Track()->PiecesPlaced() - piecesBefore;
  const double steadyFrames = static_cast<double>(state.iterations() - growthFrames);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["allocs_per_steady_frame"] = steadyFrames > 0 ? static_cast<double>(allocations - inGrowth) / steadyFrames : 0.0;
  state.counters["allocs_per_piece"] = placed > 0 ? static_cast<double>(inGrowth) / placed : 0.0;
  state.counters["start_m"] = startDistance;
  state.counters["end_m"] = run.driver->Controller()->DistanceTraveled;
  state.counters["save_mes"] = saveMes;
  state.counters["scene_objects"] = static_cast<double>(engine::Engine::Shared().scene().ObjectCount());
  state.counters["frame_budget_share"] = benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LogicFrame)->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(kFramesMeasured)->Repetitions(3)
    ->Unit(benchmark::kMicrosecond);

// Whole autopiloted runs to 10 km: simulated seconds per wall-clock second.
void BM_HeadlessSimulation(benchmark::State& state) {
  double simSeconds = 0.0;
  for (auto _ : state) {
    game::GameOptions options;
    options.seed = 3;
    options.runs = 1;
    options.botSkill = 1.0f;
    options.maxDistance = 10000.0f;
    options.frames = game::kHeadlessRunFrameCap;
    const auto results = game::HeadlessSession(options).Play();
    simSeconds += results.front().simSeconds;
  }
  state.counters["sim_seconds_per_second"] = benchmark::Counter(simSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessSimulation)->Unit(benchmark::kMillisecond);

}  // namespace
