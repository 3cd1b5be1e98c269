#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "binding_fixture.h"
#include "engine/files.h"
#include "game/data_folder_check.h"
#include "game/headless_session.h"
#include "game/profile_report.h"
#include "game/window_session.h"
#include "objectives/objectives_manager.h"
#include "objectives/player_objectives.h"
#include "support/log_capture.h"

namespace {

namespace fs = std::filesystem;

// Every file under a folder with its bytes: what a read-only command must leave as it was.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  if (!fs::exists(folder, ec)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    files[name] = entry.is_directory() ? "<folder>" : engine::Files::Read(entry.path()).value_or("<unreadable>");
  }
  return files;
}

bool HasTemporaryFile(const fs::path& folder) {
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().extension() == ".tmp") return true;
  }
  return false;
}

class DataFolderTest : public BindingTest {
 protected:
  void TearDown() override { engine::Files::SetFaultHookForTests({}); }

  game::GameOptions HeadlessOptions(int runs, float maxDistance) const {
    game::GameOptions options = Options(5, game::kHeadlessRunFrameCap);
    options.keepProgress = true;
    options.runs = runs;
    options.maxDistance = maxDistance;
    options.botSkill = 1.0f;  // never misses: every run reaches the limit
    options.json = true;
    return options;
  }

  // The saved slots of player 1 as the save file holds them.
  engine::Json SavedSlots(const fs::path& file) const {
    const auto root = engine::ParseJson(ReadText(file));
    if (!root) return nullptr;
    return (*root)["data"]["Players"][0]["objectivesActiveData"];
  }

  void DamageCatalogue(const std::string& name) const {
    ASSERT_TRUE(engine::Files::WriteAtomic(folder_ / "res" / "QIXGameData" / (name + ".json"), "{\"hash\":\"0\",\"da"));
  }
};

TEST(DataFolderCheckTest, RefusesAPathThatCannotHoldTheSaves) {
  const fs::path root = fs::temp_directory_path() / ("ambertrail_folder_check_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  ASSERT_TRUE(engine::Files::WriteAtomic(root / "a-file", "x"));
  struct Case {
    fs::path path;
    game::DataFolderUse use;
    const char* problem;  // nullptr: the folder serves
    bool existsAfter;
  };
  const Case cases[] = {
      {"", game::DataFolderUse::Play, "is empty", false},
      {"", game::DataFolderUse::Look, "is empty", false},
      {root / "a-file", game::DataFolderUse::Play, "is not a folder", true},
      {root / "a-file", game::DataFolderUse::Look, "is not a folder", true},
      {root / "a-file" / "below", game::DataFolderUse::Play, "cannot be created", false},
      {"/proc/ambertrail-data", game::DataFolderUse::Play, "cannot be created", false},
      {root / "new" / "deep", game::DataFolderUse::Look, nullptr, false},  // a look never creates it
      {root / "new" / "deep", game::DataFolderUse::Play, nullptr, true},
      {root, game::DataFolderUse::Play, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    const auto problem = game::DataFolderProblem(c.path, c.use);
    if (c.problem == nullptr) {
      EXPECT_FALSE(problem) << *problem;
    } else {
      ASSERT_TRUE(problem);
      EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
      EXPECT_EQ(problem->find('\n'), std::string::npos) << "one line";
    }
    std::error_code ec;
    if (!c.path.empty()) {
      EXPECT_EQ(fs::exists(c.path, ec), c.existsAfter);
    }
  }
  fs::remove_all(root);
}

// A disk that fills up: the session plays, the final save fails, the terminal is told and
// the exit code fails; no empty temporary file stays behind.
TEST_F(DataFolderTest, AFullDiskFailsTheExitCodeAndLeavesNoTemporaryFiles) {
  engine::Files::SetFaultHookForTests([](const fs::path&) { return ENOSPC; });
  std::ostringstream out;
  game::HeadlessSession session(HeadlessOptions(1, 60.0f));
  EXPECT_NE(session.Run(out), 0);
  EXPECT_TRUE(session.FinalSaveFailed());
  EXPECT_FALSE(HasTemporaryFile(folder_));
  EXPECT_FALSE(fs::exists(folder_ / "stats.sav"));

  engine::Files::SetFaultHookForTests({});
  EndProcess();
  game::HeadlessSession healthy(HeadlessOptions(1, 60.0f));
  EXPECT_EQ(healthy.Run(out), 0);
  EXPECT_FALSE(healthy.FinalSaveFailed());
}

// The window's game tells the same: its session knows the final save failed, which the
// window's exit code reports.
TEST_F(DataFolderTest, TheWindowSessionKnowsItsFinalSaveFailed) {
  engine::Files::SetFaultHookForTests([](const fs::path&) { return ENOSPC; });
  game::WindowSession window(Options(3), /*scratchProfile=*/false);
  window.Start();
  for (int i = 0; i < 30; ++i) window.StepFrame(1.0f / 60.0f);
  window.Quit();
  EXPECT_TRUE(window.Session().FinalSaveFailed());
  EXPECT_NE(game::FinalSaveExitCode(window.Session().FinalSaveFailed(), 0, std::cerr), 0);
  EXPECT_FALSE(HasTemporaryFile(folder_));
}

// The same on a real full disk: a tiny tmpfs filled to the last byte. Needs root to mount.
TEST_F(DataFolderTest, ARealFullDiskFailsTheExitCodeAndLeavesNoEmptyFiles) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
  const fs::path disk = folder_ / "disk";
  fs::create_directories(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "tmpfs mount refused";
  {
    std::FILE* filler = std::fopen((disk / "filler").c_str(), "wb");
    ASSERT_NE(filler, nullptr);
    const std::string block(4096, 'x');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
    }
    std::fclose(filler);
  }
  engine::DataFolder::SetPath(disk);
  EndProcess();
  std::ostringstream out;
  game::HeadlessSession session(HeadlessOptions(1, 60.0f));
  const int code = session.Run(out);
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(disk)) names.insert(entry.path().filename().string());
  engine::DataFolder::SetPath(folder_);
  ::umount2(disk.c_str(), MNT_DETACH);
  EXPECT_NE(code, 0);
  EXPECT_EQ(names, std::set<std::string>{"filler"}) << "no empty temporary or target file stays";
}

