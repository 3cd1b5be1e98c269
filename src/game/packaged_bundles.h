#pragma once

#include <filesystem>

#include "track/environment_set_presence.h"

namespace game {

// The developer tools that grow or check every set's track (`track`, `validate-content`) read
// the environment bundles the build makes, mounted behind the built-in resources, as a game
// that downloaded them would. The build tree keeps them in its resource folder's bundles/.
class PackagedBundles : public EnvironmentSetPresence {
 public:
  // Every world's *.assetbundle in `folder` (default: the resource folder's bundles/) that opens is
  // mounted, and the set manager counts the sets whose bundle is mounted as present; returns
  // how many were mounted.
  static int Mount(const std::filesystem::path& folder = DefaultFolder());
  static std::filesystem::path DefaultFolder();

  // A set is present when a bundle of its name ("<base>_android_...") is mounted.
  bool IsSetPresent(const EnvironmentSetBootstrapData& entry) const override;
};

}  // namespace game
