#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "content/bundle_packer.h"
#include "engine/files.h"
#include "engine/http_client.h"

namespace {

namespace fs = std::filesystem;

// The asset server as a developer starts it: its own process, a free port, its address as
// the first line of its output. Stopped by its process id.
class AssetServerProcess {
 public:
  explicit AssetServerProcess(const fs::path& root) {
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      ::execl(AMBERTRAIL_ASSET_SERVER, AMBERTRAIL_ASSET_SERVER, "--root", root.c_str(), "--port", "0", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    output_ = ::fdopen(out[0], "r");
  }
  ~AssetServerProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    if (output_) std::fclose(output_);
  }
  std::string FirstLine() {
    char line[256] = {};
    if (!output_ || !std::fgets(line, sizeof line, output_)) return {};
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }

 private:
  pid_t pid_ = -1;
  std::FILE* output_ = nullptr;
};

TEST(AssetServerProcessTest, PrintsItsLoopbackAddressAndServesTheList) {
  const fs::path root = fs::temp_directory_path() / ("ambertrail_server_process_" + std::to_string(std::random_device{}()));
  ASSERT_TRUE(engine::Files::WriteAtomic(root / "from" / "a_prefab.json", "{}"));
  ASSERT_TRUE(BundlePacker::Pack(root / "from", "corvale", "1.0.0", root / "served"));
  {
    AssetServerProcess server(root / "served");
    const std::string address = server.FirstLine();
    ASSERT_EQ(address.rfind("http://127.0.0.1:", 0), 0u) << address;

    engine::HttpClient http;
    engine::HttpRequestSettings settings;
    settings.url = address + "/pyx/api/assetlist/kxqix";
    auto request = http.Start(settings);
    for (int i = 0; i < 20000 && !request->IsDone(); ++i) {
      http.Poll();
      if (!request->IsDone()) http.Wait(1);
    }
    ASSERT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_NE(request->Body().find("corvale_android_1_0_0.assetbundle"), std::string::npos) << request->Body();
  }
  fs::remove_all(root);
}

}  // namespace
