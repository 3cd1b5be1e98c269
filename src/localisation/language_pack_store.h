#pragma once

#include <functional>
#include <string>
#include <string_view>

// Where language packs (the interface fonts and the logo of a language) come from: built in
// (BuiltInLanguagePacks) where no content delivery runs, else served by the asset server
// through the content services' store.
class LanguagePackStore {
 public:
  virtual ~LanguagePackStore() = default;

  // The pack is at hand at its latest version.
  virtual bool IsStoredAtLatestVersion(std::string_view pack) const = 0;
  // The file a stored pack holds for an asset path (a font, a logo picture); empty when the
  // pack lacks it or is not stored, and the built-in resource serves instead.
  virtual std::string FileInPack(std::string_view pack, std::string_view assetPath) const = 0;
  // Whether a pack that is not stored could be fetched now.
  virtual bool CanFetch() const = 0;
  // Opens the pack, fetching it first when needed. `progress` hears 0..1 while it comes;
  // `done` hears once whether the pack is now at hand (it may be called before Load returns).
  virtual void Load(std::string_view pack, std::function<void(float progress)> progress,
                    std::function<void(bool loaded)> done) = 0;
};
