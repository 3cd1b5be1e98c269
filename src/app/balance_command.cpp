/*
 * Plans a batch of headless runs, has worker processes play them, and files their JSON lines into
 * CSV tables that a Python script draws. Play checks the options into a BalancePlan, turns it into
 * jobs and plays them all before it files and writes anything, so a failed worker leaves no new
 * tables. Merge joins tables already on disk instead of playing; both paths end in the same
 * writing and drawing helpers. The options live in static members that AddCommand binds to the
 * command line, so AddCommand and the parsing must come before Run.
 */
#include "app/balance_command.h"

#include <CLI/CLI.hpp>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <ostream>
#include <thread>

#include "app/balance_table.h"
#include "app/balance_worker.h"
#include "app/option_checks.h"
#include "app/worker_pool.h"
#include "engine/files.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "game/game_options.h"

// Handed to the spawned Python, which so inherits this process's environment, with the MPLBACKEND
// that DrawReport sets just before.
extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kRunsFile = "runs.csv";
constexpr const char* kFirstRunsFile = "first_runs.csv";
constexpr const char* kReportFile = "report.html";
constexpr const char* kWorkerLog = "workers.log";
constexpr const char* kReportScript = "tools/balance_report.py";
constexpr const char* kPythonVariable = "AMBERTRAIL_PYTHON";
constexpr const char* kSetIndex = "QIXGameData/EnvironmentSet/EnvironmentSetIndex";
constexpr const char* kSetFolder = "QIXGameData/EnvironmentSet/";
// The report script's exit code for a Python without matplotlib.
constexpr int kNoPlottingLibrary = 3;

// An environment set as the balance command offers it. The workers play fresh profiles,
// which hold the built-in sets only: a set that ships as a download is not playable here.
struct BalanceSet {
  std::string code;
  int id = 0;
  bool playable = false;
};

// The folder above the first resource root: the report script is looked up under it, and the
// workers are given it through the environment. Without a root the default folder is taken, since
// front() needs a list that is not empty.
fs::path ResourceFolder() {
  const auto& roots = engine::Resources::Shared().Roots();
  return roots.empty() ? engine::Resources::DefaultFolder() : roots.front().parent_path();
}

// The index gives the order, the code and the Embedded flag; the set's own file gives its SetId.
// An entry without a code, a readable file or a SetId is left out, and an index without a "data"
// array gives an empty list, which StartingSetsOf then reports.
std::vector<BalanceSet> SetsOfTheGame() {
  std::vector<BalanceSet> sets;
  const auto index = engine::ParseJson(engine::Resources::Shared().LoadText(kSetIndex).value_or(""));
  if (!index || !index->contains("data") || !(*index)["data"].is_array()) return sets;
  for (const auto& entry : (*index)["data"]) {
    const std::string code = entry.value("SetCode", "");
    const auto set = engine::ParseJson(engine::Resources::Shared().LoadText(kSetFolder + code).value_or(""));
    if (code.empty() || !set || !set->contains("SetId")) continue;
    sets.push_back({code, (*set)["SetId"].get<int>(), entry.value("Embedded", false)});
  }
  return sets;
}

std::vector<std::string> CodesOf(const std::vector<BalanceSet>& sets) {
  std::vector<std::string> codes;
  for (const auto& set : sets) codes.push_back(set.code);
  return codes;
}

std::string Joined(const std::vector<std::string>& texts) {
  std::string joined;
  for (const auto& text : texts) joined += (joined.empty() ? "" : ", ") + text;
  return joined;
}

// A skill as the table prints it: the shortest text of its number, so "0.60" and "0.6" are one.
std::optional<std::string> SkillText(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so an `end` short of the text's end refuses
  // "0.5x". An empty text would pass that test and is refused apart. "nan" parses too and would
  // slip through both range comparisons, hence isfinite.
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) || value < 0.0 || value > 1.0) return std::nullopt;
  return ReadableNumber(value);
}