// The profile command only reads: afterwards the folder holds the same names and bytes, a
// damaged save and a missing folder included.
TEST_F(DataFolderTest, TheProfileCommandLeavesTheFolderAsItFoundIt) {
  const auto empty = Snapshot(folder_);
  std::ostringstream out;
  ASSERT_EQ(game::RunProfileCommand(true, out), 0);
  EXPECT_EQ(Snapshot(folder_), empty) << "no activity file, prefs or save written for a look";

  ASSERT_TRUE(PlayInvocation(Options(3)).ended);
  EndProcess();
  ASSERT_TRUE(engine::Files::WriteAtomic(folder_ / "stats.sav", "{\"hash\":\"0\",\"data\":{\"vers"));
  ASSERT_TRUE(engine::Files::WriteAtomic(folder_ / "prefs.json", "[1,2"));
  ASSERT_TRUE(engine::Files::WriteAtomic(folder_ / "ObjectivesActivity.txt", "not signed"));
  const auto damaged = Snapshot(folder_);
  for (bool json : {true, false}) {
    EndProcess();
    std::ostringstream report;
    ASSERT_EQ(game::RunProfileCommand(json, report), 0);
    EXPECT_EQ(Snapshot(folder_), damaged);
    if (json) {
      EXPECT_EQ((*engine::ParseJson(report.str()))["lifetime"]["gamesPlayed"], 1) << "read from the backup";
    }
  }

  const fs::path missing = folder_ / "never-played";
  engine::DataFolder::SetPath(missing);
  EndProcess();
  EXPECT_EQ(game::RunProfileCommand(true, out), 0);
  EXPECT_FALSE(fs::exists(missing));
  engine::DataFolder::SetPath(folder_);
}

