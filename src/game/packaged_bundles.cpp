/*
 * Mounts the world bundles found in a folder, then makes the mounted resources the test of which
 * environment sets are present. Mounting and the presence test both rely on the "_android_" marker
 * in bundle names.
 */
#include "game/packaged_bundles.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "common/kx.h"
#include "content/bundle_registry.h"
#include "engine/asset_bundle.h"
#include "engine/resources.h"
#include "track/environment_set_manager.h"

namespace game {

std::filesystem::path PackagedBundles::DefaultFolder() { return engine::Resources::DefaultFolder() / "bundles"; }

int PackagedBundles::Mount(const std::filesystem::path& folder) {
  std::error_code error;
  std::vector<std::filesystem::path> files;
  // A folder that cannot be opened sets error and gives an empty range, so the result is 0.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    // The worlds only: the language packs beside them carry fonts the tools have no use for.
    const std::string name = entry.path().filename().string();
    // "abc_android_1.assetbundle" gives "abc"; without the marker the whole name is kept.
    const std::string base = name.substr(0, name.find("_android_"));
    const bool world = BundleRegistry::IsRegistered(base) && !BundleRegistry::IsCompressed(base);
    if (entry.path().extension() == ".assetbundle" && world) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());  // the same mounting order every time
  int mounted = 0;
  for (const auto& file : files) {
    std::string problem;
    std::unique_ptr<engine::AssetBundle> bundle = engine::AssetBundle::OpenFile(file, {}, &problem);
    if (!bundle) {
      KX::WARN("bundle {0} does not open: {1}", file.string(), problem);
      continue;
    }
    engine::Resources::Shared().Mount(std::shared_ptr<const engine::AssetBundle>(std::move(bundle)));
    ++mounted;
  }
  // Static, so it stays alive after Mount returns.
  static const PackagedBundles presence;
  EnvironmentSetManager::SharedInstance().SetPresence(presence);
  return mounted;
}

bool PackagedBundles::IsSetPresent(const EnvironmentSetBootstrapData& entry) const {
  // The marker keeps set "abc" from matching a bundle of "abcd"; an empty name would leave the
  // marker alone as prefix.
  return !entry.AssetBundleName.empty() && engine::Resources::Shared().IsMountedWithPrefix(entry.AssetBundleName + "_android_");
}

}  // namespace game