struct Shard {
  int index = 1;
  int count = 1;
  // The run indices [first, end) of `runs` this shard plays: contiguous, in order.
  std::pair<int, int> Range(int runs) const {
    // Neighbouring shards get their common edge from the same formula, so the ranges meet without
    // gap or overlap. 100 runs in 3 shards have the edges 0, 33, 66 and 100; 2 runs in 3 shards
    // have 0, 0, 1 and 2, so the first shard has no fresh run. The product is taken in long long
    // because runs times k can exceed an int.
    const auto edge = [runs, this](int k) { return static_cast<int>(static_cast<long long>(runs) * k / count); };
    return {edge(index - 1), edge(index)};
  }
};

std::optional<Shard> ParseShard(const std::string& text) {
  Shard shard;
  char rest = 0;
  // The last %c catches leftovers: "2/3" converts two fields, while "2/3x" converts three and "2"
  // one, and both are refused.
  if (std::sscanf(text.c_str(), "%d/%d%c", &shard.index, &shard.count, &rest) != 2) return std::nullopt;
  if (shard.count < 1 || shard.index < 1 || shard.index > shard.count) return std::nullopt;
  return shard;
}

// Where the tables go: a folder, made when missing; never a file.
std::optional<std::string> OutFolderProblem(const fs::path& folder) {
  // Filesystem failures arrive in `error` instead of as exceptions. create_directories sets it
  // anew, and a folder that is already there is no error.
  std::error_code error;
  if (fs::exists(folder, error) && !fs::is_directory(folder, error)) return "--out " + folder.string() + " is a file, not a folder";
  fs::create_directories(folder, error);
  if (error) return "--out " + folder.string() + " cannot be made: " + error.message();
  return std::nullopt;
}

// The table is not const because Write sorts it. Its text is complete in memory before the file is
// touched.
bool WriteTable(BalanceTable& table, const fs::path& file) {
  std::ostringstream text;
  table.Write(text);
  return engine::Files::WriteAtomic(file, text.str());
}

// The interpreter to draw with: the one named by AMBERTRAIL_PYTHON, else Debian's (where
// python3-matplotlib installs), else the first python3 on the PATH.
std::string PythonInterpreter() {
  // A variable that is set but empty counts as not set.
  if (const char* chosen = std::getenv(kPythonVariable); chosen && *chosen) return chosen;
  std::error_code error;
  if (fs::exists("/usr/bin/python3", error)) return "/usr/bin/python3";
  return "python3";
}

// Runs the report script on the folder's tables; the reason when no report was drawn.
std::optional<std::string> DrawReport(const fs::path& folder) {
  const fs::path script = ResourceFolder() / kReportScript;
  std::error_code error;
  if (!fs::exists(script, error)) return "the report script " + script.string() + " is missing";
  std::vector<std::string> texts{PythonInterpreter(), script.string(), (folder / kRunsFile).string(),
                                 (folder / kFirstRunsFile).string(), (folder / kReportFile).string()};
  // The argument list points into the strings of `texts`, so these must neither change nor go away
  // before the spawn; the null pointer marks its end.
  std::vector<char*> argv;
  for (auto& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  // No display is needed: the pictures are drawn off screen.
  ::setenv("MPLBACKEND", "Agg", 1);
  pid_t pid = -1;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    return "no Python 3 to draw with (" + texts[0] + "): install python3 and python3-matplotlib";
  int status = 0;
  // A signal can interrupt the wait before the child has ended; the wait is then taken up again.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code == 0) return std::nullopt;
  // The spawn can succeed although the program could not be started; the child then ends with 127,
  // which deserves the same message as a failed spawn.
  if (code == 127) return "no Python 3 to draw with (" + texts[0] + "): install python3 and python3-matplotlib";
  if (code == kNoPlottingLibrary) return "Python has no matplotlib: install python3-matplotlib";
  return "the report script failed (exit " + std::to_string(code) + ")";
}

// Called once the tables are on disk, so a missing Python or script costs the pictures and gives
// exit code 3, but no played run is lost.
int FinishWithReport(const fs::path& folder, std::ostream& out, std::ostream& err) {
  if (const auto problem = DrawReport(folder)) {
    err << "ambertrail: " << *problem << "; the tables are written (" << (folder / kRunsFile).string() << ")\n";
    return 3;
  }
  out << "report: " << (folder / kReportFile).string() << "\n";
  return 0;
}

void DrawBar(std::ostream& out, std::size_t done, std::size_t total) {
  constexpr int kWidth = 40;
  // An empty plan shows a full bar, which also avoids dividing by zero. 25 of 100 runs fill 40 *
  // 25 / 100 = 10 places.
  const int filled = total == 0 ? kWidth : static_cast<int>(kWidth * done / total);
  // The carriage return draws this bar over the last one; as no newline follows, the flush is what
  // makes it appear at once.
  out << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, ' ') << "] " << done << "/" << total << " runs" << std::flush;
}

