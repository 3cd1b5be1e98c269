#pragma once
#include "track/track_settings_source.h"

// The track's settings read from the game's settings store.
class SettingsTrackSource : public TrackSettingsSource {
 public:
  static const SettingsTrackSource& Shared();
  bool GetBool(std::string_view key, bool defaultValue) const override;
  float GetFloat(std::string_view key, float defaultValue) const override;
  int GetInt(std::string_view key, int defaultValue) const override;
};
