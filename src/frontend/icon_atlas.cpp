/*
 * Reads a picture and a text index of named cells, then answers which cell a sprite name is drawn
 * with. Loading takes the picture first and the index second, because the index's size line is
 * checked against the picture's size. Both lookups go through CellFor, so the texture coordinates
 * and the icon name they give belong to the same cell. What they return points into the cell list
 * and is good only until the next load.
 */
#include "frontend/icon_atlas.h"

#include <fstream>
#include <sstream>

#include "engine/resources.h"

namespace frontend {
namespace {

constexpr std::string_view kSuffixes[] = {"@2x", "_noborder"};

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

}  // namespace

bool IconAtlas::LoadFromResources(std::string* error) {
  const engine::Resources& resources = engine::Resources::Shared();
  const auto index = resources.Find(kIndexResource);
  const auto picture = resources.Find(kPictureResource);
  if (!index || !picture) {
    if (error) *error = "the icon atlas is not among the resources (build the icon_atlas target)";
    return false;
  }
  return Load(*index, *picture, error);
}

bool IconAtlas::Load(const std::filesystem::path& index, const std::filesystem::path& picture, std::string* error) {
  cells_.clear();
  if (!ReadPng(picture, picture_, error)) return false;
  std::ifstream in(index);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    if (error) *error = "the icon atlas index is unreadable: " + index.string();
    return false;
  }
  return ReadIndex(text.str(), error);
}

bool IconAtlas::ReadIndex(std::string_view text, std::string* error) {
  cells_.clear();
  std::istringstream lines{std::string(text)};
  std::string line;
  float width = 0.0f;
  float height = 0.0f;
  bool headed = false;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    std::istringstream fields(line);
    std::string name;
    if (!headed) {
      std::string word;
      // The first non-empty line must read "atlas", a width and a height, both positive; every
      // later cell is measured against that size.
      headed = static_cast<bool>(fields >> word >> width >> height) && word == "atlas" && width > 0 && height > 0;
      if (!headed) break;
      continue;
    }
    float x = 0, y = 0, w = 0, h = 0;
    if (!(fields >> name >> x >> y >> w >> h) || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > width ||
        y + h > height) {
      if (error) *error = "a bad icon atlas line: " + line;
      cells_.clear();
      return false;
    }
    // Pixels become fractions of the atlas, with bottom as the larger v since rows count
    // downwards. In a 256 by 128 atlas, a 64 by 64 cell at 64, 0 gives left 0.25, bottom 0.5,
    // right 0.5, top 0.
    cells_.push_back({name, {x / width, (y + h) / height, (x + w) / width, y / height}});
  }
  if (!headed) {
    if (error) *error = "the icon atlas index has no size line";
    return false;
  }
  // With no picture loaded the width is 0 and the check is skipped, so an index can be read alone.
  if (picture_.width > 0 && (picture_.width != static_cast<int>(width) || picture_.height != static_cast<int>(height))) {
    if (error) *error = "the icon atlas picture and its index disagree on the size";
    cells_.clear();
    return false;
  }
  return true;
}

std::string_view IconAtlas::WithoutSuffixes(std::string_view spriteName) {
  // A cut drops the suffix and all that follows it, and the passes repeat until none is found:
  // "coin_noborder@2x" becomes "coin_noborder", then "coin". The result is a view into the
  // caller's text.
  for (bool cut = true; cut;) {
    cut = false;
    for (std::string_view suffix : kSuffixes) {
      const std::size_t at = spriteName.find(suffix);
      if (at == std::string_view::npos) continue;
      spriteName = spriteName.substr(0, at);
      cut = true;
    }
  }
  return spriteName;
}

const IconAtlas::Cell* IconAtlas::CellFor(std::string_view spriteName) const {
  const std::string_view name = WithoutSuffixes(spriteName);
  const Cell* best = nullptr;
  for (const Cell& cell : cells_) {
    if (cell.name == name) return &cell;
    // An exact name wins at once; otherwise the longest matching start does, so "storeItem4"
    // prefers "storeItem" to "store" whatever their order in the index.
    if (StartsWith(name, cell.name) && (best == nullptr || cell.name.size() > best->name.size())) best = &cell;
  }
  return best;
}

const glm::vec4* IconAtlas::Find(std::string_view spriteName) const {
  const Cell* cell = CellFor(spriteName);
  return cell != nullptr ? &cell->uv : nullptr;
}

std::string_view IconAtlas::IconFor(std::string_view spriteName) const {
  const Cell* cell = CellFor(spriteName);
  return cell != nullptr ? std::string_view(cell->name) : std::string_view();
}

std::vector<std::string> IconAtlas::Names() const {
  std::vector<std::string> names;
  for (const Cell& cell : cells_) names.push_back(cell.name);
  return names;
}

}  // namespace frontend