// One worker's part of the plan: its arguments, and where its lines go in the tables.
struct BalanceJob {
  WorkerPool::Arguments arguments;
  std::string set;
  std::string skill;
  // FileJob adds a line's position to this to get its run number: a fresh run's job has its own
  // index and one line, a new profile's job counts from 0.
  int firstRun = 0;
  int runs = 1;
  // Sends the job's lines to first_runs.csv instead of runs.csv.
  bool firstRunsOfAProfile = false;
};

// What the options ask to play, checked: the shard, the skills (sorted, each once) and the
// starting sets (in the set index's order).
struct BalancePlan {
  Shard shard;
  std::vector<std::string> skills;
  std::vector<BalanceSet> sets;
  // The codes of the sets read from the index, playable or not. They decide the tables' columns,
  // so shards played with different --sets still have the same header and can be merged.
  std::vector<std::string> knownCodes;
};

std::optional<std::vector<std::string>> SkillsOf(const BalanceOptions& o, std::ostream& err) {
  std::vector<std::string> skills;
  for (const std::string& text : o.skills) {
    const auto skill = SkillText(text);
    if (!skill) {
      err << "ambertrail: --skills " << text << ": give numbers from 0 to 1\n";
      return std::nullopt;
    }
    skills.push_back(*skill);
  }
  // Sorting by value puts equal skills side by side, which std::unique needs, and SkillText has
  // already given them one spelling: "1,0.60,0.6" ends as 0.6 and 1.
  std::sort(skills.begin(), skills.end(), [](const auto& a, const auto& b) { return std::stod(a) < std::stod(b); });
  skills.erase(std::unique(skills.begin(), skills.end()), skills.end());
  if (skills.empty()) {
    err << "ambertrail: --skills needs at least one skill\n";
    return std::nullopt;
  }
  return skills;
}

// Unknown codes are refused first. The second loop walks the known sets, not the asked ones, which
// keeps the index's order and drops a code given twice. Without --sets a download is passed over
// quietly; named in --sets it is an error.
std::optional<std::vector<BalanceSet>> StartingSetsOf(const BalanceOptions& o, const std::vector<BalanceSet>& known, std::ostream& err) {
  const std::vector<std::string> codes = CodesOf(known);
  for (const std::string& code : o.sets) {
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) {
      err << "ambertrail: --sets " << code << ": no such set (the sets are: " << Joined(codes) << ")\n";
      return std::nullopt;
    }
  }
  std::vector<BalanceSet> sets;
  for (const BalanceSet& set : known) {
    const bool asked = o.sets.empty() ? set.playable : std::find(o.sets.begin(), o.sets.end(), set.code) != o.sets.end();
    if (!asked) continue;
    if (!set.playable) {
      err << "ambertrail: --sets " << set.code << ": it ships as a download, and balance runs play fresh profiles, which hold the built-in sets only\n";
      return std::nullopt;
    }
    sets.push_back(set);
  }
  if (sets.empty()) {
    err << "ambertrail: no environment set to play\n";
    return std::nullopt;
  }
  return sets;
}

// Checks the shard, the skills and then the sets, and stops at the first problem, which has been
// printed when nullopt comes back. No --shard counts as 1/1, whose range is the whole of [0,
// runs).
std::optional<BalancePlan> PlanOf(const BalanceOptions& o, std::ostream& err) {
  const auto shard = ParseShard(o.shard.empty() ? "1/1" : o.shard);
  if (!shard) {
    err << "ambertrail: --shard " << o.shard << ": give K/N with N at least 1 and K from 1 to N\n";
    return std::nullopt;
  }
  const auto skills = SkillsOf(o, err);
  if (!skills) return std::nullopt;
  const std::vector<BalanceSet> known = SetsOfTheGame();
  const auto sets = StartingSetsOf(o, known, err);
  if (!sets) return std::nullopt;
  return BalancePlan{*shard, *skills, *sets, CodesOf(known)};
}

