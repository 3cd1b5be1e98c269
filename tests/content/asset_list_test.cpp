/*
 * Checks how bundle files are named and recognised, and how the asset server's list is read. The
 * naming and registry tests compare plain results for fixed names. The list tests parse JSON
 * replies into PYXBundleData entries, then ask PYXVersionResultData for the version and address of
 * a file. A version that cannot be used comes back as -1, and a reply without usable entries
 * leaves the earlier list in place.
 */
#include <gtest/gtest.h>

#include "content/asset_bundle_naming.h"
#include "content/bundle_registry.h"
#include "content/pyx_version_result_data.h"

namespace {

TEST(AssetBundleNamingTest, NamesAreBuiltFromBaseNamePlatformAndVersion) {
  EXPECT_EQ(AssetBundleNaming::Undotted("1.2.3"), "1_2_3");
  EXPECT_EQ(AssetBundleNaming::GetFullAssetBundleName("darkforest", "1.2.3"), "darkforest_android_1_2_3.assetbundle");
  EXPECT_EQ(AssetBundleNaming::GetCatalogEntryName("darkforest", "1.2.3"), "darkforest_android_1_2_3_catalog.txt");
  // The asset version 5 goes after the application version, so two asset versions of one bundle
  // have different files on disk.
  EXPECT_EQ(AssetBundleNaming::GetAssetBundleDiskPath("/data", "darkforest", "1.2.3", 5),
            std::filesystem::path("/data/darkforest_android_1_2_3_5.assetbundle"));
}

TEST(AssetBundleNamingTest, OnlyThisBundlesOwnFilesAreCopiesOfIt) {
  struct Case {
    const char* file;
    bool copy;
  };
  // A copy starts with the base name and "_android_", has some version after it and ends in
  // ".assetbundle". The version may be an old one such as 0_9_1, but not empty. "darkforestx"
  // fails although it begins with the base name, and ".part" fails because the ending must come
  // last.
  const Case cases[] = {
      {"darkforest_android_1_2_3_4.assetbundle", true},
      {"darkforest_android_0_9_1.assetbundle", true},
      {"darkforest_android_1_2_3_4.assetbundle.part", false},
      {"darkforest_notes.txt", false},
      {"old_darkforest_android_1.assetbundle", false},
      {"darkforestx_android_1.assetbundle", false},
      {"darkforest_android_.assetbundle", false},
      {"fernholt_android_1_2_3_4.assetbundle", false},
  };
  for (const Case& c : cases) EXPECT_EQ(AssetBundleNaming::IsCopyOf(c.file, "darkforest"), c.copy) << c.file;
}

TEST(BundleRegistryTest, EnvironmentsAreStoredAndArtAndLanguagesAreCompressed) {
  EXPECT_TRUE(BundleRegistry::IsRegistered("darkforest"));
  EXPECT_FALSE(BundleRegistry::IsCompressed("darkforest"));
  EXPECT_TRUE(BundleRegistry::IsCompressed("hiresresources"));
  EXPECT_TRUE(BundleRegistry::IsCompressed("localkorean"));
  // A path that leads to a registered name is not itself registered; the name must match as it
  // stands.
  EXPECT_FALSE(BundleRegistry::IsRegistered("../darkforest"));
}

TEST(PYXBundleDataTest, OnlyFiniteVersionsInTheIntegerRangeAreAccepted) {
  struct Case {
    const char* text;
    std::int32_t version;
  };
  // Fractions are cut, so "4.7" gives 4, and blanks around the number are allowed. 2147483647 is
  // the last version that fits and one more gives -1. "-0.5" would cut to 0 but is refused as
  // negative. Text left over after the number, as in "5 apples", refuses the whole value, and so
  // does hexadecimal.
  const Case cases[] = {
      {"5", 5},          {"4.7", 4},   {" 3 ", 3},      {"0", 0},         {"2147483647", 2147483647},
      {"2147483648", -1}, {"1e10", -1}, {"-1", -1},      {"-0.5", -1},     {"nan", -1},
      {"inf", -1},        {"abc", -1},  {"", -1},        {"5 apples", -1}, {"0x10", -1},
  };
  for (const Case& c : cases) {
    PYXBundleData data;
    data.assetVersion = c.text;
    EXPECT_EQ(data.GetAssetVersion(), c.version) << '"' << c.text << '"';
  }
}

TEST(PYXBundleDataTest, FieldsOfTheWrongTypeStayEmptyAndUnknownKeysAreIgnored) {
  const auto data = PYXBundleData::FromJson(engine::Json::parse(
      R"({"fileName":"a.assetbundle","assetVersion":7,"status":"ok","url":null,"size":1234,"sha256":"ab","extra":{"x":1}})"));
  EXPECT_EQ(data.fileName, "a.assetbundle");
  EXPECT_EQ(data.assetVersion, "");  // a number, not a text
  EXPECT_EQ(data.status, "ok");
  EXPECT_EQ(data.url, "");
  EXPECT_EQ(data.size, 1234u);
  EXPECT_EQ(data.sha256, "ab");
  // A SHA-256 digest is 64 hexadecimal digits, so "ab" is kept as text but does not count as a
  // digest to check against.
  EXPECT_FALSE(data.HasValidDigest());
  // A negative size becomes 0 instead of wrapping round to a huge unsigned number.
  EXPECT_EQ(PYXBundleData::FromJson(engine::Json::parse(R"({"size":-5})")).size, 0u);
}

// Listed twice, with the versions 3 and 4.7: version 4, from the address of the 4.7 entry.
TEST(PYXVersionResultDataTest, TheNewestEntryOfAFileWins) {
  PYXVersionResultData list;
  const auto reply = engine::Json::parse(R"({"result":{"data":[
      {"fileName":"darkforest_android_1_2_3.assetbundle","assetVersion":"3","url":"http://a/3"},
      {"fileName":"darkforest_android_1_2_3.assetbundle","assetVersion":"4.7","url":"http://a/47"},
      {"fileName":"darkforest_android_1_2_3.assetbundle","assetVersion":"4.2","url":"http://a/42"},
      {"fileName":"fernholt_android_1_2_3.assetbundle","assetVersion":"x","url":"http://a/f"}]}})");
  ASSERT_EQ(PYXVersionResultData::ReadReply(reply, list), AssetListReply::Replaced);
  // 4.7 and 4.2 both cut to 4, and 4.2 comes later in the list, yet the address stays that of 4.7:
  // a later entry with the same whole version does not take over.
  EXPECT_EQ(list.GetAssetVersion("darkforest_android_1_2_3.assetbundle"), 4);
  EXPECT_EQ(list.GetCdnUrl("darkforest_android_1_2_3.assetbundle"), "http://a/47");
  // An entry with an unreadable version answers -1, just like a file that is not listed at all, so
  // callers cannot tell the two apart by version.
  EXPECT_EQ(list.GetAssetVersion("fernholt_android_1_2_3.assetbundle"), -1);
  EXPECT_EQ(list.GetAssetVersion("corvale_android_1_2_3.assetbundle"), -1);
  EXPECT_EQ(list.GetCdnUrl("corvale_android_1_2_3.assetbundle"), "");
}

