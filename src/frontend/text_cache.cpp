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
constexpr std::int64_t kKeepFrames = 90;
}

TextCache::TextCache(std::string fontFile) : fontFile_(std::move(fontFile)) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    engine::LogSink::Write(engine::LogLevel::Error, engine::Format("[Frontend] text unavailable: {0}", TTF_GetError()));
    return;
  }
  ok_ = Font(24) != nullptr;
}

TextCache::~TextCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture);
  for (auto& [size, font] : fonts_) {
    if (font) TTF_CloseFont(font);
  }
  if (TTF_WasInit()) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelHeight) {
  auto it = fonts_.find(pixelHeight);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixelHeight);
  if (!font) engine::LogSink::Write(engine::LogLevel::Error, engine::Format("[Frontend] font {0} not opened: {1}", fontFile_, TTF_GetError()));
  fonts_[pixelHeight] = font;
  return font;
}

const TextCache::Entry* TextCache::Get(const std::string& text, int pixelHeight) {
  if (!ok_ || text.empty()) return nullptr;
  if (pixelHeight < 6) pixelHeight = 6;
  std::string key = std::to_string(pixelHeight);
  key += '|';
  key += text;
  auto found = entries_.find(key);
  if (found != entries_.end()) {
    found->second.lastUsed = frame_;
    return &found->second;
  }
  TTF_Font* font = Font(pixelHeight);
  if (!font) return nullptr;
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return nullptr;

  // Rows bottom first, so the texture's v runs up like the screen's y.
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&rows[static_cast<std::size_t>(rgba->h - 1 - y) * rgba->w * 4], src + y * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  }
  Entry entry;
  entry.width = rgba->w;
  entry.height = rgba->h;
  entry.lastUsed = frame_;
  glGenTextures(1, &entry.texture);
  glBindTexture(GL_TEXTURE_2D, entry.texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, entry.width, entry.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  SDL_FreeSurface(rgba);
  return &entries_.emplace(std::move(key), entry).first->second;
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
}

}  // namespace frontend
