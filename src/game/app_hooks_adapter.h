#pragma once

#include "profile/profile_hooks.h"

namespace game {

// The application and device facts the profile's post-update fix-ups ask for.
class AppHooksAdapter : public AppHooks {
 public:
  std::string VersionString() const override;
  bool IsDeviceLowEnd() const override;
  // The game ships one art set and no high-resolution bundle is ever downloaded, so the
  // download record never holds one to mark as missing: this only says so in the log.
  void ForceHiResNotPresent() override;
};

}  // namespace game
