/*
 * Runs the asset server as a separate program: packs a small bundle, starts the executable on it,
 * reads the address from its first line of output and fetches the asset list over HTTP.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "content/bundle_packer.h"
#include "support/asset_server_process.h"
#include "engine/files.h"
#include "engine/http_client.h"

namespace {

namespace fs = std::filesystem;

TEST(AssetServerProcessTest, PrintsItsLoopbackAddressAndServesTheList) {
  const fs::path root = fs::temp_directory_path() / ("ambertrail_server_process_" + std::to_string(std::random_device{}()));
  ASSERT_TRUE(engine::Files::WriteAtomic(root / "from" / "a_prefab.json", "{}"));
  ASSERT_TRUE(BundlePacker::Pack(root / "from", "corvale", "1.0.0", root / "served"));
  {
    // The block ends the server process before the folder it serves is deleted.
    AssetServerProcess server(AMBERTRAIL_ASSET_SERVER, root / "served");
    const std::string address = server.FirstLine();
    // The search is held to position 0, so this asks whether the line starts with the loopback
    // address; the port after it varies.
    ASSERT_EQ(address.rfind("http://127.0.0.1:", 0), 0u) << address;

    engine::HttpClient http;
    engine::HttpRequestSettings settings;
    settings.url = address + "/pyx/api/assetlist/kxqix";
    auto request = http.Start(settings);
    // The bounded loop makes a server that never answers fail the test instead of hanging it.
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
