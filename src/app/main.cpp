/*
 * Parses the command line, then either hands over to one subcommand or starts the game, and
 * returns the exit code of whichever ran. The order of the steps after parsing matters. Built-in
 * data and the language's dictionary are checked first; the balance and track tools then return
 * before a data folder is set. The other commands get a named folder checked and the folder path
 * set before they run. What remains is play, in a window when one is available and headless
 * otherwise.
 */
#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/balance_command.h"
#include "app/balance_worker.h"
#include "app/content_command.h"
#include "app/replay_command.h"
#include "app/option_checks.h"
#include "app/save_soak.h"
#include "engine/resources.h"
#include "game/packaged_bundles.h"
#include "game/data_folder_check.h"
#include "game/built_in_data.h"
#include "game/game_options.h"
#include "app/window_game.h"
#include "game/headless_session.h"
#include "game/profile_report.h"
#include "game/stop_signal.h"
#include "localisation/language_table.h"
#include "localisation/localization.h"
#include "track/placed_track_grower.h"
#include "track/track_preview.h"

namespace {

// The ranges the game plays with; the frame counts go up to a day of play.
constexpr double kMostFrames = 6.0 * game::kHeadlessRunFrameCap;
// The upper bound is the largest 32-bit unsigned value, so an accepted seed fits the std::uint32_t
// it is stored in.
const CLI::Validator kSeeds = NumberIn(0, 4294967295.0, NumberKind::Whole);
const CLI::Validator kFrames = NumberIn(1, kMostFrames, NumberKind::Whole);
// Reaches down to -1, which the two options using it take as "all" or "never"; 0 is accepted as a
// frame number too.
const CLI::Validator kFrameOrNever = NumberIn(-1, kMostFrames, NumberKind::Whole);
const CLI::Validator kRuns = NumberIn(1, 100000, NumberKind::Whole);
// A run's credited metres grow with the square of the speed: limits well past any run played.
const CLI::Validator kRunMetres = NumberIn(0, 100000000);
const CLI::Validator kTrackMetres = NumberIn(0, 1000000);

std::vector<std::string> LanguageNames() {
  std::vector<std::string> names;
  for (const LanguageInfo& language : LanguageTable::All()) names.emplace_back(language.name);
  return names;
}

// A language the game names but has no words for yet would quietly play in another one.
std::optional<std::string> MissingDictionaryMessage(const std::string& language) {
  // An empty name means --language was not given, which needs no check.
  if (language.empty() || Localization::SharedInstance().HasDictionary(language)) return std::nullopt;
  std::string known;
  // The separator goes in front of every name but the first, so A and B become "A, B".
  for (const std::string& name : Localization::SharedInstance().Languages()) known += (known.empty() ? "" : ", ") + name;
  return "--language " + language + ": the game has no dictionary for it yet (built in: " + known + ")";
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Ambertrail, an endless runner"};
  app.set_version_flag("--version", std::string("ambertrail ") + AMBERTRAIL_VERSION);

  game::GameOptions options;
  options.dataDir = engine::DataFolder::DefaultPath();
  // The main command, profile, content and replay all bind their --data-dir to this one string, so
  // the code below finds the folder here wherever it was given. It starts as the default path,
  // which is why the option counts, not the text, tell whether a folder was named.
  std::string dataDir = options.dataDir.string();
  // Kept apart from options.seed so that the options are changed only when --seed was really
  // given.
  std::uint32_t seed = 0;
  auto* dataDirOption = app.add_option("--data-dir", dataDir, "Folder for saves and device settings (window play keeps progress there; headless and screenshot play only when given)")->capture_default_str();
  // The callback runs during parsing, so the new roots are in place when the built-in data is
  // checked below.
  app.add_option_function<std::string>("--resources", [](const std::string& folder) { engine::Resources::Shared().SetRoots(engine::Resources::RootsIn(folder)); }, "Folder holding the built-in data/ and generated/ (default: share/ambertrail beside the executable, or $AMBERTRAIL_RESOURCES)")->check(CLI::ExistingDirectory);
  app.add_flag("--headless", options.headless, "Play without a window, with a fixed time step");
  auto* seedOption = app.add_option("--seed", seed, "Seed of the game's random source")->check(kSeeds);
  auto* framesOption = app.add_option("--frames", options.frames, "Frames one headless run may last (default: four hours)")->check(kFrames);
  app.add_option("--runs", options.runs, "Headless runs played in a row; run i uses seed + i")->capture_default_str()->check(kRuns);
  app.add_option("--max-distance", options.maxDistance, "Metres after which a headless run stops (0: none)")->check(kRunMetres);
  app.add_option("--bot-skill", options.botSkill, "Autopilot skill from 0 to 1 (1 never misses)")->capture_default_str()->check(NumberIn(0.0, 1.0));
  // This and envChange hold the option's text; both are turned into their typed options after
  // parsing, once IsMember has limited the values.
  std::string tutorial = "off";
  app.add_option("--tutorial", tutorial, "Play the tutorial first")->capture_default_str()->check(CLI::IsMember({"on", "off"}));
  std::string envChange = "random";
  app.add_option("--env-change", envChange, "The autopilot's way at environment-set junctions: the tunnel branch by chance, always or never")
      ->capture_default_str()
      ->check(CLI::IsMember({"random", "always", "never"}));
  app.add_flag("--json", options.json, "One JSON line per headless run");
  app.add_flag("--balloon-early", options.balloonEarly, "Lay a balloon junction right after the opening; the autopilot takes every balloon ride");
  // The list of names is built while the option is registered, before parsing and so before
  // --resources has been applied.
  app.add_option("--language", options.language, "Play in this language and keep it as the player's choice")->check(CLI::IsMember(LanguageNames()));
  // A step longer than a tenth of a second jumps the runner through pieces; shorter than a
  // millisecond only slows the run down.
  app.add_option("--fixed-dt", options.fixedDt, "Fixed time step in seconds")->capture_default_str()->check(NumberIn(0.001, 0.1));
  WindowPlayOptions window;
  auto* screenshotOption = app.add_option("--screenshot", window.screenshotPath, "Play with the autopilot and write the last frame as a PNG");
  app.add_option("--size", window.width, "Window width (the height follows at 16:9)")->check(NumberIn(160, 7680, NumberKind::Whole));
  app.add_option("--autopilot-frames", window.autopilotFrames, "Frames the screenshot autopilot plays before letting go (-1: all)")->check(kFrameOrNever);
  app.add_option("--pause-at", window.pauseAtFrame, "Frame at which the screenshot run presses pause (-1: never)")->check(kFrameOrNever);
  app.add_option("--screen", window.screen, "Open on a named screen (" + ScreenNames() + ")");
  app.add_flag("--no-vsync", [&window](std::int64_t) { window.vsync = false; }, "Draw as fast as possible");
  int trackSet = 1;
  std::uint32_t trackSeed = 0;
  float trackLength = 1000.0f;
  auto* track = app.add_subcommand("track", "Grow track for one environment set and list its pieces");
  track->add_option("--set", trackSet, "Environment set (0 to 4)")->capture_default_str()->check(NumberIn(0, 4, NumberKind::Whole));
  track->add_option("--seed", trackSeed, "Seed of the game's random source")->capture_default_str()->check(kSeeds);
  track->add_option("--length", trackLength, "Metres of track to grow")->capture_default_str()->check(kTrackMetres);
  bool trackCheck = false;
  bool trackSweep = false;
  track->add_flag("--check", trackCheck, "Check the joints, spacing and coin rules of the grown track");
  track->add_flag("--sweep", trackSweep, "Check every set over 20 seeds of 20 km each");
  auto* validate = app.add_subcommand("validate-content", "Check the piece tables and their models");
  bool profileJson = false;
  auto* profile = app.add_subcommand("profile", "Print the saved profile");
  auto* profileDataDirOption = profile->add_option("--data-dir", dataDir, "Folder for saves and device settings");
  profile->add_flag("--json", profileJson, "Print one JSON object");
  CLI::App* saveSoak = SaveSoak::AddCommand(app, dataDir);
  CLI::App* content = ContentCommand::AddCommand(app, dataDir);
  CLI::App* balance = BalanceCommand::AddCommand(app);
  CLI::App* balanceWorker = BalanceWorker::AddCommand(app);
  CLI::App* replay = ReplayCommand::AddCommand(app, dataDir);
  std::string recordDir;
  app.add_option("--record", recordDir, "Headless: write the session's replay into this folder");
  // The macro returns from main on a parse error and also for help and version requests, so the
  // code below runs only with accepted values.
  CLI11_PARSE(app, argc, argv);
  // The message is empty when nothing is missing. This comes ahead of every subcommand, so each of
  // them can count on the check having passed.
  if (const std::string missing = game::MissingBuiltInDataMessage(); !missing.empty()) {
    std::cerr << "ambertrail: " << missing << "\n";
    return 1;
  }
  if (const auto missing = MissingDictionaryMessage(options.language)) {
    std::cerr << "ambertrail: " << *missing << "\n";
    return 1;
  }
  // A subcommand pointer tests true once that subcommand was parsed. These two return before main
  // sets any data folder.
  if (*balance) return BalanceCommand::Run(std::cout, std::cerr);
  if (*balanceWorker) return BalanceWorker::Run(std::cout);
  // The tools see every set: the worlds that ship as downloads come from the build's bundles.
  if (*track || *validate) game::PackagedBundles::Mount();
  // Tested before the plain track command because the sweep takes none of the --set, --seed,
  // --length or --check values; with --sweep they have no effect.
  if (*track && trackSweep) return RunTrackSweep(std::cout);
  if (*track) return RunPlacedTrack(trackSet, trackSeed, trackLength, trackCheck, std::cout);
  if (*validate) return RunValidateContent(std::cout);
  // A named folder must serve before anything is played; the default one is made on first save.
  const bool folderNamed = dataDirOption->count() > 0 || profileDataDirOption->count() > 0 || (*content && content->get_option("--data-dir")->count() > 0) ||
                          (*replay && replay->get_option("--data-dir")->count() > 0);
  // Listing or showing content, printing the profile and replaying count as looking; content
  // download, the save soak and play itself ask for a folder fit for play.
  const bool looksOnly = *profile || *replay || (*content && !ContentCommand::ChangesTheDataFolder());
  const auto use = looksOnly ? game::DataFolderUse::Look : game::DataFolderUse::Play;
  // The default folder skips the check, since std::nullopt stands for no problem.
  if (const auto problem = folderNamed ? game::DataFolderProblem(dataDir, use) : std::nullopt) {
    std::cerr << "ambertrail: " << *problem << "\n";
    return 2;
  }
  if (*profile) {
    // Each of these branches sets the folder path before its command runs, as the play path does
    // further down.
    engine::DataFolder::SetPath(dataDir);
    return game::RunProfileCommand(profileJson, std::cout);
  }
  if (*content) {
    engine::DataFolder::SetPath(dataDir);
    return ContentCommand::Run(std::cout, std::cerr);
  }
  if (*replay) {
    engine::DataFolder::SetPath(dataDir);
    return ReplayCommand::Run(std::cout, std::cerr);
  }

  options.dataDir = dataDir;
  // True only when the main --data-dir was given. Without it options.dataDir still holds the
  // default path, so the path alone cannot tell the two cases apart.
  options.keepProgress = dataDirOption->count() > 0;
  if (*seedOption) options.seed = seed;
  // Fills in the cap when --frames is absent; the window's frame count below relies on
  // options.frames being set by then.
  if (!*framesOption) options.frames = game::kHeadlessRunFrameCap;
  options.tutorial = tutorial == "on";
  options.recordDir = recordDir;
  // Anything but "always" and "never" becomes Random, and the option's check leaves "random" as
  // the only such value.
  options.envChange = envChange == "always" ? game::EnvChange::Always
                      : envChange == "never" ? game::EnvChange::Never
                                             : game::EnvChange::Random;
  // Has to come before the save soak and both ways of playing, which all start below.
  engine::DataFolder::SetPath(options.dataDir);
  if (*saveSoak) return SaveSoak::Run(std::cout);

  // Refused before the fallback to headless play, so a run that reaches that fallback was not
  // asked for a picture.
  if (*screenshotOption && (options.headless || !WindowAvailable())) {
    // A picture needs a window; playing on without one would end "successfully" with no file.
    std::cerr << "ambertrail: --screenshot needs a display" << (options.headless ? " and cannot be used with --headless" : " (none found: set DISPLAY, or run under xvfb-run)") << "; no picture written\n";
    return 1;
  }
  if (!window.screen.empty() && !IsScreenName(window.screen)) {
    std::cerr << "ambertrail: no screen named \"" << window.screen << "\"; the screens are: " << ScreenNames() << "\n";
    return 2;
  }
  // Installed ahead of the branch so that it covers window and headless play alike.
  game::StopSignal::Install();
  if (!options.headless && WindowAvailable()) {
    // Integer division rounds down: a width of 1280 gives 720, and 1000 gives 562.
    window.height = window.width * 9 / 16;
    // Plain window play gets 0 frames. A screenshot without --frames gets the cap filled in above,
    // and a given --frames applies with or without a screenshot.
    window.frames = (*framesOption || !window.screenshotPath.empty()) ? options.frames : 0;
    return RunWindowGame(options, window, std::cout);
  }
  // Reached with --headless or with no display; only the second case needs the notice.
  if (!options.headless) std::cout << "ambertrail: no display, playing headless\n";
  return game::HeadlessSession(options).Run(std::cout);
}
