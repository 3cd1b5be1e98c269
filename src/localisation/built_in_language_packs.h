#pragma once

#include "localisation/language_pack_store.h"

// Language packs as they ship today: built into the game. Every pack is at hand, its files
// are the built-in resources, and loading one finishes at once.
class BuiltInLanguagePacks : public LanguagePackStore {
 public:
  bool IsStoredAtLatestVersion(std::string_view pack) const override { return true; }
  std::string FileInPack(std::string_view pack, std::string_view assetPath) const override { return {}; }
  bool CanFetch() const override { return true; }
  void Load(std::string_view pack, std::function<void(float progress)> progress,
            std::function<void(bool loaded)> done) override;
};
