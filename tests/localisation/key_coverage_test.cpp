#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/files.h"
#include "engine/json.h"
#include "localisation/localization.h"

// Every key the game can show has an English text. The keys are gathered from where they
// are written down, so a new screen, catalogue entry or call is covered without a list here:
// the layouts, the catalogues, the objective key list and the key-shaped literals in src/.
namespace {

namespace fs = std::filesystem;

const fs::path kData = AMBERTRAIL_DATA_DIR;
const fs::path kSource = fs::path(AMBERTRAIL_TEST_DIR).parent_path() / "src";
constexpr int kTipCount = 39;

// Key -> where it was found, for the failure message.
using Keys = std::map<std::string, std::string>;

std::unordered_map<std::string, std::string> Dictionary(const char* language) {
  const auto text = engine::Files::Read(kData / "localisation" / (std::string(language) + ".txt"));
  return text ? Localization::ReadDictionary(*text) : std::unordered_map<std::string, std::string>{};
}

engine::Json ReadJson(const fs::path& file) {
  const auto text = engine::Files::Read(file);
  const auto json = text ? engine::ParseJson(*text) : std::nullopt;
  if (!json) ADD_FAILURE() << "unreadable " << file;
  return json ? *json : engine::Json();
}

// A catalogue's records, whether signed ({"hash", "data"}) or plain.
engine::Json Records(const engine::Json& file) {
  if (file.is_object() && file.contains("data")) return file["data"];
  return file;
}

void AddStrings(const engine::Json& records, std::initializer_list<const char*> fields, const std::string& where,
                Keys& keys) {
  if (!records.is_array()) return;
  for (const engine::Json& record : records) {
    for (const char* field : fields) {
      if (const auto it = record.find(field); it != record.end() && it->is_string() && !it->get<std::string>().empty()) {
        keys.emplace(it->get<std::string>(), where);
      }
    }
  }
}

// Label texts that are keys ("Btn_Play", not "0" or "x1") and every UILocalize key.
void AddLayoutKeys(const engine::Json& node, const std::string& where, Keys& keys) {
  static const std::regex keyShape("[A-Za-z]+_[A-Za-z0-9_]+");
  if (node.is_object()) {
    if (const auto it = node.find("text"); it != node.end() && it->is_string()) {
      const std::string text = it->get<std::string>();
      if (std::regex_match(text, keyShape)) keys.emplace(text, where);
    }
    if (const auto it = node.find("key"); it != node.end() && it->is_string() && !it->get<std::string>().empty()) {
      keys.emplace(it->get<std::string>(), where);
    }
  }
  if (node.is_object() || node.is_array()) {
    for (const engine::Json& child : node) AddLayoutKeys(child, where, keys);
  }
}

Keys LayoutKeys() {
  Keys keys;
  for (const auto& entry : fs::directory_iterator(kData / "ui")) {
    if (entry.path().extension() == ".json") AddLayoutKeys(ReadJson(entry.path()), entry.path().filename(), keys);
  }
  return keys;
}

Keys CatalogueKeys() {
  Keys keys;
  const fs::path game = kData / "QIXGameData";
  AddStrings(Records(ReadJson(game / "Powers.json")), {"Title", "Description", "BuffDescription"}, "Powers", keys);
  AddStrings(Records(ReadJson(game / "Artifacts.json")), {"Title", "GemmedTitle", "Description", "BuffDescription"},
             "Artifacts", keys);
  AddStrings(Records(ReadJson(game / "Consumables.json")), {"Title", "Subtitle", "Description"}, "Consumables", keys);
  AddStrings(ReadJson(game / "Characters.json")["characters"], {"displayName"}, "Characters", keys);
  for (const char* objectives : {"Objectives", "ObjectivesLegendary", "ObjectivesActivity"}) {
    AddStrings(Records(ReadJson(game / (std::string(objectives) + ".json"))), {"Title", "DescriptionPre", "Description"},
               objectives, keys);
  }
  for (const auto& entry : fs::directory_iterator(game / "EnvironmentSet")) {
    const engine::Json set = ReadJson(entry.path());
    if (set.is_object()) AddStrings(engine::Json::array({set}), {"Title"}, entry.path().filename(), keys);
  }
  return keys;
}

Keys ObjectiveListKeys() {
  Keys keys;
  const auto text = engine::Files::Read(kData / "localisation" / "objective_keys.txt");
  EXPECT_TRUE(text.has_value());
  std::size_t at = 0;
  while (text && at < text->size()) {
    const std::size_t end = std::min(text->find('\n', at), text->size());
    const std::string line = text->substr(at, end - at);
    if (!line.empty() && line[0] != '#') keys.emplace(line, "objective_keys.txt");
    at = end + 1;
  }
  return keys;
}

// Literals such as "Msg_QuitGame" handed to the HUD, dialogs and popups. A literal ending in
// "_" is a prefix the code completes ("Lbl_Tips_" + n); its family is checked on its own.
Keys SourceKeys() {
  static const std::regex literal("\"((Btn|Msg|Lbl|Ttl|Tut|Toast|Obj|Upg|Pkp|Tab|Set|Env|Loc|RATE)_[A-Za-z0-9_]+)\"");
  Keys keys;
  for (const auto& entry : fs::recursive_directory_iterator(kSource)) {
    if (!entry.is_regular_file()) continue;
    const auto text = engine::Files::Read(entry.path());
    if (!text) continue;
    for (std::sregex_iterator it(text->begin(), text->end(), literal), end; it != end; ++it) {
      const std::string key = (*it)[1];
      if (key.back() != '_') keys.emplace(key, fs::relative(entry.path(), kSource).string());
    }
  }
  return keys;
}

void ExpectEnglish(const Keys& keys, const char* kind) {
  const auto english = Dictionary("English");
  ASSERT_FALSE(english.empty());
  EXPECT_FALSE(keys.empty()) << "no " << kind << " keys found";
  for (const auto& [key, where] : keys) {
    const auto it = english.find(key);
    EXPECT_TRUE(it != english.end() && !it->second.empty()) << key << " (" << where << ") has no English text";
  }
}

TEST(EnglishWords, CoverEveryKeyTheLayoutsShow) { ExpectEnglish(LayoutKeys(), "layout"); }
TEST(EnglishWords, CoverEveryCatalogueText) { ExpectEnglish(CatalogueKeys(), "catalogue"); }
TEST(EnglishWords, CoverEveryObjectiveKey) { ExpectEnglish(ObjectiveListKeys(), "objective"); }
TEST(EnglishWords, CoverEveryKeyTheCodeNames) { ExpectEnglish(SourceKeys(), "source"); }

TEST(EnglishWords, CoverEveryGameTip) {
  Keys tips;
  for (int n = 1; n <= kTipCount; ++n) tips.emplace("Lbl_Tips_" + std::to_string(n), "the tip line");
  ExpectEnglish(tips, "tip");
}

TEST(EnglishWords, TheScanFindsKeysTheGameIsKnownToShow) {
  // Guards the scan itself: a broken pattern or path would find nothing and pass.
  EXPECT_TRUE(SourceKeys().contains("Tut_Success"));
  EXPECT_TRUE(LayoutKeys().contains("Ttl_Paused"));
  EXPECT_TRUE(CatalogueKeys().contains("Env_Fernholm"));
}

// A translated key that English lacks is a misspelt key: the translation never shows.
TEST(TranslatedWords, TranslateKeysEnglishHas) {
  const auto english = Dictionary("English");
  for (const char* language : {"French", "Chinese_Simplified"}) {
    const auto translated = Dictionary(language);
    EXPECT_FALSE(translated.empty()) << language;
    for (const auto& [key, text] : translated) {
      EXPECT_TRUE(english.contains(key)) << language << " translates " << key << ", which English does not have";
    }
  }
}

// A comment line with an equals sign in it would read as a key.
TEST(AllWords, HaveNoCommentsReadAsKeys) {
  for (const char* language : {"English", "French", "Chinese_Simplified"}) {
    for (const auto& [key, text] : Dictionary(language)) EXPECT_NE(key.front(), '#') << language << ": " << key;
  }
}

}  // namespace
