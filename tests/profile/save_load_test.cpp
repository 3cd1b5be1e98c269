/*
 * Tests the signed envelope that save data is kept in. Save wraps a payload in an object with a
 * hash and the data, and Load accepts it when that hash equals the MD5 digest of the written
 * payload followed by the salt. Load takes the salt from a process-wide setting, so a test has to
 * set it before loading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "profile/profile_storage.h"
#include "profile/settings.h"
#include "profile/save_load.h"
#include "profile_fixture.h"

namespace {

using engine::Json;

TEST(SaveLoadEnvelope, SignsThePayloadAsTheWriterWritesItPlusTheSalt) {
  UseTestSalt();
  const Json data = Json::parse(R"({"b":1,"a":[1,2.5,"x"],"c":{"z":null}})");
  const Json envelope = SaveLoad::Save(data);
  ASSERT_TRUE(envelope.is_object());
  // With sorted keys data would come first, so this pins hash as the leading member.
  EXPECT_EQ(envelope.begin().key(), "hash");
  EXPECT_EQ(envelope["data"], data);
  EXPECT_EQ(envelope["hash"], SaveLoad::CheckState(engine::WriteJson(data) + kTestSalt));
  EXPECT_TRUE(SaveLoad::Load(envelope));
  // The check runs on the parsed text, so a round trip through the writer still verifies.
  EXPECT_TRUE(SaveLoad::Load(*engine::ParseJson(engine::WriteJson(envelope))));
}

TEST(SaveLoadEnvelope, CheckStateIsLowercaseMd5Hex) {
  EXPECT_EQ(SaveLoad::CheckState(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(SaveLoad::CheckState("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(SaveLoadEnvelope, RejectsEveryEnvelopeThatDoesNotProveItsPayload) {
  UseTestSalt();
  const Json data = Json::parse(R"({"version":8,"n":5})");
  const Json good = SaveLoad::Save(data);
  std::string upper = good["hash"].get<std::string>();
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });

  struct Case {
    const char* name;
    Json envelope;
  };
  Json stale = good;
  // Only the payload changes, from 5 to 6, while the hash still belongs to 5.
  stale["data"]["n"] = 6;
  Json otherSalt = SaveLoad::SaveWithSalt(data, "SomeOtherSaltEntirely");
  Json upperCase = good;
  upperCase["hash"] = upper;
  Json numericHash = good;
  numericHash["hash"] = 12345;
  Json noData = Json::object();
  noData["hash"] = good["hash"];
  const Case cases[] = {
      {"stale hash", stale},      {"other salt", otherSalt}, {"upper-case digits", upperCase},
      {"hash not a text", numericHash}, {"no data", noData}, {"not an object", Json::array()},
  };
  for (const Case& c : cases) EXPECT_FALSE(SaveLoad::Load(c.envelope)) << c.name;
  EXPECT_FALSE(SaveLoad::Load(nullptr));
}

TEST(SaveLoadEnvelope, WithoutASaltSettingNothingSignedWithTheSaltVerifies) {
  Settings::SetString(ProfileStorage::kSaltSettingKey, "");
  const Json data = Json::parse(R"([1,2,3])");
  // SaveWithSalt signs with the salt it is handed, not the setting, so the same envelope is
  // refused here and accepted once UseTestSalt has run.
  EXPECT_FALSE(SaveLoad::Load(SaveLoad::SaveWithSalt(data, kTestSalt)));
  UseTestSalt();
  EXPECT_TRUE(SaveLoad::Load(SaveLoad::SaveWithSalt(data, kTestSalt)));
}

}  // namespace
