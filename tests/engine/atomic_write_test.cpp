#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "engine/files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A folder of its own, with every process-wide rule of the writer back at its default after.
class AtomicWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("ambertrail_atomic_" + std::to_string(std::random_device{}()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    previousScratch_ = Files::ScratchFolder();
    Files::SetScratchFolder({});
  }
  void TearDown() override {
    Files::SetFaultHookForTests({});
    Files::SetReadOnly(false);
    Files::SetScratchFolder(previousScratch_);
    fs::remove_all(folder_);
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.insert(entry.path().filename().string());
    return names;
  }
  fs::path folder_, previousScratch_;
};

// A full disk fails the write as the system call would: the old file stays whole and no
// empty temporary file is left beside it.
TEST_F(AtomicWriteTest, AFailedWriteKeepsTheOldFileAndRemovesItsTemporaryFile) {
  const fs::path path = folder_ / "stats.sav";
  ASSERT_TRUE(Files::WriteAtomic(path, "old contents"));
  for (const int fault : {ENOSPC, EIO, EDQUOT}) {
    Files::SetFaultHookForTests([fault](const fs::path&) { return fault; });
    EXPECT_FALSE(Files::WriteAtomic(path, "new contents")) << fault;
    Files::SetFaultHookForTests({});
    EXPECT_EQ(Files::Read(path), "old contents") << fault;
    EXPECT_EQ(Names(), std::set<std::string>{"stats.sav"}) << fault;
  }
  // A file that never existed is not created empty either.
  Files::SetFaultHookForTests([](const fs::path&) { return ENOSPC; });
  EXPECT_FALSE(Files::WriteAtomic(folder_ / "prefs.json", "{}"));
  EXPECT_EQ(Names(), std::set<std::string>{"stats.sav"});
}

// A throwaway folder skips both fsyncs but still renames into place; every other folder,
// a sibling whose name merely starts the same included, keeps full durability.
TEST_F(AtomicWriteTest, OnlyTheScratchFolderSkipsFsync) {
  const fs::path scratch = folder_ / "scratch";
  Files::SetScratchFolder(scratch);
  struct Case {
    fs::path path;
    long syncs;
  };
  const Case cases[] = {{scratch / "stats.sav", 0},
                        {scratch / "deep" / "prefs.json", 0},
                        {folder_ / "scratch-real" / "stats.sav", 2},
                        {folder_ / "stats.sav", 2}};
  for (const Case& c : cases) {
    const long before = Files::SyncCount();
    ASSERT_TRUE(Files::WriteAtomic(c.path, "saved")) << c.path;
    EXPECT_EQ(Files::SyncCount() - before, c.syncs) << c.path;
    EXPECT_EQ(Files::Read(c.path), "saved") << c.path;
    EXPECT_FALSE(fs::exists(fs::path(c.path.string() + ".tmp"))) << c.path;
  }
}

// A read-only look neither writes, nor makes folders, nor moves a damaged file aside.
TEST_F(AtomicWriteTest, ReadOnlyWritesNothingAndKeepsDamagedFilesInPlace) {
  ASSERT_TRUE(Files::WriteAtomic(folder_ / "stats.sav", "damaged"));
  Files::SetReadOnly(true);
  EXPECT_FALSE(Files::WriteAtomic(folder_ / "new" / "stats.sav", "x"));
  EXPECT_FALSE(Files::WriteAtomic(folder_ / "stats.sav", "x"));
  EXPECT_FALSE(Files::KeepAside(folder_ / "stats.sav"));
  EXPECT_EQ(Names(), std::set<std::string>{"stats.sav"});
  EXPECT_EQ(Files::Read(folder_ / "stats.sav"), "damaged");
}

TEST_F(AtomicWriteTest, KeepAsideTakesTheFirstFreeNumber) {
  for (int n = 1; n <= 3; ++n) {
    ASSERT_TRUE(Files::WriteAtomic(folder_ / "ObjectivesActivity.txt", "copy " + std::to_string(n)));
    const auto aside = Files::KeepAside(folder_ / "ObjectivesActivity.txt");
    ASSERT_TRUE(aside);
    EXPECT_EQ(aside->filename(), "ObjectivesActivity.txt.unreadable-" + std::to_string(n));
    EXPECT_EQ(Files::Read(*aside), "copy " + std::to_string(n));
  }
  EXPECT_FALSE(fs::exists(folder_ / "ObjectivesActivity.txt"));
  EXPECT_FALSE(Files::KeepAside(folder_ / "ObjectivesActivity.txt")) << "nothing to keep";
}

}  // namespace
}  // namespace engine
