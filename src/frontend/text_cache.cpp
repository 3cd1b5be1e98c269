/*
 * Renders strings into OpenGL textures and hands back the same texture while a string keeps being
 * asked for. Get looks the text up by a combined key and, on a miss, has Font supply the opened
 * font, then uploads the picture. Both caches stamp their entries with a frame counter that
 * EndFrame advances before dropping stale ones, so it belongs once at the end of each frame. Get,
 * EndFrame and the destructor all need the GL context current.
 */
#include "frontend/text_cache.h"

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <vector>

#include "engine/log.h"
#include "engine/text_format.h"

namespace frontend {
namespace {
// An entry last used in frame 10 survives at frame 100 and goes at 101, since the age must exceed
// this.
constexpr std::int64_t kKeepFrames = 90;
}

TextCache::TextCache(std::string fontFile) : fontFile_(std::move(fontFile)) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    engine::LogSink::Write(engine::LogLevel::Error, engine::Format("[Frontend] text unavailable: {0}", TTF_GetError()));
    return;
  }
  // Opening one size proves the font file can be used. If it fails, Get returns null for every
  // text, even one naming another font.
  ok_ = Font(fontFile_, 24) != nullptr;
}

TextCache::~TextCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture);
  for (auto& [key, open] : fonts_) {
    if (open.font) TTF_CloseFont(open.font);
  }
  // Comes after the fonts are closed, as SDL_ttf must still be running for that.
  if (TTF_WasInit()) TTF_Quit();
}

// Get calls this only for texts not yet cached, so a font's stamp ages even while its old textures
// are still being drawn.
TTF_Font* TextCache::Font(const std::string& file, int pixelHeight) {
  auto [it, added] = fonts_.try_emplace({file, pixelHeight});
  it->second.lastUsed = frame_;
  if (!added) return it->second.font;
  it->second.font = TTF_OpenFont(file.c_str(), pixelHeight);
  // A missing font is remembered as missing (and logged once) until it goes unused.
  if (!it->second.font) engine::LogSink::Write(engine::LogLevel::Error, engine::Format("[Frontend] font {0} not opened: {1}", file, TTF_GetError()));
  return it->second.font;
}

std::size_t TextCache::OpenFonts() const { return fonts_.size(); }

// The returned pointer survives later insertions, since unordered_map does not move its elements,
// but not the EndFrame that drops the entry.
const TextCache::Entry* TextCache::Get(const std::string& text, int pixelHeight, std::string_view fontFile) {
  if (!ok_ || text.empty()) return nullptr;
  // Raised before the key is built, so sizes 3 and 6 share one texture.
  if (pixelHeight < 6) pixelHeight = 6;
  const std::string_view file = fontFile.empty() ? std::string_view(fontFile_) : fontFile;
  // One key buffer reused every call: no allocation for a text already drawn.
  key_.assign(file);
  key_ += '|';
  key_ += std::to_string(pixelHeight);
  key_ += '|';
  key_ += text;
  auto found = entries_.find(key_);
  if (found != entries_.end()) {
    found->second.lastUsed = frame_;
    return &found->second;
  }
  TTF_Font* font = Font(std::string(file), pixelHeight);
  if (!font) return nullptr;
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) return nullptr;
  // On a little-endian machine this format lies in memory as R, G, B, A bytes, the order the
  // upload below names.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return nullptr;

  // Rows bottom first, so the texture's v runs up like the screen's y.
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y) {
    // Copied row by row because the surface's pitch may be wider than its pixels; with 20 rows,
    // row 0 lands in row 19.
    std::memcpy(&rows[static_cast<std::size_t>(rgba->h - 1 - y) * rgba->w * 4], src + y * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  }
  Entry entry;
  entry.width = rgba->w;
  entry.height = rgba->h;
  entry.lastUsed = frame_;
  glGenTextures(1, &entry.texture);
  glBindTexture(GL_TEXTURE_2D, entry.texture);
  // No mipmaps are uploaded, and GL's default minifying filter would need them for the texture to
  // be usable.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, entry.width, entry.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  SDL_FreeSurface(rgba);
  return &entries_.emplace(key_, entry).first->second;
}

void TextCache::EndFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      glDeleteTextures(1, &it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  // Fonts that drew nothing new for a while are released (a language no longer shown, a
  // size gone); a later text opens its font again. The default font stays open.
  for (auto it = fonts_.begin(); it != fonts_.end();) {
    // Compares the file alone, so the default font is kept at every size it was opened in.
    if (frame_ - it->second.lastUsed > kKeepFrames && it->first.first != fontFile_) {
      if (it->second.font) TTF_CloseFont(it->second.font);
      it = fonts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace frontend
