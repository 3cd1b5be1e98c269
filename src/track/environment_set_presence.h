#pragma once
#include "track/environment_set_bootstrap_data.h"

// Whether a set's content is on this device. Content delivery answers for downloaded bundles;
// until it does, only the sets built into the game count.
class EnvironmentSetPresence {
 public:
  virtual ~EnvironmentSetPresence() = default;
  virtual bool IsSetPresent(const EnvironmentSetBootstrapData& entry) const = 0;
  // The bundle version on the device; 0 when the set's content is built in.
  virtual int PresentVersion(const EnvironmentSetBootstrapData& entry) const { return 0; }
};

// Nothing downloaded: only the sets the index marks as shipped with the game are usable.
class BuiltInSetPresence : public EnvironmentSetPresence {
 public:
  static const BuiltInSetPresence& Shared() {
    static const BuiltInSetPresence presence;
    return presence;
  }
  bool IsSetPresent(const EnvironmentSetBootstrapData&) const override { return false; }
};