WorkerPool::Arguments WorkerArguments(const BalanceOptions& o, const BalanceSet& set, const std::string& skill, std::uint32_t seed, int runs) {
  WorkerPool::Arguments arguments{BalanceWorker::kCommand, "--set", set.code, "--set-id", std::to_string(set.id),
                                  "--skill", skill, "--seed", std::to_string(seed), "--runs", std::to_string(runs),
                                  "--max-distance", ReadableNumber(o.maxDistance)};
  // Without --frames the argument is left off, and the worker's own default holds.
  if (o.frames > 0) arguments.insert(arguments.end(), {"--frames", std::to_string(o.frames)});
  return arguments;
}

// One job per fresh run of the shard's range, then one per skill's new profile, those dealt
// to the shards in turn; a new profile starts in the first set asked for.
std::vector<BalanceJob> JobsOf(const BalancePlan& plan, const BalanceOptions& o) {
  std::vector<BalanceJob> jobs;
  const auto [first, end] = plan.shard.Range(o.runs);
  for (const BalanceSet& set : plan.sets) {
    for (const std::string& skill : plan.skills) {
      for (int run = first; run < end; ++run) {
        // The seed follows the run's index in the whole plan, not its place in the shard: with
        // --seed 1, run 40 has seed 41 whichever shard plays it. The sets and skills all meet the
        // same seeds. Past the largest 32-bit value the unsigned sum wraps round to 0.
        const std::uint32_t seed = o.seed + static_cast<std::uint32_t>(run);
        jobs.push_back({WorkerArguments(o, set, skill, seed, 1), set.code, skill, run, 1, false});
      }
    }
  }
  const BalanceSet& start = plan.sets.front();
  for (std::size_t s = 0; o.firstRuns > 0 && s < plan.skills.size(); ++s) {
    // A profile goes to one shard whole, because its runs are played in a row. With three skills
    // and N = 2, shard 1 takes skills 0 and 2 and shard 2 takes skill 1. If N exceeds the number
    // of skills, the later shards have no profile to play.
    if (static_cast<int>(s % static_cast<std::size_t>(plan.shard.count)) != plan.shard.index - 1) continue;
    jobs.push_back({WorkerArguments(o, start, plan.skills[s], o.seed, o.firstRuns), start.code, plan.skills[s], 0, o.firstRuns, true});
  }
  return jobs;
}

struct JobOutput {
  std::vector<std::string> lines;
  // Stays -1 until the pool reports an exit, so a job without a reported exit counts as failed.
  int exitCode = -1;
};

// Every job played by worker processes of this executable, `parallel` at once; a terminal
// sees the runs counted on a bar.
std::vector<JobOutput> PlayJobs(const std::vector<BalanceJob>& jobs, int parallel, const fs::path& log, std::ostream& out) {
  std::size_t total = 0;
  std::vector<WorkerPool::Arguments> arguments;
  for (const BalanceJob& job : jobs) {
    total += static_cast<std::size_t>(job.runs);
    arguments.push_back(job.arguments);
  }
  // Sized before the pool starts: the callbacks file by job index, so the order in which the
  // workers finish does not show in the results.
  std::vector<JobOutput> outputs(jobs.size());
  const bool terminal = ::isatty(::fileno(stdout)) == 1;
  std::size_t done = 0;
  if (terminal) DrawBar(out, done, total);
  // The workers find the resources this process found.
  ::setenv(engine::Resources::kFolderVariable, ResourceFolder().c_str(), 1);
  std::error_code error;
  fs::remove(log, error);
  // read_symlink sets `error` anew and clears it on success, so a log that could not be removed
  // has no say in the choice below.
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  WorkerPool pool(error ? fs::path("/proc/self/exe") : self, parallel, log);
  pool.Run(
      arguments,
      [&](std::size_t job, const std::string& line) {
        outputs[job].lines.push_back(line);
        // A line stands for one run, so counting lines moves the bar.
        if (terminal) DrawBar(out, ++done, total);
      },
      [&outputs](std::size_t job, int code) { outputs[job].exitCode = code; });
  if (terminal) out << "\n";
  return outputs;
}

