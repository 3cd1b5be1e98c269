/*
 * Forwards each settings call straight to the engine's player prefs, without caching, changing the
 * key or checking the value.
 */
#include "run/input_settings_store.h"

#include "engine/player_prefs.h"

float InputSettingsStore::GetFloat(std::string_view key, float fallback) { return engine::PlayerPrefs::GetFloat(key, fallback); }

void InputSettingsStore::SetFloat(std::string_view key, float value) { engine::PlayerPrefs::SetFloat(key, value); }

void InputSettingsStore::DeleteKey(std::string_view key) { engine::PlayerPrefs::DeleteKey(key); }
