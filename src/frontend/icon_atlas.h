#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "frontend/png_image.h"

namespace frontend {

// The HUD's icon pictures: one atlas rasterised at build time from our SVG drawings
// (generated/ui/icon_atlas.png) and its index of cells (icon_atlas.txt). Widgets name
// pictures by sprite name; a name finds the icon it is, or the icon its name starts with
// (a consumable's "storeItemTicket4" is drawn by "storeItemTicket"), once the art's size
// and frame suffixes ("@2x", "_noborder") are taken off.
class IconAtlas {
 public:
  // The resource paths of the two files.
  static constexpr const char* kIndexResource = "ui/icon_atlas";
  static constexpr const char* kPictureResource = "ui/icon_atlas.png";

  // Both files found through the game's resources; false (with why) when either is missing
  // or unreadable, and the atlas stays empty so every picture keeps its flat colour.
  bool LoadFromResources(std::string* error);
  bool Load(const std::filesystem::path& index, const std::filesystem::path& picture, std::string* error);
  // Reads an index's text; false on a malformed line or a cell outside the picture's size.
  bool ReadIndex(std::string_view text, std::string* error);

  // The cell as texture coordinates: left, bottom, right, top (v counted from the
  // picture's top row), or null when no icon draws this sprite.
  const glm::vec4* Find(std::string_view spriteName) const;
  // The icon a sprite name is drawn with; empty when none.
  std::string_view IconFor(std::string_view spriteName) const;
  static std::string_view WithoutSuffixes(std::string_view spriteName);

  bool Empty() const { return cells_.empty(); }
  std::vector<std::string> Names() const;
  const RgbaImage& Picture() const { return picture_; }

 private:
  struct Cell {
    std::string name;
    glm::vec4 uv;
  };
  const Cell* CellFor(std::string_view spriteName) const;

  std::vector<Cell> cells_;
  RgbaImage picture_;
};

}  // namespace frontend