// The job's lines filed into their table; the reason when the worker failed.
std::optional<std::string> FileJob(const BalanceJob& job, const JobOutput& output, BalanceTable& runs, BalanceTable& firstRuns) {
  // The checks run from the most telling reason to the least: an unreadable line, the worker's own
  // "error" text, a line the table refuses, a wrong number of lines, and last the exit code. A
  // worker that crashes after 3 good lines of 50 is so reported as "it printed 3 of its 50 runs".
  BalanceTable& table = job.firstRunsOfAProfile ? firstRuns : runs;
  for (std::size_t i = 0; i < output.lines.size(); ++i) {
    const auto line = engine::ParseJson(output.lines[i]);
    if (!line || !line->is_object()) return "it printed a line that is no JSON object";
    if (line->contains("error") && (*line)["error"].is_string()) return (*line)["error"].get<std::string>();
    if (auto refused = table.Add(job.set, job.skill, job.firstRun + static_cast<int>(i), *line)) return refused;
  }
  if (output.lines.size() != static_cast<std::size_t>(job.runs))
    return "it printed " + std::to_string(output.lines.size()) + " of its " + std::to_string(job.runs) + " runs";
  if (output.exitCode != 0) return "it ended with exit code " + std::to_string(output.exitCode);
  return std::nullopt;
}

}  // namespace

CLI::App* BalanceCommand::AddCommand(CLI::App& app) {
  CLI::App* command = app.add_subcommand("balance", "Play many headless runs and write a balance table and report");
  // The parser keeps references to these fields and fills them after this method has returned, so
  // they must outlive it; a static member does.
  BalanceOptions& o = options_;
  command->add_option("--runs", o.runs, "Runs per starting set and skill")->capture_default_str()->check(NumberIn(1, 100000, NumberKind::Whole));
  command->add_option("--skills", o.skills, "Autopilot skills, each from 0 to 1")->delimiter(',')->capture_default_str();
  command->add_option("--sets", o.sets, "Starting environment sets by code (default: every built-in set)")->delimiter(',');
  // The check applies to values given on the command line, so the default 0 may lie outside it and
  // tells Play that nothing was asked. --frames uses 0 in the same way.
  command->add_option("--jobs", o.jobs, "Worker processes at once (default: one per core)")->check(NumberIn(1, 1024, NumberKind::Whole));
  command->add_option("--seed", o.seed, "Seed of run 0; run i is seeded with seed + i")->capture_default_str()->check(NumberIn(0, 4294967295.0, NumberKind::Whole));
  command->add_option("--max-distance", o.maxDistance, "Metres after which a run stops, marked \"stopped\" (0: none, the frame cap holds)")
      ->capture_default_str()
      ->check(NumberIn(0, 100000000));
  command->add_option("--frames", o.frames, "Frames one run may last (default: four hours)")->check(NumberIn(1, 6.0 * game::kHeadlessRunFrameCap, NumberKind::Whole));
  command->add_option("--first-runs", o.firstRuns, "Runs a new profile plays in a row per skill, for the objectives it completes (0: none)")
      ->capture_default_str()
      ->check(NumberIn(0, 100000, NumberKind::Whole));
  command->add_option("--shard", o.shard, "Play only the K-th of N ranges of run indices and write its tables (no report)");
  command->add_option("--out", o.outDir, "Folder for runs.csv, first_runs.csv and report.html");
  command->add_flag("--no-report", o.noReport, "Write the tables only");
  merge_ = command->add_subcommand("merge", "Join the tables of shards into one and draw its report");
  merge_->add_option("folders", o.mergeDirs, "Folders holding a shard's runs.csv")->required()->check(CLI::ExistingDirectory);
  // Fills the same outDir as the parent command's --out, so Run can test one field for both.
  merge_->add_option("--out", o.outDir, "Folder for the joined tables and report.html")->required();
  merge_->add_flag("--no-report", o.noReport, "Write the joined tables only");
  return command;
}

int BalanceCommand::Run(std::ostream& out, std::ostream& err) {
  if (options_.outDir.empty()) {
    err << "ambertrail: balance needs --out DIR\n";
    return 2;
  }
  // A CLI11 subcommand converts to true when it was given on the command line. merge_ is null
  // until AddCommand has run.
  return *merge_ ? Merge(out, err) : Play(out, err);
}

