/*
 * Checks the content command's exit codes and printed lines by running the built executable
 * through a shell. Each test gets a fresh scratch folder and a loopback server with one canned
 * bundle listing. The server runs in every test, but the command is given its address only when
 * the test calls UseServer before Run. Run then hands back the exit code and the output for the
 * checks.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "engine/files.h"
#include "support/downloaded_worlds.h"
#include "support/loopback_server.h"

namespace {

namespace fs = std::filesystem;

// "ambertrail content ..." run as a player would, on its own data folder, its output taken
// through a file (not a terminal, so plain lines), against an asset list served here.
class ContentCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("ambertrail_content_cli_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_ / "data");
    server_.server().Get("/pyx/api/assetlist/kxqix", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"result":{"data":[{"fileName":"darkforest_android_0_1_0.assetbundle","assetVersion":"4.7","size":123}]}})",
                      "application/json");
    });
    server_.Start();
  }
  void TearDown() override {
    server_.Stop();
    fs::remove_all(folder_);
  }
  void UseServer() {
    ASSERT_TRUE(engine::Files::WriteAtomic(folder_ / "data" / "device-settings.txt", "pyx-server = " + server_.Url("") + "\n"));
  }
  std::pair<int, std::string> Run(const std::string& action) {
    const fs::path log = folder_ / "out.txt";
    // Leak detection is off so that a leak report under the address sanitizer cannot change the
    // exit code or the text. Both streams go to one file, which the next Run overwrites.
    const std::string command = "env -u DISPLAY ASAN_OPTIONS=detect_leaks=0 '" + std::string(AMBERTRAIL_EXECUTABLE) + "' content " +
                                action + " --data-dir '" + (folder_ / "data").string() + "' > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, so the exit code has to be unpacked from it; -1 stands
    // for a shell that did not exit normally.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, engine::Files::Read(log).value_or("")};
  }

  fs::path folder_;
  LoopbackServer server_;
};

TEST_F(ContentCommandTest, StatusNamesEveryEnvironmentWithoutTheNetwork) {
  const auto [code, output] = Run("status");
  EXPECT_EQ(code, 0) << output;
  for (const char* line : {"darkforest: built in", "localchinesesimplified: language pack for Chinese_Simplified",
                           "localrussian: language pack for Russian", "hiresresources: high-resolution interface art"}) {
    EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
  }
}

TEST_F(ContentCommandTest, ListPrintsTheServersBundles) {
  UseServer();
  const auto [code, output] = Run("list");
  EXPECT_EQ(code, 0) << output;
  // The served assetVersion "4.7" must be printed as version 4, its whole part.
  EXPECT_NE(output.find("darkforest_android_0_1_0.assetbundle version 4 size 123"), std::string::npos) << output;
}

TEST_F(ContentCommandTest, DownloadWithEveryWorldStoredIsDoneAtOnceInPlainLines) {
  UseServer();
  ASSERT_TRUE(downloaded_worlds::StoreIn(folder_ / "data"));
  const auto [code, output] = Run("download");
  EXPECT_EQ(code, 0) << output;
  EXPECT_NE(output.find("every environment is at its newest version"), std::string::npos) << output;
  EXPECT_EQ(output.find('\r'), std::string::npos) << "a progress bar outside a terminal";
}

TEST_F(ContentCommandTest, WithoutAnAssetServerItSaysWhatToSet) {
  // UseServer is not called, so the data folder holds no settings file and both actions must stop
  // with exit code 2.
  for (const char* action : {"list", "download"}) {
    const auto [code, output] = Run(action);
    EXPECT_EQ(code, 2) << action << output;
    EXPECT_NE(output.find("set pyx-server"), std::string::npos) << action << output;
  }
  EXPECT_NE(Run("fetch").first, 0);
}

}  // namespace
