#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace frontend {

// Labels rendered through SDL_ttf into textures, kept while they are drawn and dropped a
// little after the last frame that used them, so a changing score does not pile up textures.
class TextCache {
 public:
  struct Entry {
    unsigned texture = 0;
    int width = 0;
    int height = 0;
    std::int64_t lastUsed = 0;
  };

  explicit TextCache(std::string fontFile);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  bool ok() const { return ok_; }
  // Null when the font is missing or the text is empty.
  const Entry* Get(const std::string& text, int pixelHeight);
  // Ends a frame: frees what was not drawn for a while.
  void EndFrame();

 private:
  TTF_Font* Font(int pixelHeight);

  std::string fontFile_;
  bool ok_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<std::string, Entry> entries_;
  std::int64_t frame_ = 0;
};

}  // namespace frontend
