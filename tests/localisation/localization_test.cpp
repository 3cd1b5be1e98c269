/*
 * Exercises the shared Localization object from choosing a language to what depends on it: words,
 * codes, number formats, fonts and logo. The language is settled lazily, at the first read or
 * SetLanguage, so tests set the device, preferences or flags before touching the words.
 * WriteDictionary resets the object, so tests that need their own dictionaries write them before
 * choosing a language. Expected orders and fallbacks rest on the shipped dictionaries: English,
 * French and Chinese_Simplified, in that order.
 */
#include <string>
#include <vector>

#include "engine/player_prefs.h"
#include "engine/ui/master_fonts.h"
#include "localisation/built_in_language_packs.h"
#include "localisation_fixture.h"

namespace {

using engine::DeviceInfo;
using engine::ui::MasterFonts;

// Checks the mapping alone, not whether there are words for the result. Korean therefore maps to
// Korean here, while the next test shows the game falling back to English for lack of a Korean
// dictionary.
TEST_F(LocalisationTest, TheDeviceLanguageChoosesTheGamesLanguage) {
  struct Case {
    const char* device;
    const char* game;
  };
  const Case cases[] = {
      {"English", "English"},   {"French", "French"},         {"Chinese", "Chinese_Simplified"},
      {"Japanese", "English"},  {"Korean", "Korean"},         {"Portuguese", "Portuguese"},
      {"Russian", "Russian"},   {"Swedish", "English"},       {"Unknown", "English"},
  };
  for (const Case& c : cases) {
    DeviceInfo::SetSystemLanguage(c.device);
    EXPECT_EQ(words.GetLangBySystem(), c.game) << c.device;
  }
}

TEST_F(LocalisationTest, AtFirstTheGameSpeaksTheDevicesLanguageWhenItHasTheWords) {
  struct Case {
    const char* device;
    const char* shown;
    const char* yes;
  };
  const Case cases[] = {
      {"Japanese", "English", "Yes"},
      {"Chinese", "Chinese_Simplified", "\xE6\x98\xAF"},
      {"French", "French", "Oui"},
      // No Korean words yet: the first dictionary speaks instead of keys.
      {"Korean", "English", "Yes"},
  };
  for (const Case& c : cases) {
    // The read in the previous round has settled a language, so it is cleared before the next
    // device language can count.
    words.ResetForTests();
    DeviceInfo::SetSystemLanguage(c.device);
    EXPECT_EQ(words.Get("Btn_Yes"), c.yes) << c.device;
    EXPECT_EQ(words.currentLanguage(), c.shown) << c.device;
    EXPECT_EQ(words.GetLoadedLanguage(), c.shown) << c.device;
  }
}

TEST_F(LocalisationTest, ForcedOrStartingLanguagesPassTheDeviceBy) {
  DeviceInfo::SetSystemLanguage("French");
  words.ForceLanguage = true;
  EXPECT_EQ(words.currentLanguage(), "English");  // the first dictionary
  // The read above has already settled on English. After the reset both fields are set before the
  // next read, so the starting language takes the place of the first dictionary.
  words.ResetForTests();
  words.ForceLanguage = true;
  words.startingLanguage = "Chinese_Simplified";
  EXPECT_EQ(words.currentLanguage(), "Chinese_Simplified");
}

TEST_F(LocalisationTest, AKeyMissingInOneLanguageReadsInEnglishThenAsTheKey) {
  // These two files are served ahead of the shipped ones, which makes the missing key certain.
  // Both are written before SetLanguage because each write resets the words.
  WriteDictionary("English", "Btn_Yes = Yes\nLbl_Only_English = Only in English\n");
  WriteDictionary("French", "Btn_Yes = Oui\n");
  words.SetLanguage("French");
  EXPECT_EQ(words.Get("Btn_Yes"), "Oui");
  EXPECT_EQ(words.Get("Lbl_Only_English"), "Only in English");
  EXPECT_EQ(words.Get("Lbl_Nowhere"), "Lbl_Nowhere");
}

TEST_F(LocalisationTest, TheChosenLanguageIsStoredAndSpokenAtTheNextStart) {
  words.SetLanguage("French");
  EXPECT_EQ(engine::PlayerPrefs::GetString(Localization::kLanguageKey), "French");
  Restart();
  // With the device on English, French can only come from the choice stored in the data folder,
  // which Restart keeps.
  DeviceInfo::SetSystemLanguage("English");
  EXPECT_EQ(words.currentLanguage(), "French");
  EXPECT_EQ(words.Get("Btn_Yes"), "Oui");
}

TEST_F(LocalisationTest, AStoredLanguageWithoutWordsIsPassedOver) {
  // Written straight to the preferences because SetLanguage does not switch to a language that has
  // no dictionary.
  engine::PlayerPrefs::SetString(Localization::kLanguageKey, "Klingon");
  EXPECT_EQ(words.currentLanguage(), "English");
}

TEST_F(LocalisationTest, SwitchingTellsListenersOnceAndOnlyForARealSwitch) {
  int heard = 0;
  const auto id = words.RegisterForOnLanguageChanged([&heard] { ++heard; });
  words.SetLanguage("French");
  words.SetLanguage("French");  // already loaded
  words.SetLanguage("German");  // no dictionary: nothing switches
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(words.currentLanguage(), "French");
  EXPECT_EQ(words.Get("Btn_Yes"), "Oui");
  // The listener refers to a local variable while the words are shared between tests, so it must
  // be removed before the test ends. The switch that follows really happens, and the count staying
  // at 1 proves the removal.
  words.UnRegisterForOnLanguageChanged(id);
  words.SetLanguage("english");  // any letter case
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(words.currentLanguage(), "English");
}

TEST_F(LocalisationTest, TheLanguageButtonCyclesThroughTheLanguagesWithWords) {
  std::vector<std::string> shown;
  for (int press = 0; press < 4; ++press) {
    words.CycleLanguages();
    shown.push_back(words.currentLanguage());
  }
  // Starting from English, the first press gives French, the third wraps round to English and the
  // fourth begins the circle again.
  EXPECT_EQ(shown, (std::vector<std::string>{"French", "Chinese_Simplified", "English", "French"}));
}

TEST_F(LocalisationTest, TheLanguageButtonGoesOnFromTheLanguageShown) {
  engine::DeviceInfo::SetSystemLanguage("Chinese");
  ASSERT_EQ(words.currentLanguage(), "Chinese_Simplified");
  // Chinese_Simplified is the last in the list, so the next is English. A position counted from
  // the start of the list, and not from the language shown, would give French.
  words.CycleLanguages();
  EXPECT_EQ(words.currentLanguage(), "English");
}

TEST_F(LocalisationTest, EachLanguageHasItsCodesCulturePackAndLogo) {
  struct Case {
    const char* language;
    const char* iso;
    const char* code;
    const char* culture;
    const char* pack;
    const char* logo;
  };
  const Case cases[] = {
      {"English", "en_US", "en", "en-US", "", ""},
      {"French", "fr_FR", "fr", "fr-FR", "", ""},
      {"Chinese_Simplified", "zh_CN", "zh", "zh-CN", "localchinesesimplified", "logoQixChineseSimplified_HIGH"},
      {"Chinese_Traditional", "zh_TW", "zh", "zh-TW", "localchinesetraditional", "logoQixChineseTraditional_HIGH"},
      {"Korean", "ko_KR", "ko", "ko-KR", "localkorean", "logoQixKorean_HIGH"},
      {"Russian", "ru_RU", "ru", "ru-RU", "localrussian", "logoQixRussian_HIGH"},
      {"Japanese", "ja_JP", "ja", "ja-JP", "", ""},
  };
  // All files are written before any language is chosen, since each write resets the words. Their
  // text does not matter: a dictionary only has to exist for SetLanguage to accept the language.
  for (const Case& c : cases) WriteDictionary(c.language, "Btn_Yes = ?\n");
  for (const Case& c : cases) {
    words.SetLanguage(c.language);
    ASSERT_EQ(words.currentLanguage(), c.language);
    EXPECT_EQ(words.GetISO1LanguageCode(), c.iso) << c.language;
    EXPECT_EQ(words.GetCurrentLanguageCode(), c.code) << c.language;
    EXPECT_EQ(words.GetCultureInfo().name, c.culture) << c.language;
    // The pack lookup is given the lower-case name, the logo lookup the name as written. An empty
    // answer means the language has none.
    EXPECT_EQ(Localization::GetAssetBundleName(LanguageTable::Lower(c.language)), c.pack) << c.language;
    EXPECT_EQ(Localization::GetLogoName(c.language), c.logo) << c.language;
  }
}

TEST_F(LocalisationTest, NumbersAndMoneyAreWrittenTheCulturesWay) {
  struct Case {
    const char* language;
    double money;
    const char* moneyText;
    std::int64_t whole;
    const char* wholeText;
  };
  const Case cases[] = {
      {"English", 1234.5, "$1,234.50", 1234567, "1,234,567"},
      {"English", -0.005, "-$0.01", -42, "-42"},
      {"French", 1234.5, "1\u00A0234,50\u00A0\u20AC", 1234567, "1\u00A0234\u00A0567"},
      {"Chinese_Simplified", 0.994, "\u00A50.99", 999, "999"},
      {"Chinese_Traditional", 12.0, "NT$12.00", 1000, "1,000"},
      {"Japanese", 1234.5, "\u00A51,235", 0, "0"},
      {"German", 1000000, "1.000.000,00\u00A0\u20AC", 1000, "1.000"},
  };
  for (const Case& c : cases) WriteDictionary(c.language, "Btn_Yes = ?\n");
  for (const Case& c : cases) {
    words.SetLanguage(c.language);
    EXPECT_EQ(words.FormatMoney(c.money), c.moneyText) << c.language << " " << c.money;
    EXPECT_EQ(words.GetIntLabelFormat(c.whole), c.wholeText) << c.language << " " << c.whole;
  }
  // An unknown culture name falls back to en-US, and an amount that is not a number is written as
  // zero.
  EXPECT_EQ(CultureInfo::ForName("xx-XX").name, "en-US");
  EXPECT_EQ(CultureInfo::ForName("en-US").FormatCurrency(std::numeric_limits<double>::quiet_NaN()), "$0.00");
}

// A pack store that holds the Chinese pack with its own main font.
class StoredChinesePack : public BuiltInLanguagePacks {
 public:
  bool IsStoredAtLatestVersion(std::string_view pack) const override { return pack == "localchinesesimplified"; }
  // An empty path means the pack has no such file. Only the full-size main font is answered, so
  // the title font has to come from the built-in paths.
  std::string FileInPack(std::string_view pack, std::string_view assetPath) const override {
    return assetPath == "cjk-main.ttf" ? "/packs/chinese/main.ttf" : "";
  }
};

TEST_F(LocalisationTest, TheMasterFontsAndLogoFollowTheLanguage) {
  // The order is main low-res, main, title low-res, title, iOS font, Android font. The paths are
  // filled in before the first SetLanguage because fonts are picked during a switch.
  auto& cjk = words.fontPaths[static_cast<std::size_t>(FontFamily::ChineseSimplified)];
  cjk = {"cjk-main-low.ttf", "cjk-main.ttf", "cjk-title-low.ttf", "cjk-title.ttf", "STHeiti", "DroidSansFallback"};
  auto& standard = words.fontPaths[static_cast<std::size_t>(FontFamily::Standard)];
  standard = {"std-low.ttf", "std.ttf", "std-title-low.ttf", "std-title.ttf", "Helvetica", "Roboto"};
  StoredChinesePack packs;
  words.UsePackStore(&packs);
  std::vector<std::string> logos;
  words.SetLogoChanger([&logos](const std::string& logo) { logos.push_back(logo); });

  words.SetLanguage("English");
  EXPECT_EQ(MasterFonts::File(MasterFonts::Slot::Main), "std.ttf");
  EXPECT_EQ(MasterFonts::FileFor("title"), "std-title.ttf");
  EXPECT_EQ(words.currentAndroidFont, "Roboto");

  words.SetLanguage("Chinese_Simplified");
  // The pack's own font where it has one, the built-in font where it has none.
  EXPECT_EQ(MasterFonts::File(MasterFonts::Slot::Main), "/packs/chinese/main.ttf");
  EXPECT_EQ(MasterFonts::File(MasterFonts::Slot::Title), "cjk-title.ttf");
  EXPECT_EQ(words.currentIosFont, "STHeiti");

  // The flag takes effect at the next switch. French uses the same Standard family as English, so
  // std.ttf becomes std-low.ttf.
  words.useLowResUI = true;
  words.SetLanguage("French");
  EXPECT_EQ(MasterFonts::File(MasterFonts::Slot::Main), "std-low.ttf");
  // The Chinese logo while Chinese shows, the default one back afterwards.
  EXPECT_EQ(logos, (std::vector<std::string>{"", "logoQixChineseSimplified_HIGH", ""}));
}

TEST_F(LocalisationTest, TheShippedFontsGiveChineseItsGlyphs) {
  words.SetLanguage("Chinese_Simplified");
  const std::string chinese = MasterFonts::File(MasterFonts::Slot::Main);
  words.SetLanguage("English");
  const std::string english = MasterFonts::File(MasterFonts::Slot::Main);
  EXPECT_NE(chinese, english);
  // Part of the file name is enough, so the test does not depend on the folder the fonts lie in.
  EXPECT_NE(chinese.find("wqy"), std::string::npos);
  EXPECT_NE(english.find("DejaVu"), std::string::npos);
}

TEST_F(LocalisationTest, TheDictionaryAloneCanSpeakTheDevicesLanguage) {
  int heard = 0;
  const auto id = words.RegisterForOnLanguageChanged([&heard] { ++heard; });
  words.SetLanguage("English");
  const std::string font = MasterFonts::File(MasterFonts::Slot::Main);
  DeviceInfo::SetSystemLanguage("Chinese");
  // Only the words change: Get answers in Chinese while the loaded language and the font stay
  // English. The count below covers this call and the SetLanguage before it, one notice for the
  // two together.
  words.LoadDictionarOnly();
  EXPECT_EQ(words.Get("Btn_Yes"), "\xE6\x98\xAF");
  EXPECT_EQ(words.GetLoadedLanguage(), "English");
  EXPECT_EQ(MasterFonts::File(MasterFonts::Slot::Main), font);
  EXPECT_EQ(heard, 1);
  words.UnRegisterForOnLanguageChanged(id);
}

}  // namespace
