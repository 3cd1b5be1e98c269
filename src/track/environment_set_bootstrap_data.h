#pragma once
#include <string>

// One entry of the set index "EnvironmentSetIndex": which set exists, the content bundle that
// carries it and whether that bundle ships with the game.
struct EnvironmentSetBootstrapData {
  std::string SetCode;
  std::string AssetBundleName;
  bool Embedded = false;
  bool EmbeddedAssetBundle = false;
};
