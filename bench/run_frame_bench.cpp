#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/input/input.h"
#include "game/autopilot.h"
#include "game/headless_driver.h"
#include "game/headless_session.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/touch_input.h"

// Every heap allocation of the bench binary is counted, so a frame that allocates shows.
namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kFramesMeasured = 3000;  // 50 s of play after the mark, about 1.2 km

// A run played by the perfect pilot up to `metres`, then stepped one frame per iteration.
struct PlayedRun {
  explicit PlayedRun(float metres) {
    game::GameOptions options;
    options.seed = 7;
    options.maxDistance = metres;
    driver = std::make_unique<game::HeadlessDriver>(options);
    driver->Start();
    game::AutopilotView view;
    view.controller = driver->Controller();
    view.runner = driver->Player();
    view.input = driver->Input();
    view.feed = &engine::Input::Shared();
    pilot = std::make_unique<game::Autopilot>(view, 1.0f, 7);
    driver->beforeFrame = [this](int frame) { pilot->Update(frame); };
    if (metres > 0.0f) driver->PlayOn(game::kHeadlessRunFrameCap);
  }
  std::unique_ptr<game::HeadlessDriver> driver;
  std::unique_ptr<game::Autopilot> pilot;
};

void BM_LogicFrame(benchmark::State& state) {
  PlayedRun run(static_cast<float>(state.range(0)));
  const float startDistance = run.driver->Controller()->DistanceTraveled;
  const long long before = gAllocations.load();
  for (auto _ : state) run.driver->StepFrame();
  const long long allocations = gAllocations.load() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["start_m"] = startDistance;
  state.counters["alive"] = run.driver->Player()->IsDead ? 0.0 : 1.0;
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
