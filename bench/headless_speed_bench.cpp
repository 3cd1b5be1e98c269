#include <benchmark/benchmark.h>

#include "game/autopilot.h"
#include "game/game_options.h"
#include "game/headless_session.h"

namespace {

// What `ambertrail --headless --runs 20` does, start-up included: the scratch data folder,
// the profile and catalogues loaded, the world built, then twenty runs by the autopilot at
// its default skill, each to its end. The figure is simulated seconds per wall-clock second.
void BM_TwentyDefaultSkillRuns(benchmark::State& state) {
  double simSeconds = 0.0;
  long long frames = 0;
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
  state.counters["sim_seconds_per_second"] = benchmark::Counter(simSeconds, benchmark::Counter::kIsRate);
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["sim_seconds"] = benchmark::Counter(simSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TwentyDefaultSkillRuns)->Arg(1)->Arg(101)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
