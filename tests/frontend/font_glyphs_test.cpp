/*
 * Decodes each translated text into code points and asks SDL_ttf whether the language's main font
 * has a glyph for them. Switching the shared Localization to a language decides which font file is
 * opened, so the switch comes before the font lookup. A second test swaps the Chinese font for the
 * standard one to show that the check can find gaps.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/ui/master_fonts.h"
#include "localisation/localization.h"
#include "support/scratch_game_folder.h"

// Every text of a dictionary can be drawn: the master font its language switches to has a
// glyph for each of its characters (a missing one draws as an empty box).
namespace {

// Decodes UTF-8: the lead byte gives the length and its remaining low bits, and each following
// byte adds six more. For C3 A9 the length is 2, 0xC3 & 0x1F is 3, and 3 << 6 | 0x29 gives 0xE9. A
// sequence cut off at the end of the text stops at the last byte present.
std::vector<char32_t> CodePoints(const std::string& text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length && i + k < text.size(); ++k) code = code << 6 | (text[i + k] & 0x3F);
    out.push_back(code);
    i += length;
  }
  return out;
}

class FontGlyphs : public ::testing::Test {
 protected:
  FontGlyphs() { TTF_Init(); }
  ~FontGlyphs() override {
    // Comes before TTF_Quit because SDL_ttf fonts must not be closed after the library has shut
    // down.
    engine::ui::MasterFonts::Reset();
    TTF_Quit();
  }

  // The characters of `language`'s dictionary its main font cannot draw.
  std::u32string Missing(const char* language) {
    Localization& words = Localization::SharedInstance();
    words.SetLanguage(language);
    EXPECT_EQ(words.GetLoadedLanguage(), language);
    const std::string file = engine::ui::MasterFonts::File(engine::ui::MasterFonts::Slot::Main);
    TTF_Font* font = TTF_OpenFont(file.c_str(), 24);
    if (font == nullptr) {
      ADD_FAILURE() << language << ": font " << file << " does not open";
      return {};
    }
    std::u32string missing;
    const auto text = engine::Files::Read(std::string(AMBERTRAIL_DATA_DIR) + "/localisation/" + language + ".txt");
    for (const auto& [key, value] : Localization::ReadDictionary(text.value_or(""))) {
      for (char32_t c : CodePoints(value)) {
        // Control characters such as line breaks need no glyph and are skipped, and a character
        // already noted is not added again, so the size counts distinct characters.
        if (c >= 0x20 && !TTF_GlyphIsProvided32(font, c) && missing.find(c) == std::u32string::npos) missing += c;
      }
    }
    TTF_CloseFont(font);
    return missing;
  }

  ScratchGameFolder folder_;
};

TEST_F(FontGlyphs, EveryLanguageCanDrawAllItsWords) {
  for (const char* language : {"English", "French", "Chinese_Simplified"}) {
    const std::u32string missing = Missing(language);
    EXPECT_TRUE(missing.empty()) << language << " lacks " << missing.size() << " glyphs, the first U+" << std::hex
                                 << (missing.empty() ? 0u : static_cast<unsigned>(missing[0]));
  }
}

TEST_F(FontGlyphs, TheStandardFontAloneCouldNotDrawChinese) {
  Localization& words = Localization::SharedInstance();
  // Replaced before Missing selects the language, so that the main font is looked up with the
  // standard font's path in place.
  words.fontPaths[static_cast<std::size_t>(FontFamily::ChineseSimplified)] =
      words.fontPaths[static_cast<std::size_t>(FontFamily::Standard)];
  EXPECT_FALSE(Missing("Chinese_Simplified").empty());
}

}  // namespace