int BalanceCommand::Play(std::ostream& out, std::ostream& err) {
  const BalanceOptions& o = options_;
  const fs::path folder = o.outDir;
  const auto plan = PlanOf(o, err);
  if (!plan) return 2;
  // The folder is made only once every option is known to be good.
  if (const auto problem = OutFolderProblem(folder)) {
    err << "ambertrail: " << *problem << "\n";
    return 2;
  }
  const std::vector<BalanceJob> jobs = JobsOf(*plan, o);
  // hardware_concurrency may return 0 when the number of cores is unknown; one worker is then
  // used.
  const int parallel = o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const std::vector<JobOutput> outputs = PlayJobs(jobs, parallel, folder / kWorkerLog, out);
  BalanceTable runs(plan->knownCodes);
  BalanceTable firstRuns(plan->knownCodes);
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    // Jobs are filed in the plan's order, and the first problem ends the command before a table is
    // written. The message spells out the worker's arguments so that this one job can be played
    // again by hand.
    if (const auto problem = FileJob(jobs[j], outputs[j], runs, firstRuns)) {
      std::string command = "ambertrail";
      for (const std::string& argument : jobs[j].arguments) command += " " + argument;
      err << "ambertrail: a balance worker failed: " << *problem << " (" << command << "; its log: " << (folder / kWorkerLog).string() << ")\n";
      return 1;
    }
  }
  if (!WriteTable(runs, folder / kRunsFile) || !WriteTable(firstRuns, folder / kFirstRunsFile)) {
    err << "ambertrail: the tables could not be written in " << folder.string() << "\n";
    return 1;
  }
  // The runs of the new profiles are not in this count; they are in the other table.
  out << runs.Rows().size() << " runs written to " << (folder / kRunsFile).string() << "\n";
  if (!o.shard.empty() || o.noReport) return 0;  // a shard's report is drawn by the merge
  return FinishWithReport(folder, out, err);
}

int BalanceCommand::Merge(std::ostream& out, std::ostream& err) {
  const fs::path folder = options_.outDir;
  if (const auto problem = OutFolderProblem(folder)) {
    err << "ambertrail: " << *problem << "\n";
    return 2;
  }
  std::optional<BalanceTable> runs;
  std::optional<BalanceTable> firstRuns;
  // Adds one file to a table. The first file read makes the table with the set codes of its own
  // header; Read then refuses a later file whose columns differ, and a run that an earlier file
  // already held.
  const auto join = [&err](std::optional<BalanceTable>& table, const fs::path& file) {
    const auto text = engine::Files::Read(file);
    if (!text) {
      err << "ambertrail: " << file.string() << " cannot be read\n";
      return false;
    }
    if (!table) table.emplace(BalanceTable::SetCodesOf(*text));
    if (const auto problem = table->Read(*text)) {
      err << "ambertrail: " << file.string() << ": " << *problem << "\n";
      return false;
    }
    return true;
  };
  for (const std::string& shard : options_.mergeDirs) {
    if (!join(runs, fs::path(shard) / kRunsFile)) return 2;
    std::error_code error;
    // A shard may lack first_runs.csv, but one that is there must be readable and fit; runs.csv is
    // needed from each folder.
    if (fs::exists(fs::path(shard) / kFirstRunsFile, error) && !join(firstRuns, fs::path(shard) / kFirstRunsFile)) return 2;
  }
  // No folder had first runs: a table with a header and no rows is written, its set codes taken
  // from the first shard's runs.csv. The option is required, so the list has a first folder, and
  // `runs` is filled by now for the same reason.
  if (!firstRuns) firstRuns.emplace(BalanceTable::SetCodesOf(engine::Files::Read(fs::path(options_.mergeDirs.front()) / kRunsFile).value_or("")));
  if (!WriteTable(*runs, folder / kRunsFile) || !WriteTable(*firstRuns, folder / kFirstRunsFile)) {
    err << "ambertrail: the tables could not be written in " << folder.string() << "\n";
    return 1;
  }
  out << runs->Rows().size() << " runs written to " << (folder / kRunsFile).string() << "\n";
  if (options_.noReport) return 0;
  return FinishWithReport(folder, out, err);
}
