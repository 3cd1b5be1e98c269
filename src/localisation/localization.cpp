/*
 * Chooses the game's language, reads its dictionary and carries a switch through to labels, number
 * formats, fonts and logo. A switch runs from SetLanguage through SetCurrentLanguage to Load,
 * which replaces the words, broadcasts to the interfaces and ends in UpdateMainFont; SetLanguage
 * then refreshes the tagged widgets and raises onLanguageChanged. Three names track the state:
 * mLanguage is the chosen language, loadedDictionaryAsset_ the one whose words are in memory, and
 * loadedLanguage_ the one whose fonts were set last. They can differ, because LoadDictionarOnly
 * replaces the words alone. Much is done on first use, so a lookup or a formatted number may
 * itself choose the language.
 */
#include "localisation/localization.h"

#include <algorithm>

#include "common/kx.h"
#include "engine/device_info.h"
#include "engine/player_prefs.h"
#include "engine/resources.h"
#include "engine/ui/master_fonts.h"
#include "engine/ui/ui_root.h"
#include "localisation/ui_localize.h"

#ifndef AMBERTRAIL_FONT_FILE
#define AMBERTRAIL_FONT_FILE ""
#endif
#ifndef AMBERTRAIL_CJK_FONT_FILE
// A build that names no CJK font file draws those languages with the standard one.
#define AMBERTRAIL_CJK_FONT_FILE AMBERTRAIL_FONT_FILE
#endif

using engine::ui::MasterFonts;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kEnglish = "English";

std::string_view Trim(std::string_view text) {
  // Only spaces and tabs count as blank. In "  key\t" first is 2 and last is 4, so three
  // characters are kept.
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The device's language names the game runs in as they are; "Chinese" is read as the
// mainland's; everything else plays in English.
constexpr std::pair<std::string_view, std::string_view> kSystemLanguages[] = {
    {"Chinese", "Chinese_Simplified"}, {"English", "English"}, {"French", "French"},   {"Dutch", "Dutch"},
    {"German", "German"},              {"Italian", "Italian"}, {"Spanish", "Spanish"}, {"Russian", "Russian"},
    {"Korean", "Korean"},              {"Portuguese", "Portuguese"},
};

// The settings screen's language button walks this order.
constexpr std::string_view kCycle[] = {"English", "French",  "Italian", "German", "Spanish", "Dutch", "Russian",
                                       "Chinese_Traditional", "Chinese_Simplified", "Korean", "Portuguese"};

// Normal and HD slots share one file, so useLowResUI makes a difference only once fontPaths is
// given separate files.
LanguageFonts BuildFonts(const char* file) { return {file, file, file, file, "", ""}; }

// Slots are indexed by the FontFamily value, as UpdateMainFont reads them; a new family needs an
// entry here or its paths stay empty.
std::array<LanguageFonts, static_cast<std::size_t>(FontFamily::Count)> DefaultFonts() {
  std::array<LanguageFonts, static_cast<std::size_t>(FontFamily::Count)> fonts{};
  fonts[static_cast<std::size_t>(FontFamily::Standard)] = BuildFonts(AMBERTRAIL_FONT_FILE);
  for (FontFamily cjk : {FontFamily::ChineseSimplified, FontFamily::ChineseTraditional, FontFamily::Japanese,
                         FontFamily::Korean}) {
    fonts[static_cast<std::size_t>(cjk)] = BuildFonts(AMBERTRAIL_CJK_FONT_FILE);
  }
  return fonts;
}

}  // namespace

Localization& Localization::SharedInstance() {
  static Localization instance;
  return instance;
}

Localization::Localization() : fontPaths(DefaultFonts()) {}

