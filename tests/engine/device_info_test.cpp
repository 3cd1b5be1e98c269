/*
 * Checks the device facts the engine reports, the overrides that replace them, and the two parsers
 * that work on plain text. The overrides live in static state shared by the whole process, so the
 * fixture resets them before and after its tests. The parser tests need no reset, since they pass
 * their input in and look only at the result.
 */
#include <gtest/gtest.h>

#include "engine/device_info.h"

namespace engine {
namespace {

class DeviceInfoTest : public ::testing::Test {
 protected:
  void SetUp() override { DeviceInfo::Reset(); }
  void TearDown() override { DeviceInfo::Reset(); }
};

TEST_F(DeviceInfoTest, ReadsTheSystemAndStartsWithTheDefaultScreen) {
  // The machine running the test decides these values, so they are only checked for being
  // plausible. The screen has fixed defaults and can be compared exactly.
  EXPECT_FALSE(DeviceInfo::DeviceModel().empty());
  EXPECT_GT(DeviceInfo::SystemMemorySize(), 0);
  EXPECT_GE(DeviceInfo::ProcessorCount(), 1);
  EXPECT_FALSE(DeviceInfo::SystemLanguage().empty());
  EXPECT_EQ(DeviceInfo::ScreenWidth(), 1280);
  EXPECT_EQ(DeviceInfo::ScreenHeight(), 720);
  EXPECT_EQ(DeviceInfo::ScreenDpi(), 160.0f);
}

TEST_F(DeviceInfoTest, OverridesHoldUntilReset) {
  DeviceInfo::SetDeviceModel("Nexus 7");
  DeviceInfo::SetSystemMemorySize(512);
  DeviceInfo::SetProcessorCount(4);
  DeviceInfo::SetScreenSize(2048, 1536);
  // Zero is kept as a real value and does not fall back to the default of 160.
  DeviceInfo::SetScreenDpi(0.0f);
  DeviceInfo::SetSystemLanguage("Korean");
  DeviceInfo::SetInternetReachability(NetworkReachability::ViaCarrier);
  EXPECT_EQ(DeviceInfo::DeviceModel(), "Nexus 7");
  EXPECT_EQ(DeviceInfo::SystemMemorySize(), 512);
  EXPECT_EQ(DeviceInfo::ProcessorCount(), 4);
  EXPECT_EQ(DeviceInfo::ScreenWidth(), 2048);
  EXPECT_EQ(DeviceInfo::ScreenHeight(), 1536);
  EXPECT_EQ(DeviceInfo::ScreenDpi(), 0.0f);
  EXPECT_EQ(DeviceInfo::SystemLanguage(), "Korean");
  EXPECT_EQ(DeviceInfo::InternetReachability(), NetworkReachability::ViaCarrier);
  // A second, different value shows that the first was not simply what the system reported.
  DeviceInfo::SetInternetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(DeviceInfo::InternetReachability(), NetworkReachability::NotReachable);

  DeviceInfo::Reset();
  // The real model is unknown here, so the test can only tell that the override is gone.
  EXPECT_NE(DeviceInfo::DeviceModel(), "Nexus 7");
  EXPECT_EQ(DeviceInfo::ScreenHeight(), 720);
  EXPECT_EQ(DeviceInfo::ScreenDpi(), 160.0f);
}

TEST(DeviceInfoReaders, MemoryComesFromMemTotalInKilobytes) {
  // Kilobytes are divided by 1024 and rounded down: 16318352 / 1024 is 15935.9, giving 15935. The
  // line may stand anywhere in the text; a missing line or a value that is no number gives 0.
  const std::pair<const char*, int> cases[] = {
      {"MemTotal:       16318352 kB\nMemFree:         1000 kB\n", 15935},
      {"MemFree: 1 kB\nMemTotal: 786432 kB\n", 768},
      {"MemFree: 1 kB\n", 0},
      {"MemTotal: lots\n", 0},
      {"", 0},
  };
  for (const auto& [text, megabytes] : cases) EXPECT_EQ(DeviceInfo::MemoryMegabytesFromMeminfo(text), megabytes) << text;
}

TEST(DeviceInfoReaders, LanguageIsNamedFromTheLocale) {
  // The language code in front decides, in either case, whatever region, encoding or modifier
  // follows. "C", "POSIX" and an empty locale count as English, and an unlisted code such as "xx"
  // gives "Unknown".
  const std::pair<const char*, const char*> cases[] = {
      {"en_US.UTF-8", "English"}, {"fr_CA.UTF-8", "French"},    {"de_DE@euro", "German"},
      {"zh_TW.UTF-8", "Chinese"}, {"pt_BR", "Portuguese"},       {"ja_JP.UTF-8", "Japanese"},
      {"KO_kr", "Korean"},        {"C.UTF-8", "English"},        {"POSIX", "English"},
      {"", "English"},            {"xx_YY", "Unknown"},
  };
  for (const auto& [locale, language] : cases) EXPECT_EQ(DeviceInfo::LanguageFromLocale(locale), language) << locale;
}

}  // namespace
}  // namespace engine
