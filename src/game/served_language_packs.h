#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "content/resource_manager.h"
#include "localisation/language_pack_store.h"

namespace game {

// Language packs as the asset server delivers them: a pack is at hand once the resource
// manager has opened it, and its fonts are written out beside the data folder's bundles
// (the font renderer reads files). A pack that cannot be fetched, opened or read leaves the
// built-in fonts in use, with one warning.
class ServedLanguagePacks : public LanguagePackStore {
 public:
  // The folder a pack's font files are written to, inside the data folder.
  static constexpr const char* kFolder = "language-packs";
  // Where a pack keeps a font: "Fonts/<file name of the built-in font>".
  static std::string FontEntry(std::string_view builtInFont);

  ServedLanguagePacks(ResourceManager& resources, bool served, std::filesystem::path dataFolder);
  ~ServedLanguagePacks() override;
  ServedLanguagePacks(const ServedLanguagePacks&) = delete;
  ServedLanguagePacks& operator=(const ServedLanguagePacks&) = delete;

  bool IsStoredAtLatestVersion(std::string_view pack) const override;
  std::string FileInPack(std::string_view pack, std::string_view assetPath) const override;
  bool CanFetch() const override { return served_; }
  void Load(std::string_view pack, std::function<void(float progress)> progress,
            std::function<void(bool loaded)> done) override;

  // Once a frame: the running fetch's progress.
  void Frame();

 private:
  void Finish(const std::string& name, bool loaded);
  void Unsubscribe();

  ResourceManager& resources_;
  bool served_;
  std::filesystem::path folder_;
  std::string loading_;
  std::function<void(float)> progress_;
  std::function<void(bool)> done_;
  engine::EventToken successToken_ = 0;
  engine::EventToken failureToken_ = 0;
  // Fonts already written (pack/entry → file), and the ones a pack lacked (warned once).
  mutable std::map<std::string, std::string> written_;
};

}  // namespace game
