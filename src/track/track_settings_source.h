#pragma once
#include <string_view>

// The settings the track reads, behind one small reader so the track can be built and
// tested with fixed answers. This base answers every key with the caller's default; a
// builder given no source reads the settings store (`SettingsTrackSource`).
class TrackSettingsSource {
 public:
  virtual ~TrackSettingsSource() = default;
  virtual bool GetBool(std::string_view key, bool defaultValue) const { return defaultValue; }
  virtual float GetFloat(std::string_view key, float defaultValue) const { return defaultValue; }
  virtual int GetInt(std::string_view key, int defaultValue) const { return defaultValue; }
};
