#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/resources.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The built-in data is found from the executable: installed beside bin/, in a build tree
// beside the binary or one folder above it (tests, tools, benchmarks).
TEST(ResourceFolder, IsLookedForBesideTheExecutableThenOneFolderUp) {
  const struct {
    fs::path executable;
    std::vector<fs::path> expected;
  } cases[] = {
      {"/usr/local/bin/ambertrail", {"/usr/local/bin/share/ambertrail", "/usr/local/share/ambertrail"}},
      {"/work/build/release/ambertrail", {"/work/build/release/share/ambertrail", "/work/build/share/ambertrail"}},
      {"/work/build/test/tests/engine_tests", {"/work/build/test/tests/share/ambertrail", "/work/build/test/share/ambertrail"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Resources::FoldersBeside(c.executable), c.expected) << c.executable;
  EXPECT_EQ(Resources::RootsIn("/opt/at/share/ambertrail"),
            (std::vector<fs::path>{"/opt/at/share/ambertrail/data", "/opt/at/share/ambertrail/generated"}));
}

class ResourceFolderVariable : public ::testing::Test {
 protected:
  void TearDown() override { ::unsetenv(Resources::kFolderVariable); }
};

TEST_F(ResourceFolderVariable, NamesTheFolderAndAnEmptyOneIsIgnored) {
  ::setenv(Resources::kFolderVariable, "/somewhere/else", 1);
  EXPECT_EQ(Resources::DefaultFolder(), fs::path("/somewhere/else"));
  EXPECT_EQ(Resources().Roots(), Resources::RootsIn("/somewhere/else"));

  ::setenv(Resources::kFolderVariable, "", 1);
  const fs::path found = Resources::DefaultFolder();
  // This test binary sits in the build tree, whose share/ambertrail links the real data.
  EXPECT_TRUE(fs::is_regular_file(found / "data" / "settings.txt")) << found;
  EXPECT_TRUE(Resources().Find("QIXGameData/Powers")) << found;
}

}  // namespace
}  // namespace engine
