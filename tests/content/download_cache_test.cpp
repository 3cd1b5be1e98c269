/*
 * Checks the download cache on a real temporary folder: what is stored can be read back, found as
 * the newest copy, or is replaced. A copy is identified by its bundle, address and version
 * together, and a read may also check its size and digest. The tests look at the files themselves
 * to see what each call left behind.
 */
#include "content/download_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/sha256.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPack = "localkorean";
// Serves just as a part of the key; the tests hand the bytes to Store themselves, so nothing is
// fetched from it.
constexpr const char* kAddress = "http://127.0.0.1:1/pyx/api/downloadasset/app/localkorean/localkorean_android_1_0.assetbundle";
const std::string kBytes = "the pack's bytes";

class DownloadCacheTest : public ::testing::Test {
 protected:
  // The random number in the folder name keeps test runs at the same time apart.
  DownloadCacheTest() {
    data_ = fs::temp_directory_path() / ("ambertrail_cache_" + std::to_string(std::random_device{}()));
    fs::create_directories(data_);
  }
  ~DownloadCacheTest() override { fs::remove_all(data_); }

  // Builds a new cache object for each call, so a result can only come from what is on disk.
  DownloadCache Cache() const { return DownloadCache(DownloadCache::FolderIn(data_)); }
  fs::path data_;
};

TEST_F(DownloadCacheTest, AStoredCopyIsReadBackOnlyForItsAddressVersionAndChecks) {
  struct Case {
    const char* name;
    std::string address;
    std::int32_t version;
    std::uint64_t size;
    std::string sha256;
    bool hit;
    bool keptAfter;
  };
  const std::string digest = engine::Sha256::Of(kBytes);
  const Case cases[] = {
      {"hit, checks known", kAddress, 3, kBytes.size(), digest, true, true},
      {"hit, checks unknown", kAddress, 3, 0, "", true, true},
      {"miss: another address", std::string(kAddress) + "?other", 3, 0, "", false, true},
      {"miss: another version", kAddress, 4, 0, "", false, true},
      {"damaged: wrong size", kAddress, 3, kBytes.size() + 1, "", false, false},
      {"damaged: wrong digest", kAddress, 3, kBytes.size(), engine::Sha256::Of("other"), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with an empty cache, because reading a damaged copy deletes it.
    fs::remove_all(DownloadCache::FolderIn(data_));
    ASSERT_TRUE(Cache().Store(kPack, kAddress, 3, kBytes));
    const auto read = Cache().Read(kPack, c.address, c.version, c.size, c.sha256);
    EXPECT_EQ(read.has_value(), c.hit);
    if (c.hit) EXPECT_EQ(*read, kBytes);
    // Looks for the stored copy, version 3 at kAddress, and not for the one the case asked for.
    // Asking for version 4 misses but leaves it alone, while a size one byte off removes it.
    EXPECT_EQ(fs::exists(Cache().PathFor(kPack, kAddress, 3)), c.keptAfter);
  }
}

TEST_F(DownloadCacheTest, ANewerVersionReplacesTheOlderOnesOfItsAddressOnly) {
  ASSERT_TRUE(Cache().Store(kPack, kAddress, 1, "one"));
  ASSERT_TRUE(Cache().Store(kPack, "http://127.0.0.1:1/elsewhere", 1, "elsewhere"));
  ASSERT_TRUE(Cache().Store("localrussian", kAddress, 1, "another bundle"));
  ASSERT_TRUE(Cache().Store(kPack, kAddress, 2, "two"));
  // Storing version 2 removed version 1 of the same bundle and address. The other address and the
  // other bundle keep their version 1.
  EXPECT_FALSE(fs::exists(Cache().PathFor(kPack, kAddress, 1)));
  EXPECT_TRUE(fs::exists(Cache().PathFor(kPack, "http://127.0.0.1:1/elsewhere", 1)));
  EXPECT_TRUE(fs::exists(Cache().PathFor("localrussian", kAddress, 1)));
  const auto newest = Cache().Newest(kPack);
  ASSERT_TRUE(newest.has_value());
  // Two copies of this bundle are left, version 1 from the other address and version 2, so Newest
  // compares versions across addresses.
  EXPECT_EQ(newest->version, 2);
  EXPECT_EQ(newest->path, Cache().PathFor(kPack, kAddress, 2));
  EXPECT_FALSE(Cache().Newest("localchinesesimplified").has_value());
}

TEST_F(DownloadCacheTest, ACacheThatCannotBeWrittenRefusesTheStoreAndHoldsNothing) {
  // An ordinary file with the folder's name stops the folder from being created. The stream is a
  // temporary, so the file is written and closed before Store runs.
  std::ofstream(DownloadCache::FolderIn(data_)) << "a file where the folder should be";
  EXPECT_FALSE(Cache().Store(kPack, kAddress, 1, kBytes));
  EXPECT_FALSE(Cache().Read(kPack, kAddress, 1, 0, "").has_value());
  EXPECT_FALSE(Cache().Newest(kPack).has_value());
}

}  // namespace