std::unordered_map<std::string, std::string> Localization::ReadDictionary(std::string_view text) {
  // A byte-order mark is above 0x1F and would otherwise join the first key.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::unordered_map<std::string, std::string> dictionary;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && static_cast<unsigned char>(text[at]) <= 0x1F) ++at;
    const std::size_t end = text.find_first_of("\r\n", at);
    const std::string_view line = text.substr(at, end == std::string_view::npos ? text.size() - at : end - at);
    // Stops on the line break itself; the skipping loop above takes it in the next round, along
    // with blank lines and the second half of "\r\n".
    at = end == std::string_view::npos ? text.size() : end;
    // Only the first "=" splits, so "a=b=c" gives the key "a" and the value "b=c".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    dictionary[std::string(Trim(line.substr(0, equals)))] = std::string(Trim(line.substr(equals + 1)));
  }
  return dictionary;
}

std::string Localization::ReplaceLineMarks(std::string_view text, std::string_view with) {
  // The mark is two characters, a backslash and an n. In a text of A, mark, B it is found at 1 and
  // the search goes on at 3.
  static constexpr std::string_view kMark = "\\n";
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t mark = text.find(kMark, at);
    out += text.substr(at, mark == std::string_view::npos ? std::string_view::npos : mark - at);
    if (mark == std::string_view::npos) break;
    out += with;
    at = mark + kMark.size();
  }
  return out;
}

// ---------------------------------------------------------------- looking up

const std::vector<std::string>& Localization::Languages() {
  // A list filled in beforehand is kept as it is. The flag stops a scan that found nothing from
  // running again at each call.
  if (languages.empty() && !languagesScanned_) {
    languagesScanned_ = true;
    for (const LanguageInfo& language : LanguageTable::All()) {
      if (engine::Resources::Shared().Find(std::string(kFolder) + std::string(language.name))) {
        languages.emplace_back(language.name);
      }
    }
  }
  return languages;
}

bool Localization::HasDictionary(std::string_view language) {
  const auto& names = Languages();
  return std::any_of(names.begin(), names.end(), [&](const std::string& name) { return LanguageTable::SameName(name, language); });
}

const std::unordered_map<std::string, std::string>* Localization::EnglishDictionary() {
  if (!englishRead_) {
    // Set before reading, so a failed read is not retried; the result is then an empty map, never
    // null.
    englishRead_ = true;
    if (const auto text = engine::Resources::Shared().LoadText(std::string(kFolder) + std::string(kEnglish))) {
      english_ = ReadDictionary(*text);
    }
  }
  return &english_;
}

std::string Localization::Get(std::string_view key) {
  // The first lookup loads the language. After LoadDictionarOnly the asset name is set, so lookups
  // use the device language's words without forcing a switch.
  if (loadedDictionaryAsset_.empty()) SetCurrentLanguage(currentLanguage());
  const std::string wanted(key);
  if (const auto it = mDictionary.find(wanted); it != mDictionary.end()) return it->second;
  // A text not yet translated reads in English rather than as its key.
  if (loadedDictionaryAsset_ != kEnglish) {
    const auto* english = EnglishDictionary();
    if (const auto it = english->find(wanted); it != english->end()) return it->second;
  }
  return wanted;
}

std::string Localization::StoredLanguage() {
  const std::string stored = engine::PlayerPrefs::GetString(kLanguageKey);
  // A stored name without a dictionary counts as no choice; one in another letter case comes back
  // in the table's spelling.
  return !stored.empty() && HasDictionary(stored) ? std::string(LanguageTable::Find(stored)->name) : std::string();
}

std::string Localization::ChooseLanguage() {
  if (std::string stored = StoredLanguage(); !stored.empty()) return stored;
  std::string starting = startingLanguage;
  if (starting.empty() && !Languages().empty()) starting = Languages().front();
  // ForceLanguage shuts out only the device: a stored choice has already returned above.
  if (!ForceLanguage) {
    // A device language the game has no words for plays in the starting language.
    if (std::string system = GetLangBySystem(); HasDictionary(system)) return system;
  }
  return starting;
}

const std::string& Localization::currentLanguage() {
  // The choice is made once and kept until mLanguage is emptied, by an empty name to
  // SetCurrentLanguage or by ResetForTests.
  if (mLanguage.empty()) mLanguage = ChooseLanguage();
  return mLanguage;
}

