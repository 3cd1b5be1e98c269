/*
 * Picks an interface art level from the facts of a device and maps levels to atlas names. Choose
 * starts from the low-resolution rule or the screen height, then applies the device exception and
 * last the player's quality setting, so later steps override earlier ones. The functions keep no
 * state, and the same facts give the same choice.
 */
#include "ui/ui_art_level.h"

#include <cstddef>

namespace {

struct HeightLevel {
  int height;
  UIResolutionType level;
};

// Screens of exactly these heights get the set drawn for them.
constexpr HeightLevel kExactHeights[] = {
    {480, UIResolutionType::kResolution480},   {960, UIResolutionType::kResolution960},
    {1024, UIResolutionType::kResolution1024}, {1136, UIResolutionType::kResolution1136},
    {2048, UIResolutionType::kResolution2048},
};

// AtlasesFor indexes this by the numeric value of the level, so the rows must stay in the enum's
// order, one for each level.
constexpr UIArtLevel::AtlasNames kAtlases[] = {
    {"UIAtlas_SMALL", "UIAtlasOpaque_SMALL", "UIAtlas2_SMALL"},
    {"UIAtlas_MED", "UIAtlasOpaque_MED", "UIAtlas2_MED"},
    {"UIAtlas_MED", "UIAtlasOpaque_MED", "UIAtlas2_MED"},
    {"HiResUI/UIAtlas_HIGH", "HiResUI/UIAtlasOpaque_HIGH", "HiResUI/UIAtlas2_HIGH"},
    {"HiResUI/UIAtlas_HIGH", "HiResUI/UIAtlasOpaque_HIGH", "HiResUI/UIAtlas2_HIGH"},
};

struct SizeMark {
  std::string_view mark;
  int value;
};
constexpr SizeMark kSizeMarks[] = {{"HIGH", 1}, {"MED", 2}, {"SMALL", 3}};

// Any one of the three conditions is enough. A low-end device alone is not: its screen must also
// be denser than 160 dpi, and exactly 160 does not count.
bool LowResolutionRule(const UIArtLevel::Facts& f) {
  return f.screenHeight <= 480 || f.systemMemoryMegabytes < UIArtLevel::kLowMemoryMegabytes ||
         (f.lowEndDevice && f.screenDpi > UIArtLevel::kDenseScreenDpi);
}

// Exact heights are tried first; the rest fall into ranges. So 1024 gets its own set, but 1080
// gets the 960 one, 1536 the 1136 one and 2560 the 2048 one.
UIResolutionType LevelForHeight(int height) {
  for (const HeightLevel& exact : kExactHeights) {
    if (exact.height == height) return exact.level;
  }
  if (height > 2048) return UIResolutionType::kResolution2048;
  if (height < 1136) return UIResolutionType::kResolution960;
  return UIResolutionType::kResolution1136;
}

bool IsHiResLevel(UIResolutionType level) {
  return level == UIResolutionType::kResolution1136 || level == UIResolutionType::kResolution2048;
}

}  // namespace

UIArtLevel::Choice UIArtLevel::Choose(const Facts& facts) {
  UIResolutionType level = LowResolutionRule(facts) ? UIResolutionType::kResolution480 : LevelForHeight(facts.screenHeight);
  // Comes after the low-resolution rule and so overrides it for this generation.
  if (facts.deviceGeneration == kGenerationIPad2) level = UIResolutionType::kResolution2048;
  Choice choice;
  // Taken before the quality setting lowers the level: height 2048 with quality 0 gives level 1024
  // and needsHiRes true.
  choice.needsHiRes = IsHiResLevel(level);
  // The player asked for speed over looks: the largest art is not worth its memory.
  if (facts.userSelectedQuality == 0 && IsHiResLevel(level)) level = UIResolutionType::kResolution1024;
  choice.level = level;
  return choice;
}

// Values outside the enum are clamped to the first or last row, so the table is not read out of
// bounds.
const UIArtLevel::AtlasNames& UIArtLevel::AtlasesFor(UIResolutionType level) {
  const int index = static_cast<int>(level);
  const int last = static_cast<int>(UIResolutionType::kResolutionCount) - 1;
  return kAtlases[index < 0 ? 0 : (index > last ? last : index)];
}

int UIArtLevel::SizeValOf(std::string_view atlasName) {
  for (const SizeMark& mark : kSizeMarks) {
    if (atlasName.find(mark.mark) != std::string_view::npos) return mark.value;
  }
  return 0;
}
