#include "localisation/localization.h"

#include "engine/resources.h"

namespace {

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

Localization& Localization::SharedInstance() {
  static Localization instance;
  return instance;
}

std::unordered_map<std::string, std::string> Localization::ReadDictionary(std::string_view text) {
  std::unordered_map<std::string, std::string> dictionary;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && static_cast<unsigned char>(text[at]) <= 0x1F) ++at;
    const std::size_t end = text.find_first_of("\r\n", at);
    const std::string_view line = text.substr(at, end == std::string_view::npos ? text.size() - at : end - at);
    at = end == std::string_view::npos ? text.size() : end;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    dictionary[std::string(Trim(line.substr(0, equals)))] = std::string(Trim(line.substr(equals + 1)));
  }
  return dictionary;
}

std::string Localization::Get(std::string_view key) {
  currentLanguage();
  const auto it = mDictionary.find(std::string(key));
  return it != mDictionary.end() ? it->second : std::string(key);
}

const std::string& Localization::currentLanguage() {
  if (mLanguage.empty()) SetLanguage("English");
  return mLanguage;
}

void Localization::SetLanguage(std::string_view language) {
  if (language == loadedLanguage_) return;
  if (!LoadDictionary(language)) return;
  mLanguage = std::string(language);
  loadedLanguage_ = mLanguage;
  onLanguageChanged.Raise();
}

bool Localization::LoadDictionary(std::string_view language) {
  const auto text = engine::Resources::Shared().LoadText("localisation/" + std::string(language));
  if (!text) return false;
  mDictionary = ReadDictionary(*text);
  return true;
}

void Localization::CycleLanguages() {
  static constexpr const char* kCycle[] = {"English", "French", "Italian", "German", "Spanish", "Dutch",
                                           "Russian", "Chinese_Traditional", "Chinese_Simplified", "Korean",
                                           "Portuguese"};
  currentLanguageId = currentLanguageId >= 10 ? 0 : currentLanguageId + 1;
  SetLanguage(kCycle[currentLanguageId]);
}

void Localization::ResetForTests() {
  currentLanguageId = 0;
  mLanguage.clear();
  loadedLanguage_.clear();
  mDictionary.clear();
}
