#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace frontend {

// Labels rendered through SDL_ttf into textures, kept while they are drawn and dropped a
// little after the last frame that used them, so a changing score does not pile up textures.
// Texts are kept by font file, size and text: a language switch that points the labels at
// another font draws them anew, and the fonts no label uses any more are closed.
class TextCache {
 public:
  struct Entry {
    unsigned texture = 0;
    int width = 0;
    int height = 0;
    std::int64_t lastUsed = 0;
  };

  // `fontFile` draws every text that names no font file of its own.
  explicit TextCache(std::string fontFile);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  bool ok() const { return ok_; }
  // Null when the font is missing or the text is empty. An empty `fontFile` is the default font.
  const Entry* Get(const std::string& text, int pixelHeight, std::string_view fontFile = {});
  // Ends a frame: frees what was not drawn for a while.
  void EndFrame();

  std::size_t OpenFonts() const;

 private:
  struct OpenFont {
    TTF_Font* font = nullptr;
    std::int64_t lastUsed = 0;
  };

  TTF_Font* Font(const std::string& file, int pixelHeight);

  std::string fontFile_;
  bool ok_ = false;
  std::map<std::pair<std::string, int>, OpenFont> fonts_;
  std::unordered_map<std::string, Entry> entries_;
  std::string key_;
  std::int64_t frame_ = 0;
};

}  // namespace frontend
