#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "engine/files.h"
#include "support/asset_server_process.h"

namespace {

namespace fs = std::filesystem;

// The whole path of a downloadable world, through the real executables and the bundles the
// build makes: the asset server serves the build's bundles folder on a free loopback port,
// "ambertrail content download" stores them in a scratch data folder, and a headless game on
// that folder mounts them and plays into the downloaded worlds.
class ContentEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("ambertrail_content_e2e_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
    server_ = std::make_unique<AssetServerProcess>(AMBERTRAIL_ASSET_SERVER, AMBERTRAIL_BUNDLES_DIR);
    address_ = server_->FirstLine();
    ASSERT_EQ(address_.rfind("http://127.0.0.1:", 0), 0u) << address_;
  }
  void TearDown() override {
    server_.reset();
    fs::remove_all(folder_);
  }

  fs::path DataFolder(const std::string& name) {
    const fs::path dir = folder_ / name;
    EXPECT_TRUE(engine::Files::WriteAtomic(dir / "device-settings.txt", "pyx-server = " + address_ + "\n"));
    return dir;
  }

  // The game's own output (stdout) and its log (stderr), kept apart.
  struct Result {
    int code = -1;
    std::string out, log;
  };
  Result Run(const std::string& arguments, const fs::path& dataDir) {
    const fs::path out = folder_ / "out.txt", log = folder_ / "log.txt";
    const std::string command = "env -u DISPLAY -u AMBERTRAIL_RESOURCES ASAN_OPTIONS=detect_leaks=0 '" +
                                std::string(AMBERTRAIL_EXECUTABLE) + "' " + arguments + " --data-dir '" + dataDir.string() +
                                "' > '" + out.string() + "' 2> '" + log.string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, engine::Files::Read(out).value_or(""),
            engine::Files::Read(log).value_or("")};
  }

  static std::string Stored(const std::string& base) {
    std::string version = AMBERTRAIL_VERSION;
    for (char& c : version) c = c == '.' ? '_' : c;
    return base + "_android_" + version + "_1.assetbundle";
  }

  fs::path folder_;
  std::unique_ptr<AssetServerProcess> server_;
  std::string address_;
};

// One run at full skill that takes every world junction it meets.
// A perfect pilot never dies: each run is held to 200 s of play (seed 1 changes world in it).
constexpr const char* kIntoNewWorlds = "--headless --seed 1 --bot-skill 1 --env-change always --json --frames 12000";

TEST_F(ContentEndToEndTest, DownloadedWorldsAreStoredAndTheNextGamePlaysIntoThem) {
  const fs::path data = DataFolder("downloaded");
  const Result download = Run("content download", data);
  ASSERT_EQ(download.code, 0) << download.out << download.log;
  for (const std::string base : {"ambertrail", "corvale"}) {
    EXPECT_NE(download.out.find("downloading " + base), std::string::npos) << download.out;
    EXPECT_TRUE(fs::exists(data / Stored(base))) << base;
  }
  // Each world counts as soon as its own download completes, before the batch has ended.
  EXPECT_NE((download.out + download.log).find("content: 3 of 4 environment sets present"), std::string::npos)
      << download.out << download.log;
  const std::string record = engine::Files::Read(data / "DownloadedAssetBundles").value_or("");
  EXPECT_NE(record.find(R"({\"name\":\"corvale\",\"version\":1,\"latestVersionNumber\":1})"), std::string::npos) << record;

  const Result played = Run(kIntoNewWorlds, data);
  ASSERT_EQ(played.code, 0) << played.log;
  EXPECT_NE(played.log.find("content: corvale mounted"), std::string::npos) << played.log;
  EXPECT_NE(played.log.find("content: 4 of 4 environment sets present"), std::string::npos) << played.log;
  // The run went through a tunnel into a world that only the download brought.
  const bool downloadedWorld = played.out.find("\"cv\"") != std::string::npos || played.out.find("\"amb\"") != std::string::npos;
  EXPECT_TRUE(downloadedWorld) << played.out;
}

TEST_F(ContentEndToEndTest, AFreshFolderPlaysOnlyTheBuiltInWorlds) {
  const fs::path data = DataFolder("fresh");
  const Result played = Run(kIntoNewWorlds, data);
  ASSERT_EQ(played.code, 0) << played.log;
  EXPECT_NE(played.log.find("content: 2 of 4 environment sets present"), std::string::npos) << played.log;
  EXPECT_EQ(played.log.find("mounted"), std::string::npos) << played.log;
  EXPECT_NE(played.out.find("\"transitions\":"), std::string::npos) << played.out;
  EXPECT_EQ(played.out.find("\"cv\""), std::string::npos) << played.out;
  EXPECT_EQ(played.out.find("\"amb\""), std::string::npos) << played.out;
}

// A world whose stored file went, or no longer opens, is missing again; the other stays.
TEST_F(ContentEndToEndTest, AStoredBundleThatWentOrIsDamagedIsNotPresent) {
  const struct {
    const char* name;
    bool remove;
  } cases[] = {{"removed", true}, {"damaged", false}};
  for (const auto& c : cases) {
    const fs::path data = DataFolder(c.name);
    ASSERT_EQ(Run("content download", data).code, 0) << c.name;
    if (c.remove) {
      fs::remove(data / Stored("corvale"));
    } else {
      ASSERT_TRUE(engine::Files::WriteAtomic(data / Stored("corvale"), "not a bundle"));
    }
    const Result played = Run("--headless --seed 3 --frames 60", data);
    ASSERT_EQ(played.code, 0) << played.log;
    EXPECT_NE(played.log.find("content: 3 of 4 environment sets present"), std::string::npos) << c.name << played.log;
  }
}

// The same seed on copies of the same folder prints the same bytes, downloaded worlds and all.
TEST_F(ContentEndToEndTest, PlayWithDownloadedWorldsIsRepeatable) {
  const fs::path data = DataFolder("original");
  ASSERT_EQ(Run("content download", data).code, 0);
  std::string first;
  for (const char* copy : {"copy_a", "copy_b"}) {
    fs::copy(data, folder_ / copy, fs::copy_options::recursive);
    const Result played = Run(std::string(kIntoNewWorlds) + " --runs 2", folder_ / copy);
    ASSERT_EQ(played.code, 0) << played.log;
    if (first.empty()) {
      first = played.out;
    } else {
      EXPECT_EQ(played.out, first);
    }
  }
}

}  // namespace