// --data-dir keeps the progress of runs a limit cut short: each is folded in as a finished
// run, and its line says it was stopped.
TEST_F(DataFolderTest, RunsStoppedByALimitAreFoldedIntoTheProfile) {
  std::ostringstream out;
  ASSERT_EQ(game::HeadlessSession(HeadlessOptions(3, 150.0f)).Run(out), 0);
  int distance = 0, coins = 0, lines = 0;
  std::istringstream text(out.str());
  for (std::string line; std::getline(text, line);) {
    const auto json = engine::ParseJson(line);
    ASSERT_TRUE(json) << line;
    if (json->contains("summary")) continue;
    ++lines;
    EXPECT_EQ((*json)["ended"], "stopped") << line;
    EXPECT_EQ((*json)["death"], "None") << line;
    distance += static_cast<int>((*json)["distance"].get<double>());
    coins += (*json)["coins"].get<int>();
  }
  ASSERT_EQ(lines, 3);
  EXPECT_GT(coins, 0);
  EndProcess();
  game::GameSession next;
  next.StartUp(game::GameSession::Mode::Inspect);
  EXPECT_EQ(Player().lifetimePlays, 3);
  EXPECT_EQ(Player().lifetimeDistance, distance);
  EXPECT_GE(Player().coinCount, PlayerStats::defaultCoinCount + coins);
  next.Quit();
}

// A damaged built-in catalogue must not erase the player's records of it: the saved slots
// and their progress are written back untouched, and return with the catalogue.
TEST_F(DataFolderTest, ADamagedObjectivesCatalogueNeverErasesTheSavedSlots) {
  {
    game::GameSession session;
    session.StartUp();
    // Each slot one short of its target, so a start keeps it rather than completing it.
    for (const auto& slot : Player().objectivesActive) {
      const ObjectiveRef record = PlayerObjectives::SlotRecord(slot);
      ASSERT_TRUE(record && record->FirstCondition());
      record->FirstCondition()->_earnedStatValue = record->FirstCondition()->_statValue - 1;
    }
    ASSERT_TRUE(GameProfile::SharedInstance()->Serialize());
    session.Quit();
  }
  // What a start shows of the slots (some recount their progress from the lifetime totals).
  const auto shownSlots = [] {
    std::vector<std::pair<int, int>> slots;
    for (const auto& slot : Player().objectivesActive) {
      const ObjectiveRef record = PlayerObjectives::SlotRecord(slot);
      slots.emplace_back(record ? record->_id : -1, record && record->FirstCondition() ? record->FirstCondition()->_earnedStatValue : -1);
    }
    return slots;
  };
  EndProcess();
  game::GameSession look;
  look.StartUp(game::GameSession::Mode::Inspect);
  const auto shown = shownSlots();
  look.Quit();
  ASSERT_EQ(shown.size(), 3u);
  const engine::Json before = SavedSlots(folder_ / "stats.sav");
  ASSERT_TRUE(before.is_array());
  ASSERT_EQ(before.size(), 3u);
  for (const auto& slot : before) ASSERT_TRUE(slot.is_object());

  const auto legendary = [this](const fs::path& file) {
    return (*engine::ParseJson(ReadText(file)))["data"]["Players"][0]["legendaryProgressData"];
  };
  const engine::Json legendaryBefore = legendary(folder_ / "stats.sav");
  ASSERT_FALSE(legendaryBefore.empty());

  EndProcess();
  DamageCatalogue("Objectives");
  DamageCatalogue("ObjectivesLegendary");
  LogCapture log;
  ASSERT_TRUE(PlayInvocation(Options(3)).ended);  // a run ends and the profile is saved
  EXPECT_TRUE(log.Contains("kept as saved"));
  EXPECT_EQ(SavedSlots(folder_ / "stats.sav"), before);
  EXPECT_EQ(SavedSlots(folder_ / "android_settings.qix"), before);
  EXPECT_EQ(legendary(folder_ / "stats.sav"), legendaryBefore);
  EXPECT_EQ(Player().lifetimePlays, 1) << "the run itself still counts";
  EndProcess();
  std::ostringstream heldReport;  // the look shows the held slots from their saved records
  ASSERT_EQ(game::RunProfileCommand(true, heldReport), 0);
  const engine::Json report = *engine::ParseJson(heldReport.str());
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(report["slots"][i]["held"], true) << heldReport.str();
    EXPECT_EQ(report["slots"][i]["id"], before[i]["PID"]) << heldReport.str();
  }

  EndProcess();
  fs::remove(folder_ / "res" / "QIXGameData" / "Objectives.json");
  fs::remove(folder_ / "res" / "QIXGameData" / "ObjectivesLegendary.json");
  game::GameSession restored;
  restored.StartUp(game::GameSession::Mode::Inspect);
  EXPECT_EQ(shownSlots(), shown) << "the slots and their progress come back with the catalogue";
  restored.Quit();
}

