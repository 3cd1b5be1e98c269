#pragma once
#include <string_view>

// The settings the track reads, behind one small reader so the track can be built and
// tested without the settings store. The default source answers every key with the
// caller's default; the game installs one backed by `Settings`.
class TrackSettingsSource {
 public:
  virtual ~TrackSettingsSource() = default;
  virtual bool GetBool(std::string_view key, bool defaultValue) const { return defaultValue; }
  virtual float GetFloat(std::string_view key, float defaultValue) const { return defaultValue; }
  virtual int GetInt(std::string_view key, int defaultValue) const { return defaultValue; }
};
