/*
 * Holds the fixed table from which a language's culture, codes, pack, logo and fonts are derived,
 * and finds its rows by name. Find compares through SameName, so callers may pass any letter case
 * and take the table's spelling from the row.
 */
#include "localisation/language_table.h"

#include <algorithm>
#include <cctype>

namespace {

// Row order matters: Localization lists the dictionaries it finds in this order, and the first can
// become the starting language.
constexpr LanguageInfo kLanguages[] = {
    {"English", "en-US", "en_US", "en", "", "", FontFamily::Standard},
    {"French", "fr-FR", "fr_FR", "fr", "", "", FontFamily::Standard},
    {"German", "de-DE", "de_DE", "de", "", "", FontFamily::Standard},
    {"Italian", "it-IT", "it_IT", "it", "", "", FontFamily::Standard},
    {"Spanish", "es-ES", "es_ES", "es", "", "", FontFamily::Standard},
    {"Dutch", "nl-NL", "nl_NL", "nl", "", "", FontFamily::Standard},
    {"Russian", "ru-RU", "ru_RU", "ru", "localrussian", "logoQixRussian_HIGH", FontFamily::Standard},
    // Traditional Chinese is written and priced as in Taiwan, not as on the mainland.
    {"Chinese_Traditional", "zh-TW", "zh_TW", "zh", "localchinesetraditional", "logoQixChineseTraditional_HIGH",
     FontFamily::ChineseTraditional},
    {"Chinese_Simplified", "zh-CN", "zh_CN", "zh", "localchinesesimplified", "logoQixChineseSimplified_HIGH",
     FontFamily::ChineseSimplified},
    {"Japanese", "ja-JP", "ja_JP", "ja", "", "", FontFamily::Japanese},
    {"Korean", "ko-KR", "ko_KR", "ko", "localkorean", "logoQixKorean_HIGH", FontFamily::Korean},
    {"Portuguese", "pt-PT", "pt_PT", "pt", "", "", FontFamily::Standard},
};

}  // namespace

std::span<const LanguageInfo> LanguageTable::All() { return kLanguages; }

bool LanguageTable::SameName(std::string_view a, std::string_view b) {
  // Lengths are compared too, so "Chinese" does not match "Chinese_Simplified". Bytes reach
  // tolower as unsigned char because a negative value would be undefined behaviour.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

const LanguageInfo* LanguageTable::Find(std::string_view name) {
  for (const LanguageInfo& language : kLanguages) {
    // Points into the static table, so the caller may keep it and must not free it.
    if (SameName(language.name, name)) return &language;
  }
  return nullptr;
}

std::string LanguageTable::Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}
