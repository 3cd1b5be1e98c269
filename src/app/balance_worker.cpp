/*
 * Plays a row of headless runs and writes one JSON line for each as it ends. AddCommand binds the
 * options to static fields, so the command line has to be parsed before Run reads them. Run copies
 * those fields into the options of a single session, and the callback given to that session adds
 * the per-set seconds and, when there is a profile, its earned counts. If the first run began in
 * another set, one error line replaces the run lines.
 */
#include "app/balance_worker.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "app/option_checks.h"
#include "engine/json.h"
#include "game/game_options.h"
#include "game/headless_session.h"
#include "profile/game_profile.h"
#include "profile/settings.h"

namespace {

// Seconds per set code, summed over the set's visits, rounded as the line's sim_seconds.
engine::Json SecondsPerSet(const game::HeadlessReport& report, double fixedDt) {
  engine::Json seconds = engine::Json::object();
  std::vector<std::pair<std::string, int>> frames;
  // Stops at the shorter of the two lists, so a set without a frame count adds nothing.
  for (std::size_t i = 0; i < report.sets.size() && i < report.framesPerSet.size(); ++i) {
    auto at = std::find_if(frames.begin(), frames.end(), [&](const auto& entry) { return entry.first == report.sets[i]; });
    if (at == frames.end()) at = frames.insert(frames.end(), {report.sets[i], 0});
    at->second += report.framesPerSet[i];
  }
  // Frames are summed as integers first, so each set is rounded once: visits of 30 and 15 frames
  // at a step of 0.05 give 45 frames and 2.25 seconds.
  for (const auto& [code, count] : frames) seconds[code] = std::round(count * fixedDt * 1000.0) / 1000.0;
  return seconds;
}

}  // namespace

CLI::App* BalanceWorker::AddCommand(CLI::App& app) {
  CLI::App* command = app.add_subcommand(kCommand, "Play runs for the balance command")->group("");
  command->add_option("--set", setCode_, "Environment set code")->required();
  command->add_option("--set-id", setId_, "Its identifier")->required();
  command->add_option("--skill", skill_, "Autopilot skill")->required()->check(NumberIn(0.0, 1.0));
  command->add_option("--seed", seed_, "Seed of the first run")->required();
  command->add_option("--runs", runs_, "Runs in a row on one profile")->check(NumberIn(1, 100000, NumberKind::Whole));
  command->add_option("--max-distance", maxDistance_, "Metres after which a run stops (0: none)");
  command->add_option("--frames", frames_, "Frames a run may last")->check(NumberIn(1, 6.0 * game::kHeadlessRunFrameCap, NumberKind::Whole));
  return command;
}

int BalanceWorker::Run(std::ostream& out) {
  Settings::SetInt("starting-envset", setId_);
  game::GameOptions options;
  options.headless = true;
  options.json = true;
  options.seed = seed_;
  options.runs = runs_;
  options.botSkill = skill_;
  options.maxDistance = maxDistance_;
  // Zero, the field's default when --frames is absent, selects the cap.
  options.frames = frames_ > 0 ? frames_ : game::kHeadlessRunFrameCap;
  game::HeadlessSession session(options);
  bool wrongSet = false;
  session.Play([&](const game::HeadlessRunResult& result) {
    // Results after a wrong start are dropped, which keeps the error line the only output.
    if (wrongSet) return;
    // Later runs start where the one before left the world, as a player's would.
    if (result.run == 0 && (result.report.sets.empty() || result.report.sets.front() != setCode_)) {
      // The game falls back to a built-in set; a table row under the asked set would lie.
      wrongSet = true;
      engine::Json error = engine::Json::object();
      error["error"] = "the set " + setCode_ + " cannot be played on a fresh profile (the run began in another)";
      out << engine::WriteJson(error) << std::endl;
      return;
    }
    engine::Json line = game::HeadlessSession::RunLine(result);
    line["seconds_per_set"] = SecondsPerSet(result.report, options.fixedDt);
    if (GameProfile* profile = GameProfile::SharedInstance()) {
      const PlayerStats& player = profile->Player();
      line["objectives_earned"] = player.objectivesEarned.size();
      line["legendary_earned"] = player.legendaryObjectivesEarned.size();
      line["rank"] = player.GetCurrentRank();
    }
    // std::endl flushes, so a process reading the pipe gets each line when its run ends.
    out << engine::WriteJson(line) << std::endl;
  });
  if (wrongSet) return 2;
  return session.FinalSaveFailed() ? 1 : 0;
}
