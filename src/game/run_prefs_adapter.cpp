#include "game/run_prefs_adapter.h"

#include <limits>

#include "engine/player_prefs.h"

namespace game {

bool RunPrefsAdapter::IsPinned(std::string_view key) const {
  if (pins_ == nullptr) return false;
  // The pins only answer with a fallback, so a key is pinned when no fallback comes back.
  constexpr int kLow = std::numeric_limits<int>::min();
  constexpr int kHigh = std::numeric_limits<int>::max();
  return pins_->GetInt(key, kLow) != kLow || pins_->GetInt(key, kHigh) != kHigh;
}

int RunPrefsAdapter::GetInt(std::string_view key, int fallback) const {
  if (IsPinned(key)) return pins_->GetInt(key, fallback);
  return engine::PlayerPrefs::GetInt(key, fallback);
}

void RunPrefsAdapter::SetInt(std::string_view key, int value) {
  if (IsPinned(key)) pins_->SetInt(key, value);
  engine::PlayerPrefs::SetInt(key, value);
}

void RunPrefsAdapter::Save() { engine::PlayerPrefs::Save(); }

}  // namespace game
