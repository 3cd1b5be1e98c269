#include <benchmark/benchmark.h>

#include <memory>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "game/autopilot.h"
#include "game/window_session.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/touch_input.h"

namespace {

// The window's game logic without the window: one run frame (the engine's frame loop with the
// run and the chase camera in it), its items in the scene and the HUD, on a scratch profile,
// played by the perfect pilot.
void BM_WindowLogicFrame(benchmark::State& state) {
  engine::Engine::Shared().Reset();
  game::GameOptions options;
  options.seed = 7;
  game::WindowSession session(options, /*scratchProfile=*/true);
  session.Start();
  game::AutopilotView view = session.Driver().PilotView();
  game::Autopilot pilot(view, 1.0f, 7);
  session.beforeFrame = [&pilot](int frame) { pilot.Update(frame); };
  constexpr float kStep = 1.0f / 60.0f;
  for (auto _ : state) session.StepFrame(kStep);
  state.counters["distance_m"] = session.Driver().Controller()->DistanceTraveled;
  state.counters["alive"] = session.Driver().Player()->IsDead ? 0.0 : 1.0;
  state.counters["items_shown"] = session.ItemView().ShownCount();
  session.Quit();
}
BENCHMARK(BM_WindowLogicFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
