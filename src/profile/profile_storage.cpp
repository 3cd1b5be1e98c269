#include "profile/profile_storage.h"

#include <map>

// Until the shared settings store and the stored key/value settings are wired in, the
// profile keeps its own in-process table with the same semantics.
namespace {

std::map<std::string, std::string, std::less<>>& Table() {
  static std::map<std::string, std::string, std::less<>> table;
  return table;
}

}  // namespace

std::string ProfileStorage::SaveSalt() { return GetStoredString(kSaltSettingKey, ""); }

int ProfileStorage::GetStoredInt(std::string_view key, int fallback) {
  const auto it = Table().find(key);
  if (it == Table().end()) return fallback;
  try {
    return std::stoi(it->second);
  } catch (...) {
    return fallback;
  }
}

void ProfileStorage::SetStoredInt(std::string_view key, int value) { Table()[std::string(key)] = std::to_string(value); }

std::string ProfileStorage::GetStoredString(std::string_view key, std::string_view fallback) {
  const auto it = Table().find(key);
  return it == Table().end() ? std::string(fallback) : it->second;
}

void ProfileStorage::SetStoredString(std::string_view key, std::string_view value) {
  Table()[std::string(key)] = std::string(value);
}

bool ProfileStorage::HasStoredKey(std::string_view key) { return Table().find(key) != Table().end(); }

void ProfileStorage::FlushStored() {}
