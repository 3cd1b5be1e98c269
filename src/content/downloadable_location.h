#pragma once

#include <string>

// One environment set of the bootstrap list, as the download batch sees it.
struct DownloadableLocation {
  int setId = 0;
  std::string bundleName;  // "darkforest"
  bool embedded = false;   // built into the game: never downloaded
};
