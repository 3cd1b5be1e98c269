#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "content/asset_bundle_loader.h"
#include "engine/asset_bundle.h"

// A bundle the resource manager knows: being fetched (a loader, no bundle yet) or opened.
struct AssetBundleInfo {
  std::string assetBundleBaseName;
  bool isEmbedded = false;
  std::int32_t assetBundleVersion = -1;
  std::shared_ptr<engine::AssetBundle> assetBundle;
  std::shared_ptr<AssetBundleLoader> loader;
};