TEST(PYXVersionResultDataTest, RepliesWithoutEntriesKeepTheListOrFailToDecode) {
  struct Case {
    const char* reply;
    AssetListReply outcome;
  };
  // An empty data array, or a result that is plain text, is a valid reply with nothing new. A
  // result object without a data array, or no result at all, cannot be decoded.
  const Case cases[] = {
      {R"({"result":{"data":[{"fileName":"new.assetbundle","assetVersion":"1"}]}})", AssetListReply::Replaced},
      {R"({"result":{"data":[]}})", AssetListReply::KeptPrevious},
      {R"({"result":"maintenance"})", AssetListReply::KeptPrevious},
      {R"({"result":{}})", AssetListReply::DecodingFailure},
      {R"({"result":{"data":"none"}})", AssetListReply::DecodingFailure},
      {R"({"other":1})", AssetListReply::DecodingFailure},
      {R"([1,2])", AssetListReply::DecodingFailure},
  };
  for (const Case& c : cases) {
    PYXVersionResultData list;
    // The list starts with one old entry, so the check below can tell a replaced list from a kept
    // one.
    list.bundleList.push_back({"old.assetbundle", "1"});
    EXPECT_EQ(PYXVersionResultData::ReadReply(engine::Json::parse(c.reply), list), c.outcome) << c.reply;
    // Both other outcomes keep the old entry; a decoding failure must not empty the list.
    const char* held = c.outcome == AssetListReply::Replaced ? "new.assetbundle" : "old.assetbundle";
    ASSERT_EQ(list.bundleList.size(), 1u) << c.reply;
    EXPECT_EQ(list.bundleList[0].fileName, held) << c.reply;
  }
}

}  // namespace
