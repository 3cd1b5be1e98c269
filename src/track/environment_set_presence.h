#pragma once
#include "track/environment_set_bootstrap_data.h"

// Whether a set's content is on this device. Content delivery answers for downloaded bundles;
// until it does, every set the index names counts as built in.
class EnvironmentSetPresence {
 public:
  virtual ~EnvironmentSetPresence() = default;
  virtual bool IsSetPresent(const EnvironmentSetBootstrapData& entry) const = 0;
  // The bundle version on the device; 0 when the set's content is built in.
  virtual int PresentVersion(const EnvironmentSetBootstrapData& entry) const { return 0; }
};

// Every set the index names is built into the game.
class BuiltInSetPresence : public EnvironmentSetPresence {
 public:
  static const BuiltInSetPresence& Shared() {
    static const BuiltInSetPresence presence;
    return presence;
  }
  bool IsSetPresent(const EnvironmentSetBootstrapData&) const override { return true; }
};
