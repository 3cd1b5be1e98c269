#pragma once

#include <span>
#include <string>
#include <string_view>

// Which glyphs a language's interface fonts must carry.
enum class FontFamily { Standard, ChineseSimplified, ChineseTraditional, Japanese, Korean, Count };

// One language the game knows, with everything that follows from it.
struct LanguageInfo {
  std::string_view name;          // "Chinese_Traditional", as dictionary files are named
  std::string_view culture;       // number and money formatting, "zh-TW"
  std::string_view isoCode;       // language and region, "zh_TW", sent to the game server
  std::string_view languageCode;  // ISO 639-1, "zh"
  std::string_view assetBundle;   // its language pack, empty when the built-in fonts serve
  std::string_view logo;          // its game logo picture, empty for the default logo
  FontFamily fonts;
};

// The twelve languages, in the order the game lists them.
class LanguageTable {
 public:
  static std::span<const LanguageInfo> All();
  // The language of this name, ignoring letter case; nothing for an unknown name.
  static const LanguageInfo* Find(std::string_view name);
  static bool SameName(std::string_view a, std::string_view b);
  static std::string Lower(std::string_view text);
};
