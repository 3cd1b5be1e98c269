#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/signal.h"

// Every text a player sees, looked up by key in the dictionary of the current language.
// Dictionaries are built-in text files "localisation/<Language>" (key = value lines). One
// instance lives for the whole game (`SharedInstance`); a missing key reads as the key itself.
class Localization {
 public:
  static Localization& SharedInstance();

  // The dictionary's text for `key`; the key itself when no dictionary has it.
  std::string Get(std::string_view key);
  // The language shown: chosen once from the device (or the stored choice), then whatever
  // SetLanguage last applied.
  const std::string& currentLanguage();
  // Switches language: loads its dictionary, re-translates every localised label, raises
  // onLanguageChanged. Nothing happens for the language already loaded.
  void SetLanguage(std::string_view language);
  const std::string& GetLoadedLanguage() const { return loadedLanguage_; }

  // The settings screen's language button: the next language of the cycle, back to the
  // first after the last.
  void CycleLanguages();
  int currentLanguageId = 0;

  // Raised after every language change.
  engine::ui::Signal<> onLanguageChanged;

  // Reads a dictionary text: each line from its first byte above 0x1F, split at the first
  // "=", key and value trimmed; lines without "=" are skipped; a later key wins.
  static std::unordered_map<std::string, std::string> ReadDictionary(std::string_view text);

  // Drops the loaded language and dictionary (tests, a new game in the same process).
  void ResetForTests();

 private:
  Localization() = default;
  bool LoadDictionary(std::string_view language);

  std::string mLanguage;
  std::string loadedLanguage_;
  std::unordered_map<std::string, std::string> mDictionary;
};
