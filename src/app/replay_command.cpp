/*
 * Reads a replay file, plays its session again and prints the JSON line of every run. Three ways
 * of playing fill the same Played struct, so Run prints and compares their results alike. With
 * --verify the new results are set against the recorded ones, and a mismatch noticed during play
 * counts as a difference too.
 */
#include "app/replay_command.h"

#include <CLI/CLI.hpp>

#include <ostream>
#include <variant>
#include <vector>

#include "app/window_game.h"
#include "game/headless_session.h"
#include "game/replay_file.h"
#include "game/replay_options.h"
#include "game/replay_player.h"
#include "game/replay_recorder.h"

namespace {

// An empty mismatch means none was noticed, and a code other than 0 means the playing itself
// failed.
struct Played {
  std::vector<game::ReplayRunResult> results;
  std::string mismatch;
  int code = 0;
};

// The autopilot's session again, its input from the tape.
Played PlayHeadless(const game::Replay& replay) {
  Played played;
  game::ReplayPlayer player(replay);
  // The player has to be begun before the session is built and ended only after the mismatch is
  // read.
  player.Begin();
  game::HeadlessSession session(game::OptionsOf(replay.settings));
  session.Play([&played](const game::HeadlessRunResult& run) { played.results.push_back(game::ResultOf(run)); });
  played.mismatch = player.Mismatch();
  player.End();
  return played;
}

Played PlayWindow(const game::Replay& replay, bool inWindow, std::ostream& out, const ReplayPicture& picture) {
  WindowReplayRun run = PlayWindowReplay(replay, inWindow, out, picture);
  // The values are matched to Played by position, so their order must follow its fields.
  return {std::move(run.results), std::move(run.mismatch), run.code};
}

// The autopilot's session again in a window, at real speed.
Played WatchHeadless(const game::Replay& replay, std::ostream& out, const ReplayPicture& picture) {
  WindowReplayRun run = WatchHeadlessReplay(replay, out, picture);
  return {std::move(run.results), std::move(run.mismatch), run.code};
}

}  // namespace

CLI::App* ReplayCommand::AddCommand(CLI::App& app, std::string& dataDir) {
  CLI::App* replay = app.add_subcommand("replay", "Play a recorded session again and print its runs' JSON lines");
  replay->add_option("FILE", file_, "The replay file (the data folder's replays/, or a --record folder)")->required();
  replay->add_flag("--verify", verify_, "Fail unless distance, score, coins, gems, death and frames match the recording");
  replay->add_flag("--window", window_, "Show the session in a window at real speed (space pauses, 1, 2 and 4 set the speed)");
  replay->add_option("--screenshot", screenshot_, "With --window: write the window's picture after --frames frames and close");
  replay->add_option("--frames", frames_, "With --screenshot: the drawn frames before the picture")->check(CLI::PositiveNumber);
  replay->add_option("--data-dir", dataDir, "Folder whose downloaded worlds the replay may use");
  return replay;
}

int ReplayCommand::Run(std::ostream& out, std::ostream& err) {
  auto read = game::ReplayFile::Read(file_);
  if (const auto* problem = std::get_if<std::string>(&read)) {
    err << "ambertrail: replay refused: " << *problem << "\n";
    return 2;
  }
  // A reference into read, which therefore has to stay alive and unchanged until the results are
  // compared.
  const game::Replay& replay = std::get<game::Replay>(read);
  const bool window = replay.kind == game::ReplayKind::Window;
  if (window_ && !WindowAvailable()) {
    err << "ambertrail: replay --window needs a display (none found: set DISPLAY, or run under xvfb-run)\n";
    return 2;
  }
  if (!screenshot_.empty() && (!window_ || frames_ <= 0)) {
    err << "ambertrail: replay --screenshot needs --window and --frames\n";
    return 2;
  }
  const ReplayPicture picture{screenshot_, frames_};
  // The recording's kind decides first: a window recording goes to PlayWindow even without
  // --window, which only tells it whether to show itself. A headless recording is watched with
  // --window and played by PlayHeadless without it.
  const Played played = window ? PlayWindow(replay, window_, out, picture) : window_ ? WatchHeadless(replay, out, picture) : PlayHeadless(replay);
  // Printed before the code is tested, so the runs that were finished still appear when playing
  // failed.
  for (const game::ReplayRunResult& run : played.results) out << run.jsonLine << "\n";
  out.flush();
  // A failed play outranks verification, so --verify reports nothing in that case.
  if (played.code != 0) return played.code;
  if (!verify_) return 0;
  std::vector<std::string> differences = game::ReplayPlayer::Differences(replay.results, played.results);
  if (!played.mismatch.empty()) differences.push_back(played.mismatch);
  if (differences.empty()) {
    // The verdict goes to err, which keeps it out of the JSON lines on out.
    err << "ambertrail: replay verified: " << played.results.size() << (played.results.size() == 1 ? " run matches" : " runs match")
        << " the recording\n";
    return 0;
  }
  err << "ambertrail: replay does not match the recording:\n";
  for (const std::string& difference : differences) err << "  " << difference << "\n";
  return 1;
}
