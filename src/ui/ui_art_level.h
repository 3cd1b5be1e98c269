#pragma once

#include <array>
#include <string_view>

#include "ui/ui_resolution_type.h"

// The interface art set a device gets: low-resolution art for small, weak or dense-and-slow
// screens, else the set drawn for the nearest screen height, lowered on the player's low
// quality choice. Also the three atlas names of each set.
class UIArtLevel {
 public:
  // What the choice is made from.
  struct Facts {
    int screenHeight = 720;        // pixels
    int systemMemoryMegabytes = 2048;
    bool lowEndDevice = false;     // the run controller's verdict
    float screenDpi = 160.0f;
    int deviceGeneration = 14;     // the run controller's DeviceGeneration value
    int userSelectedQuality = 2;   // 0 low, 1 medium, 2 high
  };
  struct Choice {
    UIResolutionType level = UIResolutionType::kResolution960;
    // The set is one of the high-resolution ones, which need the high-resolution art.
    bool needsHiRes = false;
  };
  // The three master atlases of one set: the atlas, its opaque twin and the second atlas.
  using AtlasNames = std::array<std::string_view, 3>;

  static constexpr int kGenerationIPad2 = 7;
  static constexpr int kLowMemoryMegabytes = 300;
  static constexpr float kDenseScreenDpi = 160.0f;
  // The bundle the high-resolution sets come in.
  static constexpr std::string_view kHiResBundle = "HiResUI";

  static Choice Choose(const Facts& facts);
  static const AtlasNames& AtlasesFor(UIResolutionType level);
  // 1 for a "HIGH" atlas, 2 for "MED", 3 for "SMALL", else 0.
  static int SizeValOf(std::string_view atlasName);
};
