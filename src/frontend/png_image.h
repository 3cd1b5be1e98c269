#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace frontend {

// An 8-bit RGBA picture, top row first.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// Both return false and say why in `error` instead of throwing.
bool WritePng(const std::filesystem::path& path, const RgbaImage& image, std::string* error);
bool ReadPng(const std::filesystem::path& path, RgbaImage& image, std::string* error);

}  // namespace frontend
