/*
 * Keeps stored volumes finite and within 0 to 1 in both directions: Write checks before storing,
 * and Read repairs a bad stored value through Write.
 */
#include "run/stored_volume.h"

#include <algorithm>
#include <cmath>

#include "common/kx.h"
#include "engine/player_prefs.h"

float StoredVolume::Checked(float volume) {
  if (!std::isfinite(volume)) return kDefault;
  return std::clamp(volume, 0.0f, 1.0f);
}

float StoredVolume::Read(std::string_view key) {
  const float stored = engine::PlayerPrefs::GetFloat(key, kDefault);
  const float checked = Checked(stored);
  // NaN differs from everything, itself included: it is written back too.
  if (!(checked == stored)) {
    KX::WARN("stored {0} was out of range: {1} kept", key, checked);
    Write(key, checked);
  }
  return checked;
}

float StoredVolume::Write(std::string_view key, float volume) {
  const float checked = Checked(volume);
  engine::PlayerPrefs::SetFloat(key, checked);
  // A failed save is only logged, and the caller still gets the checked volume.
  if (!engine::PlayerPrefs::Save()) KX::ERROR("could not store {0}", key);
  return checked;
}
