/*
 * Forwards each track setting lookup, with the caller's default, to the static settings store
 * through one shared, stateless reader.
 */
#include "track/track_settings.h"

#include "profile/settings.h"

const SettingsTrackSource& SettingsTrackSource::Shared() {
  // Built on the first call and kept for the program's life, so callers may hold the reference.
  static const SettingsTrackSource source;
  return source;
}

bool SettingsTrackSource::GetBool(std::string_view key, bool defaultValue) const {
  return Settings::GetBool(key, defaultValue);
}

float SettingsTrackSource::GetFloat(std::string_view key, float defaultValue) const {
  return Settings::GetFloat(key, defaultValue);
}

int SettingsTrackSource::GetInt(std::string_view key, int defaultValue) const {
  return Settings::GetInt(key, defaultValue);
}
