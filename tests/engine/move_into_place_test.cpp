#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A finished download replaces the file under its real name in one step, and a read-only
// look moves nothing.
TEST(MoveIntoPlaceTest, AWholeFileReplacesTheTargetUnlessFilesAreReadOnly) {
  const fs::path folder = fs::temp_directory_path() / ("ambertrail_move_" + std::to_string(std::random_device{}()));
  ASSERT_TRUE(Files::WriteAtomic(folder / "bundle.part", "new"));
  ASSERT_TRUE(Files::WriteAtomic(folder / "bundle", "old"));

  Files::SetReadOnly(true);
  EXPECT_FALSE(Files::MoveIntoPlace(folder / "bundle.part", folder / "bundle"));
  Files::SetReadOnly(false);
  EXPECT_EQ(Files::Read(folder / "bundle"), "old");

  EXPECT_TRUE(Files::MoveIntoPlace(folder / "bundle.part", folder / "bundle"));
  EXPECT_EQ(Files::Read(folder / "bundle"), "new");
  EXPECT_FALSE(fs::exists(folder / "bundle.part"));
  EXPECT_FALSE(Files::MoveIntoPlace(folder / "bundle.part", folder / "bundle"));  // nothing left to move
  EXPECT_EQ(Files::Read(folder / "bundle"), "new");
  fs::remove_all(folder);
}

}  // namespace
}  // namespace engine
