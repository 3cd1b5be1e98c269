/*
 * Collects one result for each finished run a window session reports, by watching its finished-run
 * counter after every frame, and adds the run still in play at the end.
 */
#include "game/window_run_results.h"

#include "game/headless_session.h"
#include "game/replay_recorder.h"
#include "game/window_session.h"
#include "run/game_controller.h"

namespace game {

void WindowRunResults::AfterFrame(WindowSession& session) {
  if (session.RunsFinished() == runsTaken_) return;
  runsTaken_ = session.RunsFinished();
  Take(session);
}

void WindowRunResults::AtEnd(WindowSession& session) {
  // The run in play when the player left, unless it was just taken or none was played.
  const HeadlessReport report = session.Driver().Report();
  // A report still at the frame count of the last take, say 900 and 900, means that run is already
  // in the list.
  if (report.frames > 0 && report.frames != framesAtLastTake_) Take(session);
}

void WindowRunResults::Take(WindowSession& session) {
  HeadlessDriver& driver = session.Driver();
  HeadlessRunResult run;
  // Read before the push, so runs are numbered from 0 in the order taken.
  run.run = static_cast<int>(results_.size());
  run.seed = driver.Controller() != nullptr ? static_cast<std::uint32_t>(driver.Controller()->Seed) : 0;
  run.report = driver.Report();
  run.simSeconds = static_cast<double>(run.report.frames) * driver.Options().fixedDt;
  run.stats = HeadlessSession::RunStatistics();
  framesAtLastTake_ = run.report.frames;
  results_.push_back(ResultOf(run));
}

}  // namespace game
