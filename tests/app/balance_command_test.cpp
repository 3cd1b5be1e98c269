/*
 * Runs the built game executable as a child process through the shell and checks what its balance
 * commands leave behind: the exit code, the printed text, the CSV tables and the HTML report. The
 * fixture gives each test a temporary folder and starts commands inside it, so relative --out
 * paths land there and can be read back by the same short names. CsvRows and RowAsMap turn a table
 * into cells looked up by column name. Tests that play more than one command depend on their
 * order, since a merge reads the folders that earlier shard commands wrote.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/json.h"

namespace {

namespace fs = std::filesystem;

// Tiny balance invocations: two skills, the first set, two runs each, held to 60 m.
constexpr const char* kTiny = "--sets fh --skills 0.6,1 --runs 2 --first-runs 3 --max-distance 60 --seed 5";
// One run of the perfect pilot, and no new profile.
constexpr const char* kOneRun = "--sets fh --skills 1 --runs 1 --first-runs 0 --max-distance 60 --seed 5";

// What one shell command gave back. An exitCode of -1 means no ordinary exit status was obtained,
// so it matches neither success nor a refusal code such as 2.
struct Outcome {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Splits on commas alone and knows no quoting, so a quoted cell holding a comma would come apart.
// Empty cells are kept: "a,,b" gives three cells and "a," gives two. The newline that ends the
// text adds no row, and empty text gives no rows at all.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells(1);
    for (char c : line) {
      if (c == ',') {
        cells.emplace_back();
      } else {
        cells.back() += c;
      }
    }
    rows.push_back(cells);
  }
  return rows;
}

// "ambertrail balance ..." run as a maker would, without a display, the output through a
// file (not a terminal, so no progress bar), each test in a folder of its own.
class BalanceCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart; the random number does the
    // same for tests within one process and for folders left by an earlier process with the same
    // id.
    folder_ = fs::temp_directory_path() / ("ambertrail_balance_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The environment text lands after env's own options, so env reads NAME=value there as an
  // assignment for the game alone. The arguments go in unquoted, which lets the shell split them
  // into words.
  Outcome Run(const std::string& arguments, const std::string& environment = "") {
    return RunShell(environment + " '" + AMBERTRAIL_EXECUTABLE + "' " + arguments);
  }
  Outcome RunShell(const std::string& command) {
    const fs::path log = folder_ / "out.txt";
    // Leak checking is off because a leak report at exit would change the exit code and add text
    // to the output under test. The redirection sends stdout to the log first and then stderr to
    // the same place.
    const std::string line = "cd '" + folder_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 " + command +
                             " > '" + log.string() + "' 2>&1";
    const int status = std::system(line.c_str());
    // The status is the shell's, hence the WIFEXITED test before the exit code is taken. The log
    // is read only after system() has returned, when the command has finished writing, and the
    // next command overwrites it.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, engine::Files::Read(log).value_or("")};
  }
  // A file that cannot be read comes back as empty text, which CsvRows turns into zero rows, so
  // the row counts in the tests also catch a table that was not written.
  std::string Read(const std::string& file) { return engine::Files::Read(folder_ / file).value_or(""); }
  bool Exists(const std::string& file) { return fs::exists(folder_ / file); }

  fs::path folder_;
};

// Pairs cells with the header by position and stops at the shorter of the two. Looking up an
// unknown column with [] yields an empty string, while at() throws.
std::map<std::string, std::string> RowAsMap(const std::vector<std::string>& header, const std::vector<std::string>& row) {
  std::map<std::string, std::string> cells;
  for (std::size_t i = 0; i < header.size() && i < row.size(); ++i) cells[header[i]] = row[i];
  return cells;
}

// One row per run, in the documented columns, every cell of a run what the headless JSON
// line of the same run prints; a perfect pilot is stopped at the cap and says so.
TEST_F(BalanceCommandTest, TheTableHasOneRowPerRunInTheDocumentedColumns) {
  const Outcome outcome = Run(std::string("balance ") + kTiny + " --no-report --out table");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
  const auto rows = CsvRows(Read("table/runs.csv"));
  ASSERT_EQ(rows.size(), 1u + 2 * 2) << "a header and a row for each of two runs at two skills";
  const std::vector<std::string>& header = rows.front();
  const std::vector<std::string> leading{"set", "skill", "run", "seed", "distance", "score", "coins", "gems", "pickups",
                                         "powers_used", "death", "ended", "stumbles", "pieces", "frames", "sim_seconds",
                                         "sets", "transitions", "balloon_rides", "balloon_hits", "weekly_earned"};
  // Checked first because the comparison below builds a range of this length from the front of the
  // header. Only the front and the back are pinned exactly; between them the stats columns are
  // looked up by name, so others may be added there.
  ASSERT_GE(header.size(), leading.size());
  EXPECT_EQ(std::vector<std::string>(header.begin(), header.begin() + static_cast<std::ptrdiff_t>(leading.size())), leading);
  const std::vector<std::string> trailing{"seconds_in.fh", "seconds_in.df", "seconds_in.amb", "seconds_in.cv",
                                          "objectives_earned", "legendary_earned", "rank"};
  EXPECT_EQ(std::vector<std::string>(header.end() - static_cast<std::ptrdiff_t>(trailing.size()), header.end()), trailing);
  for (const char* stat : {"stats.CollectCoins", "stats.Distance", "stats.PassAnObstacle"})
    EXPECT_NE(std::find(header.begin(), header.end(), stat), header.end()) << stat;

  struct Expected {
    const char* skill;
    int run;
    const char* seed;
  };
  // Rows are ordered by skill, then by run. The seed is the base seed 5 plus the run number and
  // starts over for each skill, so both skills meet seeds 5 and 6.
  constexpr Expected kRows[] = {{"0.6", 0, "5"}, {"0.6", 1, "6"}, {"1", 0, "5"}, {"1", 1, "6"}};
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(rows[i + 1].size(), header.size());
    auto cells = RowAsMap(header, rows[i + 1]);
    EXPECT_EQ(cells["set"], "fh");
    EXPECT_EQ(cells["skill"], kRows[i].skill);
    EXPECT_EQ(cells["run"], std::to_string(kRows[i].run));
    EXPECT_EQ(cells["seed"], kRows[i].seed);
    EXPECT_EQ(cells["seconds_in.fh"], cells["sim_seconds"]) << "a run that stays in its set spends all its time there";
    // The same run played by the headless command prints the same numbers.
    const Outcome line = Run(std::string("--headless --json --runs 1 --max-distance 60 --seed ") + kRows[i].seed + " --bot-skill " + kRows[i].skill);
    // The output also holds log text, so the JSON line is cut out from its opening {"run" to the
    // line's end. If it is absent, find gives npos; min brings that down to the text's size, so
    // substr returns empty text instead of throwing and the assertion below can show the output.
    const std::string printed = line.output.substr(std::min(line.output.find("{\"run\""), line.output.size()));
    const auto json = engine::ParseJson(printed.substr(0, printed.find('\n')));
    ASSERT_TRUE(json.has_value()) << line.output;
    // Numbers are compared as written text, without a tolerance, so a change in how either side
    // formats them fails here too.
    for (const char* field : {"distance", "score", "coins", "frames", "sim_seconds", "pieces", "stumbles"})
      EXPECT_EQ(cells[field], engine::WriteJson((*json)[field])) << field;
    // Strings are taken out with get, because their JSON text would carry quotes that the cell
    // does not have.
    EXPECT_EQ(cells["death"], (*json)["death"].get<std::string>());
    EXPECT_EQ(cells["ended"], (*json)["ended"].get<std::string>());
    EXPECT_EQ(cells["stats.CollectCoins"], engine::WriteJson((*json)["stats"]["CollectCoins"]));
  }
  // Row 0 is the header and rows 1 and 2 are skill 0.6, so row 3 is the first run at skill 1.
  const auto perfect = RowAsMap(header, rows[3]);
  EXPECT_EQ(perfect.at("ended"), "stopped") << "skill 1 never dies: the cap ends its run";
  EXPECT_GE(std::stod(perfect.at("distance")), 60.0);
}

// A new profile plays its first runs in a row; the table says what it has completed after each.
TEST_F(BalanceCommandTest, TheFirstRunsOfANewProfileCountWhatItCompleted) {
  const Outcome outcome = Run(std::string("balance ") + kTiny + " --no-report --out table");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
  const auto rows = CsvRows(Read("table/first_runs.csv"));
  ASSERT_EQ(rows.size(), 1u + 2 * 3) << "three runs in a row at each of two skills";
  EXPECT_EQ(rows.front(), CsvRows(Read("table/runs.csv")).front()) << "both tables share their columns";
  for (std::size_t i = 1; i < rows.size(); ++i) {
    auto cells = RowAsMap(rows.front(), rows[i]);
    // Each profile takes three rows. Row 4 gives (4 - 1) % 3 = 0, so the second skill starts again
    // at run 0 with seed 5.
    EXPECT_EQ(cells["run"], std::to_string((i - 1) % 3));
    EXPECT_EQ(cells["seed"], std::to_string(5 + (i - 1) % 3)) << "run i of the profile is seeded with seed + i";
    // Completed objectives may not fall from one run to the next. A profile's first row is left
    // out, since the row above it belongs to another profile or is the header.
    if ((i - 1) % 3 > 0)
      EXPECT_GE(std::stoi(cells["objectives_earned"]), std::stoi(RowAsMap(rows.front(), rows[i - 1])["objectives_earned"]));
  }
}

// Worker processes, their number and the machines they run on never change the tables.
TEST_F(BalanceCommandTest, TheSameRunsGiveTheSameBytesHoweverTheyArePlayed) {
  // The reference tables: one worker, no shards. Each way below must reproduce them byte for byte.
  ASSERT_EQ(Run(std::string("balance ") + kTiny + " --no-report --jobs 1 --out one").exitCode, 0);
  struct Way {
    const char* name;
    std::vector<std::string> commands;
  };
  const Way kWays[] = {
      {"again", {std::string("balance ") + kTiny + " --no-report --jobs 1 --out same"}},
      {"four workers", {std::string("balance ") + kTiny + " --no-report --jobs 4 --out same"}},
      {"two merged shards",
       {std::string("balance ") + kTiny + " --jobs 2 --shard 2/2 --out b", std::string("balance ") + kTiny + " --jobs 2 --shard 1/2 --out a",
        "balance merge a b --no-report --out same"}},
  };
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    // Clears the tables of the way before, so that they cannot pass for this one's.
    fs::remove_all(folder_ / "same");
    for (const std::string& command : way.commands) {
      const Outcome outcome = Run(command);
      ASSERT_EQ(outcome.exitCode, 0) << command << "\n" << outcome.output;
    }
    EXPECT_EQ(Read("same/runs.csv"), Read("one/runs.csv"));
    EXPECT_EQ(Read("same/first_runs.csv"), Read("one/first_runs.csv"));
  }
  // Folder a is still there because the loop removes only "same".
  EXPECT_LT(CsvRows(Read("a/runs.csv")).size(), CsvRows(Read("one/runs.csv")).size()) << "a shard plays only its part";
}

// Asks the same interpreter that the bare-python script below starts; the exit status is 0 only
// when the import works.
bool PlottingLibraryPresent() { return std::system("/usr/bin/python3 -c 'import matplotlib' > /dev/null 2>&1") == 0; }

// The report is drawn without a display and stands alone: every picture is in the page.
TEST_F(BalanceCommandTest, TheReportIsDrawnWithoutADisplay) {
  if (!PlottingLibraryPresent()) GTEST_SKIP() << "python3-matplotlib is not installed (scripts/deps installs it)";
  const Outcome outcome = Run(std::string("balance ") + kTiny + " --out report");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
  const std::string page = Read("report/report.html");
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  for (const char* section : {"Distance reached", "Survival", "Causes of death", "Earnings", "Powers and pickups", "Time per set",
                              "Transitions and balloon rides", "A new profile&#x27;s first runs"}) {
    const std::size_t at = page.find("<h2>" + std::string(section) + "</h2>");
    ASSERT_NE(at, std::string::npos) << section;
    // The first picture after the heading must open the very next line. If a section had none, the
    // search would run on to a later section's picture and the positions would differ.
    EXPECT_EQ(page.find("<img alt=", at), page.find('\n', at) + 1) << section << ": its picture follows";
  }
  EXPECT_EQ(page.find("src=\"data:image/png;base64,"), page.find("src=\"")) << "pictures are embedded";
  EXPECT_EQ(page.find("src=\"http"), std::string::npos);
}

// Without Python or matplotlib the tables are still written, and the message says what to install.
TEST_F(BalanceCommandTest, WithoutThePlottingLibraryTheTablesAreWrittenAndTheCommandFails) {
  // The -S option keeps Python from adding its site-packages folders, so the interpreter runs but
  // cannot import matplotlib, even on a machine that has it.
  ASSERT_TRUE(engine::Files::WriteAtomic(folder_ / "bare-python", "#!/bin/sh\nexec /usr/bin/python3 -S \"$@\"\n"));
  fs::permissions(folder_ / "bare-python", fs::perms::owner_all);
  struct Case {
    const char* interpreter;
    const char* says;
  };
  // Two different failures: no interpreter at all, and one without the library. The relative path
  // works because the command is started inside the test's folder.
  const Case kCases[] = {{"/nonexistent/python3", "install python3 and python3-matplotlib"},
                         {"./bare-python", "install python3-matplotlib"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.interpreter);
    fs::remove_all(folder_ / "bare");
    const Outcome outcome = Run(std::string("balance ") + kOneRun + " --out bare",
                                std::string("AMBERTRAIL_PYTHON=") + c.interpreter);
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_NE(outcome.output.find(c.says), std::string::npos) << outcome.output;
    EXPECT_EQ(CsvRows(Read("bare/runs.csv")).size(), 2u) << "the header and the one run";
    EXPECT_FALSE(Exists("bare/report.html"));
  }
}

// Options the command cannot play with are refused before anything is played or made.
TEST_F(BalanceCommandTest, BadOptionsAreRefusedWithAMessage) {
  ASSERT_TRUE(engine::Files::WriteAtomic(folder_ / "a-file", "not a folder\n"));
  struct Refused {
    const char* arguments;
    const char* says;
  };
  // A refusal names the part at fault: "0.6,x" is answered with x alone. K in K/N counts from 1
  // and may not exceed N, so both 0/2 and 3/2 are refused. The set cv is known but not playable
  // here, and so gets another message than zz.
  const Refused kRefused[] = {
      {"balance --shard 3/2 --out made", "--shard 3/2: give K/N"},
      {"balance --shard 0/2 --out made", "--shard 0/2: give K/N"},
      {"balance --shard two --out made", "give K/N"},
      {"balance --skills 1.5 --out made", "--skills 1.5: give numbers from 0 to 1"},
      {"balance --skills 0.6,x --out made", "--skills x: give numbers from 0 to 1"},
      {"balance --sets zz --out made", "--sets zz: no such set (the sets are: fh, df, amb, cv)"},
      {"balance --sets cv --out made", "--sets cv: it ships as a download"},
      {"balance --jobs 0 --out made", "from 1 to 1024"},
      {"balance --runs 1", "balance needs --out DIR"},
      {"balance --out a-file", "--out a-file is a file, not a folder"},
      {"balance merge nowhere --out made", "nowhere"},
  };
  for (const Refused& r : kRefused) {
    SCOPED_TRACE(r.arguments);
    const Outcome outcome = Run(r.arguments);
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_NE(outcome.output.find(r.says), std::string::npos) << outcome.output;
    // The output folder must not appear even empty, which shows that the options were checked
    // before it was created.
    EXPECT_FALSE(Exists("made"));
  }
}

// A worker whose first run began in another set than asked fails rather than file the run
// under the wrong set; the command names the worker's command line.
TEST_F(BalanceCommandTest, AWorkerRefusesARunThatBeganInAnotherSet) {
  const Outcome outcome = Run("balance-worker --set cv --set-id 4 --skill 1 --seed 5 --runs 1 --max-distance 30");
  EXPECT_EQ(outcome.exitCode, 2);
  // The text searched for stops before the closing quote and brace, leaving the message free to go
  // on with details.
  EXPECT_NE(outcome.output.find(R"({"error":"the set cv cannot be played on a fresh profile)"), std::string::npos) << outcome.output;
}

// A shard merged twice would count its runs twice: the merge refuses it.
TEST_F(BalanceCommandTest, AMergeRefusesAShardGivenTwice) {
  // Shard 1/1 is the whole job, so folder a is valid by itself and only naming it twice can make
  // the merge fail.
  ASSERT_EQ(Run(std::string("balance ") + kOneRun + " --shard 1/1 --out a").exitCode, 0);
  const Outcome outcome = Run("balance merge a a --out joined");
  EXPECT_NE(outcome.exitCode, 0);
  EXPECT_NE(outcome.output.find("is there twice"), std::string::npos) << outcome.output;
  EXPECT_FALSE(Exists("joined/runs.csv"));
}

// On a terminal the runs are counted on one redrawn line; into a file, plain lines only.
TEST_F(BalanceCommandTest, AProgressBarIsDrawnOnlyOnATerminal) {
  if (std::system("command -v script > /dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) to give the command a terminal";
  const std::string balance = std::string("'") + AMBERTRAIL_EXECUTABLE + "' balance " + kOneRun + " --no-report --out bar";
  // With -e script returns the command's own exit code, and -c takes the command as one string,
  // hence the double quotes around the single-quoted path. The recording goes to /dev/null, while
  // the terminal's output still reaches the log.
  const Outcome terminal = RunShell("script -qec \"" + balance + "\" /dev/null");
  EXPECT_EQ(terminal.exitCode, 0) << terminal.output;
  // One run and no first runs make a total of 1, so the finished bar reads 1/1. The leading
  // carriage return is what redraws the line in place.
  EXPECT_NE(terminal.output.find("\r[########################################] 1/1 runs"), std::string::npos) << terminal.output;
  const Outcome file = Run(std::string("balance ") + kOneRun + " --no-report --out plain");
  EXPECT_EQ(file.exitCode, 0) << file.output;
  EXPECT_EQ(file.output.find('\r'), std::string::npos) << file.output;
  EXPECT_NE(file.output.find("1 runs written to plain/runs.csv"), std::string::npos) << file.output;
}

}  // namespace