// The daily activity file is treated as the save is: a damaged one is reported, kept aside
// with its bytes, and the built-in catalogue stands in.
TEST_F(DataFolderTest, ADamagedActivityFileIsKeptAsideAndTheBuiltInOneStandsIn) {
  ASSERT_TRUE(engine::Files::WriteAtomic(folder_ / "ObjectivesActivity.txt", "{\"hash\":\"x\",\"data\":[]}"));
  LogCapture log;
  game::GameSession session;
  session.StartUp();
  EXPECT_TRUE(log.Contains("kept as ObjectivesActivity.txt.unreadable-1"));
  EXPECT_EQ(ReadText(folder_ / "ObjectivesActivity.txt.unreadable-1"), "{\"hash\":\"x\",\"data\":[]}");
  EXPECT_FALSE(ObjectivesManager::ActivityObjectives().empty());
  EXPECT_TRUE(fs::exists(folder_ / "ObjectivesActivity.txt")) << "a fresh copy of the built-in one";
  session.Quit();
}

// With both the player's activity file and the built-in catalogue unusable, nothing is
// written over the file: restoring the catalogue brings the daily objective back.
TEST_F(DataFolderTest, AnUnloadableActivityCatalogueIsNotSavedAsAnEmptyList) {
  DamageCatalogue("ObjectivesActivity");
  ASSERT_TRUE(PlayInvocation(Options(3)).ended);
  EXPECT_FALSE(fs::exists(folder_ / "ObjectivesActivity.txt"));
  EndProcess();
  fs::remove(folder_ / "res" / "QIXGameData" / "ObjectivesActivity.json");
  game::GameSession session;
  session.StartUp(game::GameSession::Mode::Inspect);
  EXPECT_FALSE(ObjectivesManager::ActivityObjectives().empty());
  session.Quit();
}

// A scratch profile is throwaway: its saves are atomic but pay no fsync. A real folder
// keeps full durability.
TEST_F(DataFolderTest, OnlyAScratchProfileSkipsFsync) {
  game::GameOptions scratch = HeadlessOptions(2, 60.0f);
  scratch.keepProgress = false;
  const long before = engine::Files::SyncCount();
  game::HeadlessSession(scratch).Play();
  EXPECT_EQ(engine::Files::SyncCount(), before);

  const fs::path real = fs::temp_directory_path() / ("ambertrail_durable_" + std::to_string(::getpid()));
  fs::remove_all(real);
  engine::DataFolder::SetPath(real);
  EndProcess();
  const long beforeReal = engine::Files::SyncCount();
  game::HeadlessSession(HeadlessOptions(2, 60.0f)).Play();
  EXPECT_GE(engine::Files::SyncCount() - beforeReal, 8) << "every save reaches the disk";
  EXPECT_TRUE(fs::exists(real / "stats.sav"));
  engine::DataFolder::SetPath(folder_);
  fs::remove_all(real);
}

// Scratch folders of processes that died without cleaning up are removed at the next start;
// those of live processes stay.
TEST(ScratchDataFolderTest, AStartRemovesTheFoldersOfDeadProcesses) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  const fs::path temp = fs::temp_directory_path();
  const fs::path dead = temp / (std::string(game::ScratchDataFolder::kPrefix) + std::to_string(child) + "-0");
  const fs::path live = temp / (std::string(game::ScratchDataFolder::kPrefix) + std::to_string(::getppid()) + "-77");
  const fs::path other = temp / (std::string(game::ScratchDataFolder::kPrefix) + "notapid");
  for (const fs::path& folder : {dead, live, other}) {
    fs::create_directories(folder);
    ASSERT_TRUE(engine::Files::WriteAtomic(folder / "stats.sav", "x"));
  }
  {
    game::ScratchDataFolder scratch(true);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));
  }
  fs::remove_all(live);
  fs::remove_all(other);
}

}  // namespace
