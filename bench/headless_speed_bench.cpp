#include <benchmark/benchmark.h>

#include <ctime>

#include "game/autopilot.h"
#include "game/game_options.h"
#include "game/headless_session.h"

namespace {

// What `ambertrail --headless --runs 20` does, start-up included: the scratch data folder,
// the profile and catalogues loaded, the world built, then twenty runs by the autopilot at
// its default skill, each to its end. The figure is simulated seconds per wall-clock second;
// the profile saves after each run wait on the disk, so the rate per second of CPU is given too.
void BM_TwentyDefaultSkillRuns(benchmark::State& state) {
  double simSeconds = 0.0;
  long long frames = 0;
  const std::clock_t cpuStart = std::clock();
  for (auto _ : state) {
    game::GameOptions options;
    options.seed = static_cast<std::uint32_t>(state.range(0));
    options.runs = 20;
    options.botSkill = game::Autopilot::kDefaultSkill;
    options.frames = game::kHeadlessRunFrameCap;
    for (const auto& run : game::HeadlessSession(options).Play()) {
      simSeconds += run.simSeconds;
      frames += run.report.frames;
    }
  }
  // Without the waits on the disk the saves make: what the game's own work costs.
  const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  state.counters["sim_seconds_per_cpu_second"] = cpuSeconds > 0.0 ? simSeconds / cpuSeconds : 0.0;
  state.counters["sim_seconds_per_second"] = benchmark::Counter(simSeconds, benchmark::Counter::kIsRate);
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["sim_seconds"] = benchmark::Counter(simSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TwentyDefaultSkillRuns)->Arg(1)->Arg(101)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
