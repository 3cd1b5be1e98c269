#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "content/bundle_packer.h"
#include "engine/files.h"
#include "support/asset_server_process.h"

namespace {

namespace fs = std::filesystem;

// The whole path of a downloadable world, through the real executables: the packer makes
// the Corvale bundle from a small resource folder, the asset server serves it on a free
// loopback port, "ambertrail content download" stores it in a scratch data folder, and a
// headless game on that folder mounts it and counts the set as present. The game plays
// from a resource folder that mirrors the shipped one, except that its set index ships
// Corvale as a download instead of built in.
class ContentEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("ambertrail_content_e2e_" + std::to_string(std::random_device{}()));
    MirrorResources();
    ASSERT_TRUE(engine::Files::WriteAtomic(folder_ / "from" / "QIXGameData" / "corvale_probe.json", "{\"probe\":1}"));
    ASSERT_TRUE(BundlePacker::Pack(folder_ / "from", "corvale", AMBERTRAIL_VERSION, folder_ / "served"));
    server_ = std::make_unique<AssetServerProcess>(AMBERTRAIL_ASSET_SERVER, folder_ / "served");
    address_ = server_->FirstLine();
    ASSERT_EQ(address_.rfind("http://127.0.0.1:", 0), 0u) << address_;
  }
  void TearDown() override {
    server_.reset();
    fs::remove_all(folder_);
  }

  // data/ and generated/ linked entry by entry, with a set index of our own.
  void MirrorResources() {
    const fs::path data(AMBERTRAIL_DATA_DIR);
    const fs::path sets = fs::path("QIXGameData") / "EnvironmentSet";
    fs::create_directories(folder_ / "res" / "data" / sets);
    fs::create_directory_symlink(AMBERTRAIL_GENERATED_DIR, folder_ / "res" / "generated");
    for (const fs::path& dir : {fs::path(), fs::path("QIXGameData"), sets}) {
      for (const auto& entry : fs::directory_iterator(data / dir)) {
        const fs::path relative = dir / entry.path().filename();
        if (relative == fs::path("QIXGameData") || relative == sets) continue;
        fs::create_symlink(entry.path(), folder_ / "res" / "data" / relative);
      }
    }
    fs::remove(folder_ / "res" / "data" / sets / "EnvironmentSetIndex.json");
    std::string index = engine::Files::Read(data / sets / "EnvironmentSetIndex.json").value_or("");
    const auto corvale = index.find("\"corvale\"");
    ASSERT_NE(corvale, std::string::npos);
    for (int flag = 0, at = static_cast<int>(corvale); flag < 2; ++flag) {
      at = static_cast<int>(index.find("true", at));
      ASSERT_NE(at, static_cast<int>(std::string::npos));
      index.replace(at, 4, "false");
    }
    ASSERT_TRUE(engine::Files::WriteAtomic(folder_ / "res" / "data" / sets / "EnvironmentSetIndex.json", index));
  }

  fs::path DataFolder(const std::string& name) {
    const fs::path dir = folder_ / name;
    EXPECT_TRUE(engine::Files::WriteAtomic(dir / "device-settings.txt", "pyx-server = " + address_ + "\n"));
    return dir;
  }

  std::pair<int, std::string> Run(const std::string& arguments, const fs::path& dataDir) {
    const fs::path log = folder_ / "out.txt";
    const std::string command = "env -u DISPLAY ASAN_OPTIONS=detect_leaks=0 AMBERTRAIL_RESOURCES='" + (folder_ / "res").string() +
                                "' '" + AMBERTRAIL_EXECUTABLE + "' " + arguments + " --data-dir '" + dataDir.string() + "' > '" +
                                log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, engine::Files::Read(log).value_or("")};
  }

  static std::string Undotted(std::string version) {
    for (char& c : version) c = c == '.' ? '_' : c;
    return version;
  }

  fs::path folder_;
  std::unique_ptr<AssetServerProcess> server_;
  std::string address_;
};

constexpr const char* kHeadless = "--headless --seed 3 --frames 60";

TEST_F(ContentEndToEndTest, ADownloadedWorldIsStoredAndTheNextGameMountsIt) {
  const fs::path data = DataFolder("downloaded");
  const auto [code, output] = Run("content download", data);
  ASSERT_EQ(code, 0) << output;
  EXPECT_NE(output.find("downloading corvale"), std::string::npos) << output;

  const std::string record = engine::Files::Read(data / "DownloadedAssetBundles").value_or("");
  EXPECT_NE(record.find(R"({\"name\":\"corvale\",\"version\":1,\"latestVersionNumber\":1})"), std::string::npos) << record;
  EXPECT_TRUE(fs::exists(data / ("corvale_android_" + Undotted(AMBERTRAIL_VERSION) + "_1.assetbundle")));

  const auto [played, log] = Run(kHeadless, data);
  ASSERT_EQ(played, 0) << log;
  EXPECT_NE(log.find("content: corvale mounted"), std::string::npos) << log;
  EXPECT_NE(log.find("content: 4 of 4 environment sets present"), std::string::npos) << log;
}

TEST_F(ContentEndToEndTest, WithoutTheDownloadTheWorldIsMissingAndNothingIsMounted) {
  const fs::path data = DataFolder("fresh");
  const auto [played, log] = Run(kHeadless, data);
  ASSERT_EQ(played, 0) << log;
  EXPECT_NE(log.find("content: 3 of 4 environment sets present"), std::string::npos) << log;
  EXPECT_EQ(log.find("mounted"), std::string::npos) << log;
}

TEST_F(ContentEndToEndTest, AStoredBundleWhoseFileWentIsNotPresent) {
  const fs::path data = DataFolder("removed");
  ASSERT_EQ(Run("content download", data).first, 0);
  fs::remove(data / ("corvale_android_" + Undotted(AMBERTRAIL_VERSION) + "_1.assetbundle"));
  const auto [played, log] = Run(kHeadless, data);
  ASSERT_EQ(played, 0) << log;
  EXPECT_NE(log.find("content: 3 of 4 environment sets present"), std::string::npos) << log;
}

TEST_F(ContentEndToEndTest, AStoredBundleThatDoesNotOpenIsNotPresent) {
  const fs::path data = DataFolder("damaged");
  ASSERT_EQ(Run("content download", data).first, 0);
  ASSERT_TRUE(engine::Files::WriteAtomic(data / ("corvale_android_" + Undotted(AMBERTRAIL_VERSION) + "_1.assetbundle"), "not a bundle"));
  const auto [played, log] = Run(kHeadless, data);
  ASSERT_EQ(played, 0) << log;
  EXPECT_NE(log.find("content: 3 of 4 environment sets present"), std::string::npos) << log;
}

}  // namespace
