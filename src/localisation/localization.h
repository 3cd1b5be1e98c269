#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/signal.h"
#include "localisation/built_in_language_packs.h"
#include "localisation/culture_info.h"
#include "localisation/language_table.h"

namespace engine::ui {
class UiRoot;
}

// The font files one font family draws with: a normal and an HD file for each of the two
// master fonts, and the system fonts labels drawn by the device use on each phone platform.
struct LanguageFonts {
  std::string mainFont;
  std::string mainFontHD;
  std::string titleFont;
  std::string titleFontHD;
  std::string iosFont;
  std::string androidFont;
};

// Every text a player sees, looked up by key in the dictionary of the current language.
// Dictionaries are built-in text files "localisation/<Language>" (key = value lines). One
// instance lives for the whole game (`SharedInstance`). A key the current dictionary lacks
// reads in English, and a key no dictionary has reads as the key itself.
//
// The language is the player's stored choice ("Language" in the stored settings), else the
// device's system language when the game has its dictionary, else `startingLanguage`.
// Switching language re-translates every label of the interfaces registered here, points
// the two master fonts at the language's fonts and raises onLanguageChanged.
class Localization {
 public:
  static constexpr std::string_view kLanguageKey = "Language";
  static constexpr const char* kLocalizeMessage = "OnLocalize";
  static constexpr const char* kLocalizeTag = "UILocalize";
  static constexpr std::string_view kFolder = "localisation/";

  static Localization& SharedInstance();

  // ---- authored values
  // The language when neither the player nor the device decides; empty: the first dictionary.
  std::string startingLanguage;
  // The device's language is not consulted.
  bool ForceLanguage = false;
  // The built-in dictionaries' language names; found among the twelve languages on first
  // use when left empty.
  std::vector<std::string> languages;
  // The interface runs in low resolution: the normal font files instead of the HD ones.
  bool useLowResUI = false;
  // The fonts of each family; the standard and CJK font files of the build by default.
  std::array<LanguageFonts, static_cast<std::size_t>(FontFamily::Count)> fontPaths;
  // The system fonts labels drawn by the device use now (set with the master fonts).
  std::string currentIosFont;
  std::string currentAndroidFont;

  // ---- looking up
  // The text for `key` in the current language (see the class comment for fallbacks).
  std::string Get(std::string_view key);
  // The language shown (see the class comment for how it is chosen at first).
  const std::string& currentLanguage();
  // Loads the dictionary of `language` (any letter case) and makes it current; nothing
  // changes for a language without a built-in dictionary, or the one already loaded.
  void SetCurrentLanguage(std::string_view language);
  const std::string& GetLoadedLanguage() const { return loadedLanguage_; }
  // Counts the dictionaries read, so a widget can tell its remembered texts are stale.
  int DictionaryGeneration() const { return dictionaryGeneration_; }
  const std::vector<std::string>& Languages();
  bool HasDictionary(std::string_view language);

  // ---- switching
  // The player's choice: switches language (re-translates every registered interface,
  // switches fonts, raises onLanguageChanged) and stores it for the next start. Nothing
  // happens for the language already loaded or one without a dictionary (logged).
  void SetLanguage(std::string_view language);
  // Applies currentLanguage, as chosen at start (after a language pack arrived).
  void SetLanguage();
  // The settings screen's language button: the next language of the cycle that has a
  // dictionary, back to the first after the last.
  void CycleLanguages();
  int currentLanguageId = 0;
  // The device's language as the game names it: "Chinese" runs in Chinese_Simplified, the
  // languages the game speaks keep their names, any other runs in English.
  std::string GetLangBySystem() const;
  // Reads the device language's dictionary only: fonts, labels and listeners stay as they
  // are (the language-pack dialog speaks the device's language before the switch).
  void LoadDictionarOnly();

  // ---- formatting
  const CultureInfo& GetCultureInfo();
  // A whole number as labels show it in the current culture ("12,345", "12 345").
  std::string GetIntLabelFormat(std::int64_t value);
  // An amount of money in the current culture, as "{0:C}" would write it.
  std::string FormatMoney(double amount);
  // The language's codes for the game server: "en_US" and "en", "zh_TW" and "zh".
  std::string GetISO1LanguageCode();
  std::string GetCurrentLanguageCode();
  // The language pack and logo picture of a language (any letter case); empty for none.
  static std::string GetAssetBundleName(std::string_view language);
  static std::string GetLogoName(std::string_view language);

  // ---- fonts and logo
  // Points the two master fonts (engine::ui::MasterFonts) at the current language's
  // fonts, from its pack when the pack store has it, sets the system fonts and the logo.
  void UpdateMainFont();
  // Who shows the game logo; hears the language's logo picture, or "" for the default logo.
  void SetLogoChanger(std::function<void(const std::string& picture)> changer);
  // Where language packs come from; nothing: the built-in packs. The store must outlive use.
  void UsePackStore(LanguagePackStore* store) { packStore_ = store; }

  // ---- listeners
  // Raised after every language change.
  engine::ui::Signal<> onLanguageChanged;
  engine::ui::Signal<>::Id RegisterForOnLanguageChanged(std::function<void()> handler);
  void UnRegisterForOnLanguageChanged(engine::ui::Signal<>::Id id);
  // Interfaces whose labels follow language changes ("OnLocalize" is broadcast to them and
  // every widget tagged "UILocalize" is refreshed). Each registration is undone once.
  void RegisterInterface(engine::ui::UiRoot& root);
  void UnregisterInterface(engine::ui::UiRoot& root);

  // Dictionary texts are single lines; a literal "\n" in one (the game tips) stands for a
  // line break. The text with each as a line break, for labels, or as a space, for one line.
  static std::string WithLineBreaks(std::string_view text) { return ReplaceLineMarks(text, "\n"); }
  static std::string OnOneLine(std::string_view text) { return ReplaceLineMarks(text, " "); }

  // Reads a dictionary text: a leading UTF-8 byte-order mark is skipped; each line from its
  // first byte above 0x1F, split at the first "=", key and value trimmed; lines without
  // "=" are skipped; a later key wins.
  static std::unordered_map<std::string, std::string> ReadDictionary(std::string_view text);

  // Drops the loaded language, the dictionaries and the authored values (tests, a new game
  // in the same process); listeners and registered interfaces stay with their owners.
  void ResetForTests();

 private:
  Localization();
  static std::string ReplaceLineMarks(std::string_view text, std::string_view with);
  bool Load(const std::string& language);
  // The language's words and fonts are the ones in force.
  bool IsApplied(std::string_view language) const;
  const std::unordered_map<std::string, std::string>* EnglishDictionary();
  std::string StoredLanguage();
  std::string ChooseLanguage();
  void RefreshInterfaces();
  void ForEachInterface(const std::function<void(engine::ui::UiRoot&)>& visit);
  std::string PackFile(std::string_view pack, const std::string& builtIn) const;
  void LoadLogo();
  const LanguageInfo* Current();

  bool languagesScanned_ = false;
  std::string mLanguage;
  std::string loadedLanguage_;
  std::string loadedDictionaryAsset_;
  int dictionaryGeneration_ = 0;
  std::unordered_map<std::string, std::string> mDictionary;
  std::unordered_map<std::string, std::string> english_;
  bool englishRead_ = false;
  const CultureInfo* mCultureInfo = nullptr;
  std::vector<engine::ui::UiRoot*> interfaces_;
  std::function<void(const std::string&)> logoChanger_;
  BuiltInLanguagePacks builtInPacks_;
  LanguagePackStore* packStore_ = nullptr;
};