void Localization::SetCurrentLanguage(std::string_view language) {
  if (Languages().empty() || IsApplied(language)) return;
  // An empty name drops the choice and the words, so the next lookup chooses afresh. The raised
  // generation tells widgets that their remembered texts are stale.
  if (language.empty()) {
    mLanguage.clear();
    mDictionary.clear();
    loadedDictionaryAsset_.clear();
    ++dictionaryGeneration_;
    return;
  }
  const LanguageInfo* known = LanguageTable::Find(language);
  if (known == nullptr || !HasDictionary(language)) {
    KX::WARN("no dictionary for the language {0}; {1} stays", language, loadedLanguage_.empty() ? mLanguage : loadedLanguage_);
    return;
  }
  const std::string previous = mLanguage;
  // The argument may be a view of mLanguage itself, as when Get passes currentLanguage(), so it
  // must not be read after this assignment. The new name comes from the table instead.
  mLanguage = std::string(known->name);
  // Load leaves the old words alone when it fails, so putting the name back keeps name and words
  // together.
  if (!Load(mLanguage)) mLanguage = previous;
}

bool Localization::Load(const std::string& language) {
  // Words already in memory, for instance from LoadDictionarOnly, are not read again, but culture,
  // labels and fonts below still have to follow.
  if (loadedDictionaryAsset_ != language) {
    const auto text = engine::Resources::Shared().LoadText(std::string(kFolder) + language);
    if (!text) {
      KX::WARN("dictionary {0} could not be read; the previous words stay", language);
      return false;
    }
    mDictionary = ReadDictionary(*text);
    loadedDictionaryAsset_ = language;
    ++dictionaryGeneration_;
  }
  // Words and culture are in place before the broadcast, so a label that looks up or formats in
  // its handler gets the new language. GetLoadedLanguage still names the old one until
  // UpdateMainFont has run.
  mCultureInfo = &CultureInfo::ForName(Current() != nullptr ? Current()->culture : "en-US");
  ForEachInterface([this](engine::ui::UiRoot& root) { root.Broadcast(kLocalizeMessage, mLanguage); });
  UpdateMainFont();
  return true;
}

// ---------------------------------------------------------------- switching

bool Localization::IsApplied(std::string_view language) const {
  // Both names are needed: with French loaded and German words read by LoadDictionarOnly, French
  // is not applied. The comparison is exact, so another letter case goes on to the table lookup.
  return language == loadedLanguage_ && loadedDictionaryAsset_ == loadedLanguage_;
}

void Localization::SetLanguage(std::string_view language) {
  if (IsApplied(language)) return;
  // SetCurrentLanguage reports no result, so success is read from these two values. Either may
  // change alone: going from French to German whose words are already in memory changes only the
  // name, and going back to French after LoadDictionarOnly read German changes only the
  // generation.
  const std::string languageBefore = loadedLanguage_;
  const int dictionaryBefore = dictionaryGeneration_;
  SetCurrentLanguage(language);
  // No dictionary for it: nothing switched.
  if (loadedLanguage_ == languageBefore && dictionaryGeneration_ == dictionaryBefore) return;
  // The player's choice holds at the next start too.
  engine::PlayerPrefs::SetString(kLanguageKey, loadedLanguage_);
  // A failed save does not undo the switch; the language stays for this run.
  if (!engine::PlayerPrefs::Save()) KX::WARN("the chosen language {0} could not be stored", loadedLanguage_);
  // Labels are refreshed before the listeners run, so a handler finds the interfaces already
  // translated.
  RefreshInterfaces();
  onLanguageChanged.Raise();
}

void Localization::SetLanguage() {
  // Copied, because SetCurrentLanguage rewrites the string that currentLanguage() refers to.
  // Nothing is stored here, so a language taken from the device does not turn into the player's
  // choice.
  const std::string language = currentLanguage();
  // Also puts the words back after the device language's dictionary was read alone.
  if (IsApplied(language)) return;
  SetCurrentLanguage(language);
  RefreshInterfaces();
  onLanguageChanged.Raise();
}

