#pragma once

#include "track/environment_set_data.h"

// Whether an environment set's content is on this device, as the world screen shows it.
// Content delivery is not part of the desktop game: what ships with it (every set of the
// index marked as built in) is present, anything else is not. A downloader answers through
// its own subclass.
class EnvironmentContentStatus {
 public:
  virtual ~EnvironmentContentStatus() = default;
  virtual bool IsPresent(const EnvironmentSetBootstrapData& set) const {
    return set.Embedded || set.EmbeddedAssetBundle;
  }
};
