#include "run/input_settings_store.h"

#include <map>
#include <string>

// Kept in memory until the platform settings store is wired in.
namespace {

std::map<std::string, float, std::less<>>& Stored() {
  static std::map<std::string, float, std::less<>> stored;
  return stored;
}

}  // namespace

float InputSettingsStore::GetFloat(std::string_view key, float fallback) {
  const auto found = Stored().find(key);
  return found == Stored().end() ? fallback : found->second;
}

void InputSettingsStore::SetFloat(std::string_view key, float value) { Stored()[std::string(key)] = value; }

void InputSettingsStore::DeleteKey(std::string_view key) {
  const auto found = Stored().find(key);
  if (found != Stored().end()) Stored().erase(found);
}