void Localization::CycleLanguages() {
  constexpr int count = static_cast<int>(std::size(kCycle));
  // The cycle goes on from the language shown, whichever way it was chosen.
  const auto shown = std::find(std::begin(kCycle), std::end(kCycle), currentLanguage());
  // A language outside the cycle, such as Japanese, leaves the counter where it stood.
  if (shown != std::end(kCycle)) currentLanguageId = static_cast<int>(shown - std::begin(kCycle));
  // Languages without a dictionary are passed over, so every press changes the words.
  for (int step = 0; step < count; ++step) {
    // With 11 entries, index 10 wraps to 0.
    currentLanguageId = currentLanguageId >= count - 1 ? 0 : currentLanguageId + 1;
    if (HasDictionary(kCycle[currentLanguageId])) break;
  }
  SetLanguage(kCycle[currentLanguageId]);
}

std::string Localization::GetLangBySystem() const {
  const std::string system = engine::DeviceInfo::SystemLanguage();
  for (const auto& [device, game] : kSystemLanguages) {
    // Names must match letter for letter, unlike lookups in LanguageTable.
    if (system == device) return std::string(game);
  }
  return std::string(kEnglish);
}

void Localization::LoadDictionarOnly() {
  const std::string language = GetLangBySystem();
  // mLanguage and loadedLanguage_ are left alone below, which is how IsApplied sees that a full
  // switch is still due.
  if (!HasDictionary(language) || loadedDictionaryAsset_ == language) return;
  if (const auto text = engine::Resources::Shared().LoadText(std::string(kFolder) + language)) {
    mDictionary = ReadDictionary(*text);
    loadedDictionaryAsset_ = language;
    ++dictionaryGeneration_;
  }
}

void Localization::RefreshInterfaces() {
  ForEachInterface([](engine::ui::UiRoot& root) { UILocalize::LocalizeTagged(root.Top()); });
}

// Once per interface, however many of its screens registered it.
void Localization::ForEachInterface(const std::function<void(engine::ui::UiRoot&)>& visit) {
  // An index stays usable if a visit registers another interface and the vector moves its storage;
  // an iterator would not.
  for (std::size_t i = 0; i < interfaces_.size(); ++i) {
    const auto first = interfaces_.begin() + static_cast<std::ptrdiff_t>(i);
    // With A, B, A registered, the third entry finds A earlier in the list and is passed over.
    if (std::find(interfaces_.begin(), first, interfaces_[i]) == first) visit(*interfaces_[i]);
  }
}

// ---------------------------------------------------------------- formatting

const LanguageInfo* Localization::Current() { return LanguageTable::Find(currentLanguage()); }

const CultureInfo& Localization::GetCultureInfo() {
  // Serves numbers formatted before any dictionary was loaded; Load replaces the pointer at each
  // switch.
  if (mCultureInfo == nullptr) mCultureInfo = &CultureInfo::ForName(Current() != nullptr ? Current()->culture : "en-US");
  return *mCultureInfo;
}

std::string Localization::GetIntLabelFormat(std::int64_t value) { return GetCultureInfo().FormatInteger(value); }

std::string Localization::FormatMoney(double amount) { return GetCultureInfo().FormatCurrency(amount); }

// Gives language with region. Both Chinese languages share the code "zh", so only this value tells
// "zh_TW" from "zh_CN".
std::string Localization::GetISO1LanguageCode() {
  const LanguageInfo* language = Current();
  return std::string(language != nullptr ? language->isoCode : "en_US");
}

std::string Localization::GetCurrentLanguageCode() {
  const LanguageInfo* language = Current();
  return std::string(language != nullptr ? language->languageCode : "en");
}

std::string Localization::GetAssetBundleName(std::string_view language) {
  const LanguageInfo* known = LanguageTable::Find(language);
  // An unknown name gives the same empty text as a language without a pack, and PackFile then
  // keeps the built-in file.
  return std::string(known != nullptr ? known->assetBundle : "");
}

std::string Localization::GetLogoName(std::string_view language) {
  const LanguageInfo* known = LanguageTable::Find(language);
  return std::string(known != nullptr ? known->logo : "");
}

// ---------------------------------------------------------------- fonts and logo

std::string Localization::PackFile(std::string_view pack, const std::string& builtIn) const {
  // The cast gives both arms one reference type, so the store is used in place and not copied.
  const LanguagePackStore& store = packStore_ != nullptr ? *packStore_ : static_cast<const LanguagePackStore&>(builtInPacks_);
  // The built-in path is also the key asked for in the pack. It is returned when the language has
  // no pack, the pack is not stored at its latest version, or the pack lacks that file.
  if (pack.empty() || !store.IsStoredAtLatestVersion(pack)) return builtIn;
  std::string file = store.FileInPack(pack, builtIn);
  return file.empty() ? builtIn : file;
}

void Localization::UpdateMainFont() {
  // Must come before mLanguage is used below: Current() chooses the language if none is set yet.
  const LanguageInfo* language = Current();
  const FontFamily family = language != nullptr ? language->fonts : FontFamily::Standard;
  const LanguageFonts& fonts = fontPaths[static_cast<std::size_t>(family)];
  const std::string pack = GetAssetBundleName(mLanguage);
  // The path is worked out at each call, so calling again after a pack has arrived switches from
  // the built-in file to the pack's.
  MasterFonts::SetFile(MasterFonts::Slot::Main, PackFile(pack, useLowResUI ? fonts.mainFont : fonts.mainFontHD));
  MasterFonts::SetFile(MasterFonts::Slot::Title, PackFile(pack, useLowResUI ? fonts.titleFont : fonts.titleFontHD));
  currentIosFont = fonts.iosFont;
  currentAndroidFont = fonts.androidFont;
  LoadLogo();
  // Set last, this marks the language as loaded for IsApplied and SetLanguage.
  loadedLanguage_ = mLanguage;
}

void Localization::LoadLogo() {
  if (!logoChanger_) return;
  // Goes by mLanguage, because UpdateMainFont calls this before loadedLanguage_ is set.
  const std::string logo = GetLogoName(mLanguage);
  // A language without its own logo brings the default one back.
  logoChanger_(logo.empty() ? logo : PackFile(GetAssetBundleName(mLanguage), logo));
}

void Localization::SetLogoChanger(std::function<void(const std::string&)> changer) {
  logoChanger_ = std::move(changer);
  // A changer set after the language was loaded hears the logo at once and need not wait for the
  // next switch. An empty changer is allowed and ends the calls.
  if (!loadedLanguage_.empty()) LoadLogo();
}

// ---------------------------------------------------------------- listeners

engine::ui::Signal<>::Id Localization::RegisterForOnLanguageChanged(std::function<void()> handler) {
  return onLanguageChanged.Connect(std::move(handler));
}

void Localization::UnRegisterForOnLanguageChanged(engine::ui::Signal<>::Id id) { onLanguageChanged.Disconnect(id); }

// Keeps a plain pointer and one entry per registration, so the root must be unregistered before it
// is destroyed.
void Localization::RegisterInterface(engine::ui::UiRoot& root) { interfaces_.push_back(&root); }

void Localization::UnregisterInterface(engine::ui::UiRoot& root) {
  // Removes one entry only: an interface registered by two screens keeps following the language
  // until both have unregistered. An unknown root is ignored.
  if (const auto it = std::find(interfaces_.begin(), interfaces_.end(), &root); it != interfaces_.end()) {
    interfaces_.erase(it);
  }
}

// dictionaryGeneration_ is not set back, so the next dictionary read gets a number that no widget
// has remembered from before.
void Localization::ResetForTests() {
  currentLanguageId = 0;
  startingLanguage.clear();
  ForceLanguage = false;
  languages.clear();
  // Cleared together with the list; with the flag still set, the empty list would not be scanned
  // again.
  languagesScanned_ = false;
  useLowResUI = false;
  fontPaths = DefaultFonts();
  currentIosFont.clear();
  currentAndroidFont.clear();
  mLanguage.clear();
  loadedLanguage_.clear();
  loadedDictionaryAsset_.clear();
  mDictionary.clear();
  english_.clear();
  englishRead_ = false;
  mCultureInfo = nullptr;
  logoChanger_ = nullptr;
  packStore_ = nullptr;
  MasterFonts::Reset();
}
